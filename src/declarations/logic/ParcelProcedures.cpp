/*
 * Builds the rows that go into a parcel from the firm's database and registers five procedures
 * that return them. Import declarations are read from the Magazie tables, closing operations and
 * their products from the Iesiri tables, and each function selects its documents through the
 * condition of one declaration key. The first two functions read the lines in a fixed order, add
 * them up in ParcelSum and append result rows; their `detailed` flag decides whether lines of the
 * same article are merged. The order of the values must match the result's column names, because
 * rows are appended by position.
 */
#include "ParcelProcedures.h"

#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/DutyRules.h"

#include <QHash>

namespace tarvix::declarations {

using db::DbValue;
using db::ResultSet;

namespace {

// A sum of the present terms, Null when none is.
struct ParcelSum {
    Decimal total;
    // Tells a sum of zero from no sum at all: a single term of 0 gives 0, while Null terms alone
    // give Null.
    bool any = false;
    void add(const QVariant& value)
    {
        if (DbValue::isNull(value))
            return;
        // A value that is present but cannot be read as a decimal is left out and does not set
        // `any`.
        if (const auto n = Decimal::fromVariant(value)) {
            total += *n;
            any = true;
        }
    }
    QVariant value() const { return any ? total.toVariant() : QVariant(); }
};

// The first eleven names take the header values and the other twelve the line values, in the order
// in which importParcelRows appends them. A change here needs the same change there.
const QStringList kImportParcelFields = {
    QStringLiteral("Fel_Op"),       QStringLiteral("Regim"),       QStringLiteral("DV_Numar"),
    QStringLiteral("DV_Data"),      QStringLiteral("CF_Garant"),   QStringLiteral("Termen"),
    QStringLiteral("Moneda"),       QStringLiteral("Curs_Schimb"), QStringLiteral("Autorizatie_Nr"),
    QStringLiteral("Autorizatie_Data"), QStringLiteral("EUR1_Nr"), QStringLiteral("Crt"),
    QStringLiteral("Denumire"),     QStringLiteral("Cod_Vamal"),   QStringLiteral("Proc_Taxe"),
    QStringLiteral("Preferinte"),   QStringLiteral("UM"),          QStringLiteral("Rata"),
    QStringLiteral("Cantitate"),    QStringLiteral("Valoare_Lei"), QStringLiteral("Taxe_LEI"),
    QStringLiteral("Comision_LEI"), QStringLiteral("TVA_LEI")};

// Joins the first five columns into the key that ties a tax row to its stock line, so both queries
// must select the same five key columns first. The separator keeps neighbouring values apart:
// without it "1" and "23" would give the same key as "12" and "3".
QString lineKeyText(const ResultSet& rows, int row)
{
    QStringList parts;
    for (int column = 0; column < 5; ++column)
        parts << rows.value(row, column).toString();
    return parts.join(QChar(0x1f));
}

// One result row in the making. The descriptive values come from the line that opens it; the sums
// grow with each further line of the same article.
struct ImportLine {
    QVariant article;
    QVariant name, tariffCode, dutyRate, preference, unit;
    ParcelSum quantity, value, duty, commission, vat;
};

} // namespace

ResultSet importParcelRows(const db::Database& firm, const db::DeclarationKey& declaration, bool detailed)
{
    const db::SqlCondition where = declaration.condition(QStringLiteral("a"));
    const QString from = QStringLiteral(
        " FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar AND c.Document_Data = "
        "a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare");
    const ResultSet lines = firm.query(
        QStringLiteral("SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, "
                       "a.Fel_Op, a.Regim, a.DV_Numar, a.DV_Data, a.CF_Garant, a.Termen, a.Moneda, a.Curs_Schimb, "
                       "a.Autorizatie_Nr, a.Autorizatie_Data, a.EUR1_Nr, c.Art_DV, c.Nr_LUGO, c.Denumire, c.Cod_Vamal, "
                       "c.Proc_Taxe, c.Preferinte, c.UM, c.Cantitate, c.Valoare_Lei")
            + from + where.where()
            + QStringLiteral(" ORDER BY c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, "
                             "c.Document_Pozitia"),
        where.params);
    // The taxes are read by a query of their own. Joined to the lines, a line with three taxes
    // would appear three times, and its quantity of 10 would be summed as 30.
    const ResultSet taxes = firm.query(
        QStringLiteral("SELECT t.Document_Numar, t.Document_Data, t.Cod_Magazie, t.Cod_Intrare, t.Document_Pozitia, "
                       "t.Cod_Taxa, t.Valoare_Taxa")
            + from
            + QStringLiteral(" JOIN Magazie_Taxare t ON t.Document_Numar = c.Document_Numar AND t.Document_Data = "
                             "c.Document_Data AND t.Cod_Magazie = c.Cod_Magazie AND t.Cod_Intrare = c.Cod_Intrare AND "
                             "t.Document_Pozitia = c.Document_Pozitia")
            + where.where(),
        where.params);
    // Maps each line key to its tax rows, so the loop below finds them without searching the whole
    // tax result again. A line without taxes gets an empty list, and its tax sums stay Null.
    QHash<QString, QList<int>> taxRowsOfLine;
    for (int row = 0; row < taxes.rowCount(); ++row)
        taxRowsOfLine[lineKeyText(taxes, row)] << row;

    QList<ImportLine> out;
    QHash<QString, int> articleRow;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QVariant article = lines.value(row, QStringLiteral("Art_DV"));
        int target = -1;
        // Only the merged form looks for an earlier row of the article. Two lines of article 1
        // with quantities 10 and 5 become one row with 15, while a line with no article number
        // always opens its own row.
        if (!detailed && !DbValue::isNull(article))
            target = articleRow.value(article.toString(), -1);
        if (target < 0) {
            ImportLine line;
            // The detailed form carries Nr_LUGO as its position in place of the article number,
            // because there each stock line stays a row of its own.
            line.article = detailed ? lines.value(row, QStringLiteral("Nr_LUGO")) : article;
            line.name = lines.value(row, QStringLiteral("Denumire"));
            line.tariffCode = lines.value(row, QStringLiteral("Cod_Vamal"));
            line.dutyRate = lines.value(row, QStringLiteral("Proc_Taxe"));
            line.preference = lines.value(row, QStringLiteral("Preferinte"));
            line.unit = lines.value(row, QStringLiteral("UM"));
            out << line;
            target = int(out.size()) - 1;
            if (!detailed && !DbValue::isNull(article))
                articleRow.insert(article.toString(), target);
        }
        // The reference is taken after the append above, since growing the list can move its
        // elements.
        ImportLine& line = out[target];
        line.quantity.add(lines.value(row, QStringLiteral("Cantitate")));
        line.value.add(lines.value(row, QStringLiteral("Valoare_Lei")));
        // Amounts whose code is none of the three known taxes are left out of the row. The code is
        // trimmed first, so blanks around it do not prevent a match.
        for (int tax : taxRowsOfLine.value(lineKeyText(lines, row))) {
            const QString code = taxes.value(tax, 5).toString().trimmed();
            const QVariant amount = taxes.value(tax, 6);
            if (code == entries::kDutyTax)
                line.duty.add(amount);
            else if (code == entries::kCommissionTax)
                line.commission.add(amount);
            else if (code == entries::kVatTax)
                line.vat.add(amount);
        }
    }

    ResultSet result(kImportParcelFields);
    // The header values are read from row 0 below, so a declaration without lines must leave here,
    // with column names and no rows.
    if (lines.rowCount() == 0)
        return result;
    // The header comes from the first line in query order and is repeated on each result row, also
    // when the declaration covers several stock documents.
    QVector<QVariant> header;
    for (const char* field : {"Fel_Op", "Regim", "DV_Numar", "DV_Data", "CF_Garant", "Termen", "Moneda", "Curs_Schimb",
                              "Autorizatie_Nr", "Autorizatie_Data", "EUR1_Nr"})
        header << lines.value(0, QString::fromLatin1(field));
    result.reserve(int(out.size()));
    for (int i = 0; i < out.size(); ++i) {
        const ImportLine& line = out.at(i);
        QVector<QVariant> row = header;
        // A row without a number takes its place in the result, counted from 1: the third row gets
        // 3. The bare QVariant() fills the Rata column, which stays Null.
        row << (DbValue::isNull(line.article) ? QVariant(i + 1) : line.article) << line.name << line.tariffCode << line.dutyRate << line.preference << line.unit
            << QVariant() << line.quantity.value() << line.value.value() << line.duty.value()
            << line.commission.value() << line.vat.value();
        result.appendRow(row);
    }
    return result;
}

// Lists the import articles a closing operation consumed, with the quantity taken from each. The
// merged form gives one row per import declaration number, date and article; the detailed form
// gives one row per consumption record.
ResultSet closingParcelRows(const db::Database& firm, const db::DeclarationKey& declaration, bool detailed)
{
    const db::SqlCondition where = declaration.condition(QStringLiteral("a"));
    // The LEFT JOIN serves only the preference: a consumption whose stock line is not found is
    // kept, with a Null preference. The inner join before it means that a closing without
    // consumption gives no rows.
    const ResultSet rows = firm.query(
        QStringLiteral("SELECT a.DV_Numar, a.DV_Data, a.Fel_Op, a.Regim, k.Consum_DV_Numar, k.Consum_DV_Data, "
                       "k.Consum_Art_DV, k.Consum_Cantitate, k.Consum_Cantitate_Rebuturi, c.Preferinte "
                       "FROM Iesiri_Antet a JOIN Iesiri_Consum k ON k.Document_Numar = a.Document_Numar AND "
                       "k.Document_Data = a.Document_Data AND k.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa AND "
                       "k.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa "
                       "LEFT JOIN Magazie_Continut c ON c.Document_Numar = k.Consum_Document_Numar AND "
                       "c.Document_Data = k.Consum_Document_Data AND c.Cod_Magazie = k.Consum_Cod_Magazie AND "
                       "c.Cod_Intrare = k.Consum_Cod_Intrare AND c.Document_Pozitia = k.Consum_Document_Pozitia")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa, k.ID"),
        where.params);
    ResultSet result({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Fel_Op"),
                      QStringLiteral("Regim"), QStringLiteral("Consum_DV_Numar"), QStringLiteral("Consum_DV_Data"),
                      QStringLiteral("Crt"), QStringLiteral("CantitateConsumata"), QStringLiteral("Preferinte")});
    if (rows.rowCount() == 0)
        return result;
    struct Consumed {
        QVariant number, date, article, preference;
        ParcelSum quantity;
    };
    QList<Consumed> out;
    QHash<QString, int> seen;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The number is compared in upper case, so "a12" and "A12" with the same date and article
        // fall together. The row shows the spelling, and the preference, of the first record.
        const QString group = rows.value(row, 4).toString().toUpper() + QChar(0x1f)
                              + DbValue::toDate(rows.value(row, 5)).toString(Qt::ISODate) + QChar(0x1f)
                              + rows.value(row, 6).toString();
        int target = detailed ? -1 : seen.value(group, -1);
        if (target < 0) {
            out << Consumed{rows.value(row, 4), rows.value(row, 5), rows.value(row, 6), rows.value(row, 9), {}};
            target = int(out.size()) - 1;
            if (!detailed)
                seen.insert(group, target);
        }
        // Both consumed quantities go into one sum: 10 and 0.5 give 10.5, and when the second is
        // Null the result is 10.
        out[target].quantity.add(rows.value(row, 7));
        out[target].quantity.add(rows.value(row, 8));
    }
    for (const Consumed& c : std::as_const(out))
        result.appendRow({rows.value(0, 0), rows.value(0, 1), rows.value(0, 2), rows.value(0, 3), c.number, c.date,
                          c.article, c.quantity.value(), c.preference});
    return result;
}

// Returns the products of a closing operation, one row per product line, with nothing merged or
// summed.
ResultSet closingParcelProducts(const db::Database& firm, const db::DeclarationKey& declaration)
{
    const db::SqlCondition where = declaration.condition(QStringLiteral("a"));
    // The stored Pozitia only sorts the lines within a document. The position returned is the
    // row's place in the whole result, so with two documents of two products each it runs from 1
    // to 4 and does not start again.
    const ResultSet rows = firm.query(
        QStringLiteral("SELECT a.DV_Numar, a.DV_Data, c.Cod_Vamal, c.Denumire, c.UM, c.Cantitate "
                       "FROM Iesiri_Antet a JOIN Iesiri_Continut c ON c.Document_Numar = a.Document_Numar AND "
                       "c.Document_Data = a.Document_Data AND c.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa AND "
                       "c.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa, "
                             "c.Pozitia"),
        where.params);
    ResultSet result({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Pozitia"),
                      QStringLiteral("Cod_Vamal"), QStringLiteral("Denumire"), QStringLiteral("UM"),
                      QStringLiteral("Cantitate")});
    for (int row = 0; row < rows.rowCount(); ++row)
        result.appendRow({rows.value(row, 0), rows.value(row, 1), row + 1, rows.value(row, 2), rows.value(row, 3),
                          rows.value(row, 4), rows.value(row, 5)});
    return result;
}

void registerParcelProcedures(db::ProcedureRegistry& registry)
{
    using db::ProcedureParameters;
    // Reads the declaration key the same way for the five procedures: number, date and a third
    // text, at positions 0 to 2. It captures nothing, and each handler holds its own copy, so
    // handlers stay valid after this function returns.
    auto keyOf = [](ProcedureParameters& p) {
        return db::DeclarationKey{p.requiredText(0, u"numarul declaratiei"), p.date(1, u"data declaratiei"), p.text(2)};
    };
    registry.add(QStringLiteral("IMP_Colet_Rovev"), 3, [keyOf](const db::Database& firm, ProcedureParameters& p) {
        return importParcelRows(firm, keyOf(p), false);
    });
    // The procedures ending in _Lung differ from their short forms only in the `detailed` flag, so
    // a change in the shared function reaches both.
    registry.add(QStringLiteral("IMP_Colet_Rovev_Lung"), 3, [keyOf](const db::Database& firm, ProcedureParameters& p) {
        return importParcelRows(firm, keyOf(p), true);
    });
    registry.add(QStringLiteral("DVE_Colet_Rovev"), 3, [keyOf](const db::Database& firm, ProcedureParameters& p) {
        return closingParcelRows(firm, keyOf(p), false);
    });
    registry.add(QStringLiteral("DVE_Colet_Rovev_Lung"), 3, [keyOf](const db::Database& firm, ProcedureParameters& p) {
        return closingParcelRows(firm, keyOf(p), true);
    });
    registry.add(QStringLiteral("DVE_Colet_Rovev_ProdComp"), 3,
                 [keyOf](const db::Database& firm, ProcedureParameters& p) {
                     return closingParcelProducts(firm, keyOf(p));
                 });
}

} // namespace tarvix::declarations
