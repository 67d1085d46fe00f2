/*
 * Copies the lines of closed deliveries onto an export invoice and has them valued.
 * offeredDeliveries supplies the candidates, with the invoices they already stand on;
 * takeOverDeliveries then runs the chosen ones through one transaction: lock, optional delete,
 * generation, valuation, count. Generation must come before valuation, because valuation reads the
 * stored lines back through the Iesire_* columns that generation writes. The same columns tell
 * offeredDeliveries later which deliveries are already invoiced.
 */
#include "InvoiceTakeOver.h"

#include "InvoiceValuation.h"

#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"

#include <QHash>

namespace tarvix::invoices {

using db::DbError;
using db::DbValue;

namespace {

// Builds the text under which both queries of offeredDeliveries meet in the hash, so every part
// has to be normalised the same way on both sides: texts folded, the date as ISO. The 0x1f
// separator keeps neighbouring parts apart; without it warehouse "M1" with kind "2" and warehouse
// "M" with kind "12" would both end in "M12".
QString takeOverKeyText(const QVariant& number, const QVariant& date, const QVariant& warehouse, const QVariant& kind)
{
    return QStringList{TextFold::fold(number.toString()), DbValue::toDate(date).toString(Qt::ISODate),
                       TextFold::fold(warehouse.toString()), TextFold::fold(kind.toString())}
        .join(QChar(0x1f));
}

// A null or unreadable number counts as zero, so a line without an article price is still taken
// over, with value 0.
Decimal takeOverNumber(const QVariant& value)
{
    return Decimal::fromVariant(value).value_or(Decimal());
}

// A preferred text of blanks only counts as missing. The chosen value is passed on untrimmed, and
// the fallback may itself be null.
QVariant takeOverText(const QVariant& preferred, const QVariant& fallback)
{
    return DbValue::isNull(preferred) || preferred.toString().trimmed().isEmpty() ? fallback : preferred;
}

// The order here is the order in which generateInvoiceLines appends its values: 22 columns, 22
// values a row. A column added, removed or moved must change in both places, since the values are
// bound by position alone.
const QStringList kGeneratedColumns{
    QStringLiteral("Document_Numar"),     QStringLiteral("Document_Data"),     QStringLiteral("Pozitia"),
    QStringLiteral("Cod_MA_PF"),          QStringLiteral("Comanda"),           QStringLiteral("Denumire"),
    QStringLiteral("Denumire_1"),         QStringLiteral("Exista_Preferinte"), QStringLiteral("Preferinte"),
    QStringLiteral("Tara_Origine"),       QStringLiteral("Cod_Vamal"),         QStringLiteral("Cantitate"),
    QStringLiteral("UM"),                 QStringLiteral("Pret_Unitar"),       QStringLiteral("Valoare"),
    QStringLiteral("Net"),                QStringLiteral("Brut"),              QStringLiteral("Iesire_Numar"),
    QStringLiteral("Iesire_Data"),        QStringLiteral("Iesire_Cod_Magazie"), QStringLiteral("Iesire_Cod_Intrare"),
    QStringLiteral("Iesire_Pozitia")};

// Puts one group of placeholders per row after VALUES, so the caller must bind exactly rows x 22
// values, row after row; two rows take 44.
QString generatedInsert(int rows)
{
    const QString row = QStringLiteral("(") + QStringList(kGeneratedColumns.size(), QStringLiteral("?")).join(',')
                        + QStringLiteral(")");
    return QStringLiteral("INSERT INTO Factura_Export_Continut (") + kGeneratedColumns.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ") + QStringList(rows, row).join(QStringLiteral(", "));
}

} // namespace

db::ResultSet offeredDeliveries(const db::Database& firm, const std::optional<db::ExportInvoiceKey>& current)
{
    // The invoices each delivery's lines stand on, but the current one.
    QString invoicedSql = QStringLiteral(
        "SELECT DISTINCT Iesire_Numar, Iesire_Data, Iesire_Cod_Magazie, Iesire_Cod_Intrare, Document_Numar, "
        "Document_Data FROM Factura_Export_Continut WHERE Iesire_Numar IS NOT NULL");
    QVariantList params;
    // Without a current invoice nothing is excluded, and Pe_Factura names each invoice the
    // delivery stands on.
    if (current) {
        invoicedSql += QStringLiteral(" AND NOT (Document_Numar = ? AND Document_Data = ?)");
        params << current->Document_Numar << current->Document_Data;
    }
    // The names are appended in the order read, so this order also decides the order inside
    // Pe_Factura: oldest invoice first.
    invoicedSql += QStringLiteral(" ORDER BY Document_Data, Document_Numar");
    const db::ResultSet invoiced = firm.query(invoicedSql, params);
    // One entry per delivery, holding the invoice names. DISTINCT in the query keeps a delivery
    // with ten lines on one invoice from naming that invoice ten times.
    QHash<QString, QStringList> invoicesOf;
    for (int row = 0; row < invoiced.rowCount(); ++row)
        invoicesOf[takeOverKeyText(invoiced.value(row, 0), invoiced.value(row, 1), invoiced.value(row, 2),
                                   invoiced.value(row, 3))]
            << QStringLiteral("%1 din %2").arg(invoiced.value(row, 4).toString(),
                                               DbValue::toDate(invoiced.value(row, 5)).toString(QStringLiteral("dd.MM.yyyy")));

    // EXISTS instead of a join gives one row per delivery however many lines it has, and drops
    // deliveries without lines.
    const db::ResultSet closed = firm.query(QStringLiteral(
        "SELECT a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa FROM Iesiri_Antet a "
        "WHERE a.Validat <> 0 AND EXISTS (SELECT 1 FROM Iesiri_Continut d WHERE d.Document_Numar = a.Document_Numar "
        "AND d.Document_Data = a.Document_Data AND d.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa "
        "AND d.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa) "
        "ORDER BY a.Document_Data, a.Document_Numar, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa"));
    db::ResultSet offered(QStringList{QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                                      QStringLiteral("Cod_Magazie_Sursa"), QStringLiteral("Cod_Intrare_Sursa"),
                                      QStringLiteral("Se_Va_Prelua"), QStringLiteral("Pe_Factura")});
    offered.reserve(closed.rowCount());
    for (int row = 0; row < closed.rowCount(); ++row) {
        // A delivery found on no invoice gets an empty list here, which joins to an empty
        // Pe_Factura.
        const QStringList on = invoicesOf.value(takeOverKeyText(closed.value(row, 0), closed.value(row, 1),
                                                                closed.value(row, 2), closed.value(row, 3)));
        offered.appendRow({closed.value(row, 0).toString(), DbValue::toDate(closed.value(row, 1)),
                           closed.value(row, 2).toString(), closed.value(row, 3).toString(), QVariant(false),
                           on.join(QStringLiteral(", "))});
    }
    return offered;
}

namespace {

// The invoice's header locked until the transaction ends, so that the lines' positions read
// (the last one) hold until the new lines are written: a second take-over into the same
// invoice waits, then numbers after the lines the first wrote. The number of headers (0: the
// invoice is not saved).
int lockInvoice(const db::Database& firm, const db::ExportInvoiceKey& invoice)
{
    return firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Factura_Export_Antet"), invoice.condition(),
        QStringLiteral("factura %1 din %2")
            .arg(invoice.Document_Numar, invoice.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
}

} // namespace

// Reads each delivery through one prepared query and collects its rows in a buffer that is written
// in batches. A delivery refused halfway throws before the commit, so batches already written for
// earlier deliveries are not kept.
int generateInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice,
                         const QList<db::DeliveryKey>& deliveries)
{
    db::TransactionGuard guard(firm);
    if (lockInvoice(firm, invoice) == 0)
        throw DbError(QStringLiteral("Factura %1 din %2 nu este salvata.")
                          .arg(invoice.Document_Numar, invoice.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    // The highest position is used, not the number of lines, so gaps do no harm: after positions
    // 1, 2 and 5 the next line gets 6.
    int position = firm.scalar(QStringLiteral("SELECT COALESCE(MAX(Pozitia), 0) FROM Factura_Export_Continut")
                                   + invoice.condition().where(),
                               invoice.condition().params)
                       .toInt();

    // The left joins keep cases apart that an inner join would merge: no row at all means no such
    // delivery, a row with a null d.Pozitia means a delivery without lines. A line whose article
    // is not in MA_PF also survives, with nulls in columns 11 to 16. The columns are read by index
    // below, so their order matters.
    db::PreparedStatement source = firm.prepare(QStringLiteral(
        "SELECT a.Validat, d.Pozitia, d.Comanda, d.Cod_MA_PF, d.Tara_Origine, d.Preferinte, d.Cod_Vamal, d.Denumire, "
        "d.Denumire_1, d.Cantitate, d.UM, m.Denumire_RO, m.Denumire_EN, m.UM, m.Cod_Vamal, m.Pret_Unitar, "
        "m.Greutate_Neta FROM Iesiri_Antet a "
        "LEFT JOIN Iesiri_Continut d ON d.Document_Numar = a.Document_Numar AND d.Document_Data = a.Document_Data "
        "AND d.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa AND d.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa "
        "LEFT JOIN MA_PF m ON m.Cod_MA_PF = d.Cod_MA_PF "
        "WHERE a.Document_Numar = ? AND a.Document_Data = ? AND a.Cod_Magazie_Sursa = ? AND a.Cod_Intrare_Sursa = ? "
        "ORDER BY d.Pozitia"));
    const int perStatement = firm.dialect().rowsPerStatement();
    // The statement text is fixed to perStatement rows, so it can run only when the buffer holds
    // exactly that many.
    db::PreparedStatement insertMany = firm.prepare(generatedInsert(perStatement));
    std::optional<db::PreparedStatement> insertOne;
    QVariantList pending;
    int pendingRows = 0;
    int written = 0;
    // Writes a full buffer with one statement, and a partial one row by row only when all is set.
    // With 10 rows a statement and 23 lines, two batches of 10 go out during the loop and the last
    // 3 singly at the end. When nothing is due it returns before the clearing below, so a partial
    // buffer is kept for the next call.
    const auto flush = [&](bool all) {
        if (pendingRows == perStatement) {
            insertMany.exec(pending);
        } else if (all && pendingRows > 0) {
            // Prepared on first need; a line count that fills its batches exactly never uses it.
            if (!insertOne)
                insertOne = firm.prepare(generatedInsert(1));
            const int width = int(kGeneratedColumns.size());
            // The buffer is flat, so each row is a slice of 22 values: row 2 starts at index 44.
            for (int row = 0; row < pendingRows; ++row)
                insertOne->exec(pending.mid(row * width, width));
        } else {
            return;
        }
        pending.clear();
        pendingRows = 0;
    };

    for (const db::DeliveryKey& delivery : deliveries) {
        const db::ResultSet lines = source.query(
            {delivery.Document_Numar, delivery.Document_Data, delivery.Cod_Magazie_Sursa, delivery.Cod_Intrare_Sursa});
        // Covers both a key that matches no delivery and one whose Validat is 0 or null, with the
        // same message.
        if (lines.isEmpty() || lines.value(0, 0).toInt() == 0)
            throw DbError(QStringLiteral("Iesirea %1 din %2 nu este inchisa: liniile ei nu se pot prelua in factura.")
                              .arg(delivery.Document_Numar,
                                   delivery.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
        for (int row = 0; row < lines.rowCount(); ++row) {
            if (DbValue::isNull(lines.value(row, 1)))
                continue; // a closed delivery without lines
            const Decimal quantity = takeOverNumber(lines.value(row, 9));
            const Decimal price = takeOverNumber(lines.value(row, 15));
            // Rounded once, after the multiplication: 3 pieces of 0.1234565 weigh 0.3703695,
            // stored as 0.370370.
            const Decimal net = (quantity * takeOverNumber(lines.value(row, 16))).round(6, Decimal::Rounding::HalfAwayFromZero);
            const QVariant preference = lines.value(row, 5);
            const bool hasPreference = !DbValue::isNull(preference) && !preference.toString().trimmed().isEmpty();
            // The position is raised only for lines really buffered, so a delivery without lines
            // leaves no gap. Price and value come from the article here; in a take-over,
            // valueInvoiceLines replaces both afterwards. The last five values are the link back
            // to the delivery line, on which that valuation joins.
            pending << invoice.Document_Numar << invoice.Document_Data << ++position << lines.value(row, 3)
                    << lines.value(row, 2) << takeOverText(lines.value(row, 11), lines.value(row, 7))
                    << takeOverText(lines.value(row, 12), lines.value(row, 8)) << (hasPreference ? 1 : 0) << preference
                    << lines.value(row, 4) << takeOverText(lines.value(row, 14), lines.value(row, 6))
                    << quantity.toVariant() << takeOverText(lines.value(row, 13), lines.value(row, 10))
                    << price.toVariant()
                    << (quantity * price).round(6, Decimal::Rounding::HalfAwayFromZero).toVariant() << net.toVariant()
                    << net.toVariant() << delivery.Document_Numar << delivery.Document_Data
                    << delivery.Cod_Magazie_Sursa << delivery.Cod_Intrare_Sursa << lines.value(row, 1);
            ++pendingRows;
            ++written;
            flush(false);
        }
    }
    flush(true);
    guard.commit();
    return written;
}

// "2 - abc" gives "2", while "abc" and " - abc" give "1". The code is not checked here: "x - abc"
// gives "x", which valueInvoiceLines refuses.
QString modeCodeOfEntry(const QString& entry)
{
    const int hyphen = entry.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return QStringLiteral("1");
    const QString code = entry.left(hyphen).trimmed();
    return code.isEmpty() ? QStringLiteral("1") : code;
}

int invoiceLineCount(const db::Database& firm, const db::ExportInvoiceKey& invoice)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut") + invoice.condition().where(),
                       invoice.condition().params)
        .toInt();
}

// The functions called here open guards of their own inside this one, so their work lasts only
// once the commit below is reached.
int takeOverDeliveries(const db::Database& firm, const TakeOverChoice& choice)
{
    db::TransactionGuard guard(firm);
    // Taken before the delete, so that deleting and renumbering happen under one lock. The count
    // is not looked at, because generateInvoiceLines locks again and refuses an invoice without a
    // header.
    lockInvoice(firm, choice.invoice);
    // Has to precede the generation: the last position is then read as 0 and the new lines start
    // at 1. This removes lines typed by hand as well.
    if (choice.replaceLines)
        firm.exec(QStringLiteral("DELETE FROM Factura_Export_Continut") + choice.invoice.condition().where(),
                  choice.invoice.condition().params);
    generateInvoiceLines(firm, choice.invoice, choice.deliveries);
    // Works on the whole invoice, so lines kept from an earlier take-over are revalued with the
    // mode and waste flag chosen now.
    valueInvoiceLines(firm, choice.invoice, choice.withWaste, choice.modeCode, choice.currencyDecimals);
    // Counts kept lines too, so without replaceLines the result can exceed the number just
    // generated.
    const int count = invoiceLineCount(firm, choice.invoice);
    guard.commit();
    return count;
}

} // namespace tarvix::invoices
