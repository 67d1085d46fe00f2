/*
 * Prices the invoice lines that came from deliveries, from the labour on the delivery line and the
 * materials its product consumed. valueInvoiceLines reads the invoice's currency, totals
 * quantities and consumption per delivery and product in hashes keyed by valuationKey, then gives
 * each line its share and updates it. The conversion, sharing and rounding are functions without
 * database access. Amounts stay unrounded until lineValues, so totals do not gather rounding
 * differences.
 */
#include "InvoiceValuation.h"

#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

#include <QHash>

namespace tarvix::invoices {

using db::DbError;
using db::DbValue;

namespace {

// Null and unreadable numbers count as zero; rates go through valuationRate instead, where a
// missing one must stay visible.
Decimal valuationNumber(const QVariant& value)
{
    return Decimal::fromVariant(value).value_or(Decimal());
}

// A missing rate is kept apart from 0 and is no error yet: toInvoiceCurrency refuses it only if a
// conversion needs it.
std::optional<Decimal> valuationRate(const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

// Delivery key and product, folded as the database compares them.
QString valuationKey(const db::ResultSet& rows, int row, int first, int product)
{
    // Expects the delivery key in four neighbouring columns from `first` on (number, date,
    // warehouse, goods kind), with the product in a column of its own. The three queries that use
    // it place these differently, so a change to a SELECT list must be followed in the indexes
    // passed.
    QStringList parts;
    for (int column = first; column < first + 4; ++column) {
        const QVariant value = rows.value(row, column);
        parts << (column == first + 1 ? DbValue::toDate(value).toString(Qt::ISODate)
                                      : TextFold::fold(value.toString()));
    }
    parts << TextFold::fold(rows.value(row, product).toString());
    return parts.join(QChar(0x1f));
}

// The invoice's lines that came from delivery lines, joined to their delivery line and delivery.
const QString kSourceLines = QStringLiteral(
    "SELECT f.Pozitia, f.Cantitate, f.Iesire_Numar, f.Iesire_Data, f.Iesire_Cod_Magazie, f.Iesire_Cod_Intrare, "
    "d.Cod_MA_PF, d.Cantitate, d.Valoare_Valuta, a.Moneda, a.Curs_Schimb "
    "FROM Factura_Export_Continut f "
    "JOIN Iesiri_Continut d ON d.Document_Numar = f.Iesire_Numar AND d.Document_Data = f.Iesire_Data "
    "AND d.Cod_Magazie_Sursa = f.Iesire_Cod_Magazie AND d.Cod_Intrare_Sursa = f.Iesire_Cod_Intrare "
    "AND d.Pozitia = f.Iesire_Pozitia "
    "JOIN Iesiri_Antet a ON a.Document_Numar = d.Document_Numar AND a.Document_Data = d.Document_Data "
    "AND a.Cod_Magazie_Sursa = d.Cod_Magazie_Sursa AND a.Cod_Intrare_Sursa = d.Cod_Intrare_Sursa");

// The deliveries some line of the invoice came from, as a condition on the alias `d`'s key.
QString onInvoice(const QString& alias)
{
    // Takes two bound values, the invoice's number and date. It selects whole deliveries,
    // including lines that are not on the invoice, because materialShare needs the product's full
    // quantity as divisor. EXISTS keeps a delivery with several invoice lines from being counted
    // several times.
    return QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Factura_Export_Continut f WHERE f.Document_Numar = ? "
                          "AND f.Document_Data = ? AND f.Iesire_Numar = %1.Document_Numar "
                          "AND f.Iesire_Data = %1.Document_Data AND f.Iesire_Cod_Magazie = %1.Cod_Magazie_Sursa "
                          "AND f.Iesire_Cod_Intrare = %1.Cod_Intrare_Sursa)")
        .arg(alias);
}

} // namespace

// Compares text, not numbers, so "01" is unknown. The enum values equal the codes, which lets
// valueInvoiceLines turn the mode back into the stored code.
std::optional<ValuationMode> valuationMode(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed == QLatin1String("1"))
        return ValuationMode::Labour;
    if (trimmed == QLatin1String("2"))
        return ValuationMode::Materials;
    if (trimmed == QLatin1String("3"))
        return ValuationMode::LabourAndMaterials;
    return std::nullopt;
}

// Same currency: as it is; another: amount x its rate (lei) / the invoice's rate.
Decimal toInvoiceCurrency(const SourceAmount& source, const InvoiceCurrency& invoice)
{
    // Comes before the rate checks, so a zero amount in a foreign currency needs no rate.
    if (source.amount == Decimal())
        return Decimal();
    // Case or blanks around the code do not make a currency foreign, and equal currencies never
    // touch the rates, even where the two documents have different ones.
    if (TextFold::fold(source.currency.trimmed()) == TextFold::fold(invoice.currency.trimmed()))
        return source.amount;
    // The source's rate is checked before the invoice's, so when both are missing the message
    // names the document. An empty currency also lands here unless the invoice's is empty too.
    if (!source.rate || *source.rate <= Decimal())
        throw DbError(QStringLiteral("Lipseste cursul de schimb al documentului in %1: valoarea nu se poate "
                                     "trece in moneda facturii.")
                          .arg(source.currency.trimmed().isEmpty() ? QStringLiteral("moneda necunoscuta")
                                                                   : source.currency.trimmed()));
    if (!invoice.rate || *invoice.rate <= Decimal())
        throw DbError(QStringLiteral("Factura nu are curs de schimb: valorile in alta moneda nu se pot trece in %1.")
                          .arg(invoice.currency.trimmed()));
    // An amount of 100 at 5 lei, on an invoice at 4 lei, becomes 100 x 5 / 4 = 125.
    return source.amount * *source.rate / *invoice.rate;
}

// Each amount rounded once from the exact sources; Valoare is the one the mode chooses.
LineValues lineValues(const LineSources& sources, ValuationMode mode, bool withWaste, const Decimal& quantity,
                      int currencyDecimals)
{
    const auto rounded = [currencyDecimals](const Decimal& exact) {
        return exact.round(currencyDecimals, Decimal::Rounding::HalfAwayFromZero);
    };
    // The sums are built from exact parts, not from rounded ones: with 2 decimals, labour 1.004
    // and materials 1.004 give 1.00 each but 2.01 together. Valoare_4 may therefore differ by a
    // cent from Valoare_1 + Valoare_2.
    const Decimal materialsAll = sources.materialsNet + sources.materialsWaste;
    LineValues values;
    values.values[0] = rounded(sources.labour);
    values.values[1] = rounded(sources.materialsNet);
    values.values[2] = rounded(materialsAll);
    values.values[3] = rounded(sources.labour + sources.materialsNet);
    values.values[4] = rounded(sources.labour + materialsAll);
    // The waste flag has no effect on the labour mode.
    switch (mode) {
    case ValuationMode::Labour:
        values.value = values.values[0];
        break;
    case ValuationMode::Materials:
        values.value = withWaste ? values.values[2] : values.values[1];
        break;
    case ValuationMode::LabourAndMaterials:
        values.value = withWaste ? values.values[4] : values.values[3];
        break;
    }
    // Divides the rounded value, so the price follows the stored Valoare: 10.00 over 3 gives
    // 3.333333. Multiplying back gives 9.999999, so Valoare is not to be recomputed from the
    // price.
    values.unitPrice = quantity == Decimal() ? Decimal()
                                             : values.value.divide(quantity, 6, Decimal::Rounding::HalfAwayFromZero);
    return values;
}

// materials x line quantity / quantity of the product's lines in the delivery.
Decimal materialShare(const Decimal& productMaterials, const Decimal& lineQuantity, const Decimal& productQuantity)
{
    // Avoids a division by zero when the product's quantities in the delivery add up to nothing.
    if (productQuantity == Decimal())
        return Decimal();
    // Materials of 90 for a product with 6 pieces in the delivery give a line of 2 pieces 90 x 2 /
    // 6 = 30.
    return productMaterials * lineQuantity / productQuantity;
}

int valueInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice, bool withWaste,
                      const QString& modeCode, int currencyDecimals)
{
    // An unknown mode is refused before the transaction opens.
    const std::optional<ValuationMode> mode = valuationMode(modeCode);
    if (!mode)
        throw DbError(QStringLiteral("Modul de calcul \"%1\" nu este cunoscut: modurile sunt 1, 2 si 3.")
                          .arg(modeCode.trimmed()));
    const QVariantList key{invoice.Document_Numar, invoice.Document_Data};
    db::TransactionGuard guard(firm);

    const db::ResultSet header =
        firm.query(QStringLiteral("SELECT Moneda, Curs_Schimb FROM Factura_Export_Antet") + invoice.condition().where(),
                   invoice.condition().params);
    if (header.isEmpty())
        throw DbError(QStringLiteral("Factura %1 din %2 nu este salvata.")
                          .arg(invoice.Document_Numar, invoice.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    const InvoiceCurrency currency{header.value(0, 0).toString(), valuationRate(header.value(0, 1))};

    // The quantity of each product per delivery, over the deliveries of the invoice.
    const db::ResultSet quantities = firm.query(
        QStringLiteral("SELECT d.Document_Numar, d.Document_Data, d.Cod_Magazie_Sursa, d.Cod_Intrare_Sursa, "
                       "d.Cod_MA_PF, d.Cantitate FROM Iesiri_Continut d")
            + onInvoice(QStringLiteral("d")),
        key);
    // Lines of the same product in one delivery add up under one key, each sum starting from zero:
    // 2 and 4 pieces give 6.
    QHash<QString, Decimal> productQuantity;
    for (int row = 0; row < quantities.rowCount(); ++row)
        productQuantity[valuationKey(quantities, row, 0, 4)] += valuationNumber(quantities.value(row, 5));

    // What each product consumed per delivery, in the invoice's currency: the consumed quantity
    // at the entry line's value per base unit, in the entry's currency at the entry's rate.
    const db::ResultSet consumed = firm.query(
        QStringLiteral("SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie_Sursa, c.Cod_Intrare_Sursa, "
                       "c.PF_Obtinut_Cod_MA_PF, c.Consum_Cantitate, c.Consum_Cantitate_Rebuturi, m.Valoare_Valuta, "
                       "m.Cantitate, s.Moneda, s.Curs_Schimb FROM Iesiri_Consum c "
                       "JOIN Magazie_Continut m ON m.Document_Numar = c.Consum_Document_Numar "
                       "AND m.Document_Data = c.Consum_Document_Data AND m.Cod_Magazie = c.Consum_Cod_Magazie "
                       "AND m.Cod_Intrare = c.Consum_Cod_Intrare AND m.Document_Pozitia = c.Consum_Document_Pozitia "
                       "JOIN Magazie_Antet s ON s.Document_Numar = m.Document_Numar "
                       "AND s.Document_Data = m.Document_Data AND s.Cod_Magazie = m.Cod_Magazie "
                       "AND s.Cod_Intrare = m.Cod_Intrare")
            + onInvoice(QStringLiteral("c")),
        key);
    // Net and waste are kept apart because lineValues needs the materials both with and without
    // waste.
    QHash<QString, Decimal> productNet;
    QHash<QString, Decimal> productWaste;
    for (int row = 0; row < consumed.rowCount(); ++row) {
        // An entry line without quantity has no value per unit, so its consumption is left out
        // instead of dividing by zero.
        const Decimal entryQuantity = valuationNumber(consumed.value(row, 8));
        if (entryQuantity == Decimal())
            continue;
        const Decimal entryValue = valuationNumber(consumed.value(row, 7));
        const QString entryCurrency = consumed.value(row, 9).toString();
        const std::optional<Decimal> entryRate = valuationRate(consumed.value(row, 10));
        // Taking 5 from an entry of 20 worth 300 costs 5 x 300 / 20 = 75 in the entry's currency,
        // converted afterwards.
        const auto inInvoiceCurrency = [&](const QVariant& taken) {
            const Decimal amount = valuationNumber(taken) * entryValue / entryQuantity;
            return toInvoiceCurrency({amount, entryCurrency, entryRate}, currency);
        };
        const QString product = valuationKey(consumed, row, 0, 4);
        // Each consumption is converted before it is added, since one product may draw on entries
        // in different currencies.
        productNet[product] += inInvoiceCurrency(consumed.value(row, 5));
        productWaste[product] += inInvoiceCurrency(consumed.value(row, 6));
    }

    // The inner joins of kSourceLines leave out lines typed by hand, which is why those keep their
    // values.
    const db::ResultSet lines = firm.query(
        kSourceLines + invoice.condition(QStringLiteral("f")).where() + QStringLiteral(" ORDER BY f.Pozitia"),
        invoice.condition(QStringLiteral("f")).params);
    // One statement a line, on the line's key: a join of many rows at a time would be planned
    // over the statistics of a table that was just filled, which a login cannot renew.
    db::PreparedStatement write = firm.prepare(
        QStringLiteral("UPDATE Factura_Export_Continut SET Valoare_1 = ?, Valoare_2 = ?, Valoare_3 = ?, "
                       "Valoare_4 = ?, Valoare_5 = ?, Valoare = ?, Pret_Unitar = ?, Mod_Calcul_Valoare = ? "
                       "WHERE Document_Numar = ? AND Document_Data = ? AND Pozitia = ?"));
    // Written from the mode and not from the given text, so " 2 " is stored as "2".
    const QString code = QString::number(int(*mode));
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QString product = valuationKey(lines, row, 2, 6);
        const Decimal deliveryQuantity = valuationNumber(lines.value(row, 7));
        LineSources sources;
        // Labour is taken whole, not shared, because the join on Iesire_Pozitia ties the invoice
        // line to one delivery line.
        sources.labour = toInvoiceCurrency(
            {valuationNumber(lines.value(row, 8)), lines.value(row, 9).toString(), valuationRate(lines.value(row, 10))},
            currency);
        // The share uses the delivery line's quantity, the same kind of quantity as the divisor;
        // the invoice line's own Cantitate serves only for the unit price below. A product that
        // consumed nothing is not in the hash and gives zero.
        sources.materialsNet = materialShare(productNet.value(product), deliveryQuantity, productQuantity.value(product));
        sources.materialsWaste =
            materialShare(productWaste.value(product), deliveryQuantity, productQuantity.value(product));
        const LineValues values =
            lineValues(sources, *mode, withWaste, valuationNumber(lines.value(row, 1)), currencyDecimals);
        // Bound in the order of the UPDATE: the five amounts as Valoare_1 to Valoare_5, then
        // Valoare, price and mode code, then the line's key.
        QVariantList params;
        for (const Decimal& value : values.values)
            params << value.toVariant();
        params << values.value.toVariant() << values.unitPrice.toVariant() << code << invoice.Document_Numar
               << invoice.Document_Data << lines.value(row, 0);
        write.exec(params);
    }
    // Any refusal above leaves before this point, so a rate missing on the last line also undoes
    // the updates of the earlier ones.
    guard.commit();
    return lines.rowCount();
}

} // namespace tarvix::invoices
