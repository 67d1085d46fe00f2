/*
 * Finds entry lines by the user's criteria and, for one chosen line, the deliveries that consumed
 * it. stockSelection turns the filled boxes into two filters, one on the entry tables and one on
 * Iesiri_Consum. stockLineOptions uses the first to list the lines; stockConsumptionOptions uses
 * the second together with the key and article of the chosen line. The column tables decide both
 * what is displayed and what is selected, so a change to a table changes the SQL too.
 */
#include "EntryStock.h"

#include "database/Dialect.h"
#include "database/EngineDialect.h"

namespace tarvix::entries {

const QList<StockCriterion>& stockCriteria()
{
    // Each row gives a column, a tag and a caption. The tag is a two-character prefix followed by
    // the table that holds the column, and stockSelection cuts it at that point, so the prefix
    // must stay two characters long. The entry's key columns are tagged with Magazie_Continut
    // although the header has them too; the join in stockLineOptions makes both sides equal.
    static const QList<StockCriterion> criteria{
        {QStringLiteral("Art_DV"), QStringLiteral("N_Magazie_Continut"), QStringLiteral("Articol DV")},
        {QStringLiteral("DV_Numar"), QStringLiteral("T_Magazie_Antet"), QStringLiteral("DV Numar")},
        {QStringLiteral("DV_Data"), QStringLiteral("D_Magazie_Antet"), QStringLiteral("DV Data")},
        {QStringLiteral("Document_Pozitia"), QStringLiteral("N_Magazie_Continut"), QStringLiteral("Document Pozitia")},
        {QStringLiteral("Document_Numar"), QStringLiteral("T_Magazie_Continut"), QStringLiteral("Document Numar")},
        {QStringLiteral("Document_Data"), QStringLiteral("D_Magazie_Continut"), QStringLiteral("Document Data")},
        {QStringLiteral("Cod_MA_PF"), QStringLiteral("T_Magazie_Continut"), QStringLiteral("Cod MA / PF")},
        {QStringLiteral("Cod_Magazie"), QStringLiteral("T_Magazie_Continut"), QStringLiteral("Magazie")},
        {QStringLiteral("Cod_Intrare"), QStringLiteral("T_Magazie_Continut"), QStringLiteral("Fel marfa")},
        {QStringLiteral("Provenienta"), QStringLiteral("T_Magazie_Antet"), QStringLiteral("Provenienta")},
        {QStringLiteral("Cod_Furnizor"), QStringLiteral("T_Magazie_Antet"), QStringLiteral("Furnizor")},
        {QStringLiteral("Cod_Vama"), QStringLiteral("T_Magazie_Antet"), QStringLiteral("Cod B. Vamal")},
        {QStringLiteral("Regim"), QStringLiteral("T_Magazie_Antet"), QStringLiteral("Regim import")},
    };
    return criteria;
}

StockSelection stockSelection(const db::Dialect& dialect, const QList<CriterionBox>& boxes, const QString& start,
                              const QString& end, bool onlyConsumed)
{
    StockSelection s;
    // The period from start to end is applied to the entry's document date.
    s.lines = buildTagFilter(dialect, boxes, start, end, QStringLiteral("Magazie_Antet.Document_Data"));
    // The consumption filter is left empty as well, because nothing below runs. Returning here
    // also guarantees that the " AND" added next has a condition before it.
    if (s.lines.isEmpty())
        return s; // no criterion: the view refuses the selection
    if (onlyConsumed) {
        // Compares two columns of the same line, so no parameter is added. A line with 100 entered
        // and 100 remaining is dropped, one with 60 remaining is kept. A line where either
        // quantity is NULL is dropped too, since the comparison is then not true.
        const QString consumed = QStringLiteral(" AND Magazie_Continut.Cantitate_ramasa <> Magazie_Continut.Cantitate");
        // The SQL, its text form and its wording describe one selection and have to be extended
        // together.
        s.lines.condition.sql += consumed;
        s.lines.conditionText += consumed;
        s.lines.conditionWords += QStringLiteral(", doar inregistrarile de unde s-a consumat");
    }
    // The same criteria are rewritten for the consumption table, where the consumed entry's fields
    // carry the prefix Consum_.
    QList<CriterionBox> consumptionBoxes;
    // Just these five criteria are carried over. The others, such as DV_Numar or Regim, narrow the
    // lines but not the consumption rows.
    for (const char* name : {"Cod_Magazie", "Cod_Intrare", "Document_Numar", "Document_Data", "Cod_MA_PF"}) {
        // A box for Cod_MA_PF tagged T_Magazie_Continut becomes Consum_Cod_MA_PF tagged
        // T_Iesiri_Consum, with the text and label unchanged. The inner loop visits all the boxes,
        // so several boxes on one column are all kept.
        for (const CriterionBox& box : boxes)
            if (box.column == QLatin1String(name))
                consumptionBoxes << CriterionBox{QStringLiteral("Consum_") + box.column,
                                                 box.tag.left(2) + QStringLiteral("Iesiri_Consum"), box.text,
                                                 box.label};
    }
    // The period is tested against the date of the consumed entry, not of the delivery, so it
    // means the same as in the line filter. onlyConsumed has no part in this filter.
    s.consumption =
        buildTagFilter(dialect, consumptionBoxes, start, end, QStringLiteral("Iesiri_Consum.Consum_Document_Data"));
    return s;
}

const QList<StockColumn>& stockLineColumns()
{
    // The lambda runs once, on the first call, because the middle columns are generated in a loop
    // and cannot stand in a plain initializer list.
    static const QList<StockColumn> columns = [] {
        QList<StockColumn> c{
            {QStringLiteral("Cod_MA_PF"), QStringLiteral("Cod MA PF"), 1800},
            {QStringLiteral("Denumire"), QStringLiteral("Denumire"), 1800},
            {QStringLiteral("Denumire_EN"), QStringLiteral("Denumire straina"), 1800},
            {QStringLiteral("UM"), QStringLiteral("UM"), 600, Qt::AlignHCenter},
            {QStringLiteral("Cantitate"), QStringLiteral("Cantitate Intrata"), 1200, Qt::AlignRight,
             QStringLiteral("##,##0.0000")},
            {QStringLiteral("Cantitate_ramasa"), QStringLiteral("Cantitate Ramasa"), 1200, Qt::AlignRight,
             QStringLiteral("##,##0.0000")},
        };
        // The columns the view gives no heading of its own are headed by what they hold, the
        // same on both engines; dates show in the user's form.
        const QString date = QStringLiteral("Short Date");
        const QList<std::pair<const char*, const char*>> named{
            {"Document_Numar", "Document Numar"}, {"Document_Data", "Document Data"}, {"Cod_Magazie", "Magazie"},
            {"Cod_Intrare", "Fel marfa"},          {"Provenienta", "Provenienta"},   {"Cod_Vama", "Cod B. Vamal"},
            {"Cod_Furnizor", "Furnizor"},          {"Proprietate", "Proprietate"},   {"DV_Numar", "DV Numar"},
            {"DV_Data", "DV Data"},                {"Fel_Op", "Fel Op."},            {"Regim", "Regim"},
            {"Termen", "Termen"},                  {"Moneda", "Moneda"},             {"Autorizatie_Nr", "Autorizatie Nr"},
            {"Autorizatie_Data", "Autorizatie Data"}, {"Curs_Schimb", "Curs Schimb"},
            {"Document_Pozitia", "Document Pozitia"}, {"Art_DV", "Articol DV"},  {"Preferinte", "Preferinte"},
            {"Tara_Origine", "Tara Origine"},      {"Cod_Vamal", "Cod Vamal"}};
        for (const auto& [field, caption] : named) {
            // The date format is chosen by field name: the ending "Data" matches Document_Data,
            // DV_Data and Autorizatie_Data, and Termen is named separately because it lacks that
            // ending. A new date field with another name would have to be added here.
            const bool isDate = QLatin1String(field).endsWith(QLatin1String("Data"))
                || QLatin1String(field) == QLatin1String("Termen");
            c << StockColumn{QLatin1String(field), QLatin1String(caption), -1, Qt::AlignLeft,
                             isDate ? date : QString()};
        }
        c << StockColumn{QStringLiteral("Valoare_Valuta"), QStringLiteral("Valoare Valuta"), 1200, Qt::AlignRight,
                         QStringLiteral("##,##0.00")}
          << StockColumn{QStringLiteral("Valoare_Lei"), QStringLiteral("Valoare LEI"), 1200, Qt::AlignRight,
                         QStringLiteral("##,##0.00")}
          << StockColumn{QStringLiteral("Brut"), QStringLiteral("Brut"), 800, Qt::AlignRight,
                         QStringLiteral("##,##0.00")}
          << StockColumn{QStringLiteral("Net"), QStringLiteral("Net"), 800, Qt::AlignRight, QStringLiteral("##,##0.00")}
          << StockColumn{QStringLiteral("Scutire"), QStringLiteral("Scutire")};
        return c;
    }();
    return columns;
}

const QList<StockColumn>& stockConsumptionColumns()
{
    // The prefix Consum_ decides the source of a field in stockConsumptionQuery, so
    // Consum_Cantitate is the amount consumed while Cantitate is the amount of the product
    // delivered. The last five rows are hidden and hold the key of the consumed entry line.
    static const QList<StockColumn> columns{
        {QStringLiteral("Consum_Cod_MA_PF"), QStringLiteral("Cod MA PF"), 1800},
        {QStringLiteral("Consum_Cantitate"), QStringLiteral("Cantitate"), 1400, Qt::AlignRight,
         QStringLiteral("##,##0.0000")},
        {QStringLiteral("Consum_Cantitate_Rebuturi"), QStringLiteral("Deseuri"), 800, Qt::AlignRight,
         QStringLiteral("##,##0.0000")},
        {QStringLiteral("Consum_UM"), QStringLiteral("UM"), 500, Qt::AlignHCenter},
        {QStringLiteral("Consum_Rata"), QStringLiteral("Rata"), 600, Qt::AlignRight, QStringLiteral("##,##0.00")},
        {QStringLiteral("Document_Numar"), QStringLiteral("Iesire. Nr"), 1000},
        {QStringLiteral("Document_Data"), QStringLiteral("Iesire. Data"), 1000, Qt::AlignLeft,
         QStringLiteral("Short Date")},
        {QStringLiteral("PF_Obtinut"), QStringLiteral("PF Obtinut")},
        {QStringLiteral("Cantitate"), QStringLiteral("Cant. Exportata"), 1200, Qt::AlignRight,
         QStringLiteral("##,##0.00")},
        {QStringLiteral("UM"), QStringLiteral("UM")},
        {QStringLiteral("Denumire"), QStringLiteral("Denumire")},
        {QStringLiteral("Valoare_Valuta"), QStringLiteral("Valoare Valuta"), 1200, Qt::AlignRight,
         QStringLiteral("##,##0.00")},
        {QStringLiteral("Consum_Cod_Magazie"), {}, -1, Qt::AlignLeft, {}, true},
        {QStringLiteral("Consum_Cod_Intrare"), {}, -1, Qt::AlignLeft, {}, true},
        {QStringLiteral("Consum_Document_Numar"), {}, -1, Qt::AlignLeft, {}, true},
        {QStringLiteral("Consum_Document_Data"), {}, -1, Qt::AlignLeft, {}, true},
        {QStringLiteral("Consum_Document_Pozitia"), {}, -1, Qt::AlignLeft, {}, true},
    };
    return columns;
}

db::RecordSetOptions stockLineOptions(const StockSelection& selection)
{
    // The fields to read from the header. A field missing from this list is taken from
    // Magazie_Continut, so a header column added to stockLineColumns must be added here as well.
    static const QStringList headerFields{
        "Document_Numar", "Document_Data", "Cod_Magazie",    "Cod_Intrare",      "Provenienta", "Cod_Vama",
        "Cod_Furnizor",   "Proprietate",   "DV_Numar",       "DV_Data",          "Fel_Op",      "Regim",
        "Termen",         "Moneda",        "Autorizatie_Nr", "Autorizatie_Data", "Curs_Schimb"};
    QStringList fields;
    // Each field is qualified by its table, because the key columns exist in both and would be
    // ambiguous alone. DV_Numar becomes Magazie_Antet.DV_Numar, while Art_DV becomes
    // Magazie_Continut.Art_DV.
    for (const StockColumn& column : stockLineColumns())
        fields << (headerFields.contains(column.field) ? QStringLiteral("Magazie_Antet.")
                                                       : QStringLiteral("Magazie_Continut."))
                + column.field;
    db::RecordSetOptions options;
    // The join needs all four key fields, since a document number alone may recur under another
    // date, store or goods kind. Being an inner join, it leaves out a header without lines.
    options.sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Magazie_Antet INNER JOIN Magazie_Continut"
                         " ON Magazie_Antet.Document_Numar = Magazie_Continut.Document_Numar"
                         " AND Magazie_Antet.Document_Data = Magazie_Continut.Document_Data"
                         " AND Magazie_Antet.Cod_Magazie = Magazie_Continut.Cod_Magazie"
                         " AND Magazie_Antet.Cod_Intrare = Magazie_Continut.Cod_Intrare")
        + selection.lines.condition.where();
    // The selection's values are the only parameters, as the join itself binds none.
    options.params = selection.lines.condition.params;
    // The position completes the entry's key, so that a row stands for one line rather than one
    // entry.
    options.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                          QStringLiteral("Cod_Magazie"), QStringLiteral("Cod_Intrare"),
                          QStringLiteral("Document_Pozitia")};
    // Oldest entries come first, each with its lines in position order.
    options.orderBy = {{QStringLiteral("Document_Data"), false},
                       {QStringLiteral("Document_Numar"), false},
                       {QStringLiteral("Document_Pozitia"), false}};
    return options;
}

// The text ends with the ON clause and binds no values, so a caller can append its WHERE directly.
QString stockConsumptionQuery()
{
    // A consumption row names its delivery line only by the delivery and the product: the
    // delivery's lines of one product are summed into one, so that a delivery with two lines
    // of the product does not repeat the row. Sums keep the columns' 6 decimals.
    QStringList fields;
    // Consum_Rata is read from Iesiri_Consum; Denumire, without the prefix, from the summed
    // delivery lines.
    for (const StockColumn& column : stockConsumptionColumns())
        fields << (column.field.startsWith(QLatin1String("Consum_")) ? QStringLiteral("Iesiri_Consum.")
                                                                     : QStringLiteral("Produs_Livrat."))
                + column.field;
    // Two delivery lines of one product with 10 and 15 become one row of 25, so a consumption row
    // joins once and not twice. UM and Denumire are not grouped by, so MIN picks one value for the
    // group. The source store and goods kind are in the grouping, which keeps the same product
    // from different sources apart. Inside the subquery Cod_MA_PF is renamed PF_Obtinut, the name
    // the column table and the join use.
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Iesiri_Consum INNER JOIN"
                         " (SELECT Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa,"
                         " Cod_MA_PF AS PF_Obtinut, ROUND(SUM(Cantitate), 6) AS Cantitate, MIN(UM) AS UM,"
                         " MIN(Denumire) AS Denumire, ROUND(SUM(Valoare_Valuta), 6) AS Valoare_Valuta"
                         " FROM Iesiri_Continut"
                         " GROUP BY Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Cod_MA_PF)"
                         " Produs_Livrat"
                         " ON Produs_Livrat.Document_Numar = Iesiri_Consum.Document_Numar"
                         " AND Produs_Livrat.Document_Data = Iesiri_Consum.Document_Data"
                         " AND Produs_Livrat.Cod_Magazie_Sursa = Iesiri_Consum.Cod_Magazie_Sursa"
                         " AND Produs_Livrat.Cod_Intrare_Sursa = Iesiri_Consum.Cod_Intrare_Sursa"
                         " AND Produs_Livrat.PF_Obtinut = Iesiri_Consum.PF_Obtinut_Cod_MA_PF");
}

std::optional<db::RecordSetOptions> stockConsumptionOptions(const db::Database& firm, const StockSelection& selection,
                                                            const db::EntryLineKey& line, const QString& article)
{
    const db::Dialect& dialect = firm.dialect();
    bool present = false;
    // Looks for the consumption table before querying it, as the SELECT would fail in a firm
    // database without it. The name is folded by the dialect first, so the comparison follows the
    // engine's rules for identifiers.
    for (const QString& table : firm.engineDialect().tablesOf(firm))
        present = present || dialect.sameIdentifier(table, dialect.foldIdentifier(QStringLiteral("Iesiri_Consum")));
    // An empty optional tells the caller that there is no consumption table, which differs from a
    // query that finds no rows.
    if (!present)
        return std::nullopt;
    // Ties the rows to the chosen line by its five key fields and its article. The values must
    // stay in the order of the placeholders.
    db::SqlCondition where{
        QStringLiteral("Iesiri_Consum.Consum_Document_Numar = ? AND Iesiri_Consum.Consum_Document_Data = ? "
                       "AND Iesiri_Consum.Consum_Cod_Magazie = ? AND Iesiri_Consum.Consum_Cod_Intrare = ? "
                       "AND Iesiri_Consum.Consum_Document_Pozitia = ? AND Iesiri_Consum.Consum_Cod_MA_PF = ?"),
        {line.Document_Numar, line.Document_Data, line.Cod_Magazie, line.Cod_Intrare, line.Document_Pozitia, article}};
    // The selection's condition comes after the six fixed tests, and its values after theirs, so
    // placeholders and parameters stay aligned. An empty filter adds nothing, since a trailing AND
    // would be invalid SQL.
    if (!selection.consumption.isEmpty()) {
        where.sql += QStringLiteral(" AND ") + selection.consumption.condition.sql;
        where.params += selection.consumption.condition.params;
    }
    db::RecordSetOptions options;
    options.sql = stockConsumptionQuery() + where.where();
    options.params = where.params;
    // These are the delivery's date and number, oldest first; the consumed entry's own are the
    // Consum_ fields and are the same on each row.
    options.orderBy = {{QStringLiteral("Document_Data"), false}, {QStringLiteral("Document_Numar"), false}};
    return options;
}

} // namespace tarvix::entries
