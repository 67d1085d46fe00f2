/*
 * Turns a year and goods-kind selection into the record set of the entry list, one row per header
 * of Magazie_Antet. A single column table feeds the SELECT, so the field order of the result is
 * the order of that table. entryListOptions joins three inputs: the columns, the filter's
 * condition with its bound values, and one of the two sort orders chosen by the caller. The years
 * to choose from are read from the same table and date field that the filter tests.
 */
#include "EntryListQuery.h"

namespace tarvix::entries {

const QList<db::DocumentListColumn>& entryListColumns()
{
    // Built on the first call and shared by reference afterwards. A new column belongs at the end:
    // inserted earlier, it would shift the positions of Validat and the hidden fields. The last
    // six rows have width 0 but are still selected, because other windows read them.
    static const QList<db::DocumentListColumn> columns{
        {QStringLiteral("Document_Numar"), QStringLiteral("Doc Numar"), 1100},
        {QStringLiteral("Document_Data"), QStringLiteral("Doc Data"), 1000, true},
        {QStringLiteral("Cod_Magazie"), QStringLiteral("Magazia"), 900},
        {QStringLiteral("Cod_Intrare"), QStringLiteral("Fel Marfa"), 900},
        {QStringLiteral("DV_Numar"), QStringLiteral("DV"), 800},
        {QStringLiteral("DV_Data"), QStringLiteral("DV Data"), 900},
        {QStringLiteral("Cod_Vama"), QStringLiteral("Vama"), 700, true},
        {QStringLiteral("Cod_Furnizor"), QStringLiteral("Furnizor"), 1000},
        {QStringLiteral("Fel_Import"), QStringLiteral("Fel Op"), 1000},
        {QStringLiteral("Fel_Op"), QStringLiteral("Op"), 500},
        {QStringLiteral("Regim"), QStringLiteral("Regim"), 650},
        {QStringLiteral("Termen"), QStringLiteral("Termen"), 900, true},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 700},
        {QStringLiteral("Curs_Schimb"), QStringLiteral("Curs"), 600},
        {QStringLiteral("Doc_Transport"), QStringLiteral("Doc Transport"), 1400},
        {QStringLiteral("Provenienta"), QStringLiteral("Prov"), 600},
        {QStringLiteral("Validat"), QStringLiteral("Validat"), 600, true, true},
        {QStringLiteral("CumulPeDoc"), QStringLiteral("Cumul Doc"), 600, true, true},
        {QStringLiteral("CostSuplimentar"), QStringLiteral("Cost suplimentar"), 700, true, true},
        {QStringLiteral("SG_Numar"), QStringLiteral("SG_Numar"), 0, false, false, true},
        {QStringLiteral("SG_Data"), QStringLiteral("SG_Data"), 0, false, false, true},
        {QStringLiteral("Incoterms_COD"), QStringLiteral("Incoterms_COD"), 0, false, false, true},
        {QStringLiteral("Incoterms_Loc"), QStringLiteral("Incoterms_Loc"), 0, false, false, true},
        {QStringLiteral("CF_Garant"), QStringLiteral("CF_Garant"), 0, false, false, true},
        {QStringLiteral("RESTITUIRE_TOTALA"), QStringLiteral("RESTITUIRE_TOTALA"), 0, false, false, true},
    };
    return columns;
}

QList<db::RecordSetSortKey> entryOrder()
{
    // True marks a descending key. Entries of one day are ordered by declaration date, then by the
    // ascending fields.
    return {{QStringLiteral("Document_Data"), true}, {QStringLiteral("DV_Data"), true},
            {QStringLiteral("DV_Numar"), false},     {QStringLiteral("Fel_Import"), false},
            {QStringLiteral("Cod_Furnizor"), false}, {QStringLiteral("Document_Numar"), false}};
}

QList<db::RecordSetSortKey> entryDeclarationOrder()
{
    // The same six keys as entryOrder, with the document date moved from first to last.
    return {{QStringLiteral("DV_Data"), true},         {QStringLiteral("DV_Numar"), false},
            {QStringLiteral("Fel_Import"), false},     {QStringLiteral("Cod_Furnizor"), false},
            {QStringLiteral("Document_Numar"), false}, {QStringLiteral("Document_Data"), true}};
}

db::RecordSetOptions entryListOptions(const db::Dialect& dialect, const db::DocumentListFilter& filter,
                                      const QList<db::RecordSetSortKey>& order)
{
    QStringList fields;
    for (const db::DocumentListColumn& column : entryListColumns())
        fields << column.field;
    db::RecordSetOptions options;
    const db::SqlCondition where =
        filter.condition(dialect, QStringLiteral("Document_Data"), QStringLiteral("Cod_Intrare"));
    // With no condition the statement ends at the table name and every header is listed.
    options.sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM Magazie_Antet")
        + (where.sql.isEmpty() ? QString() : where.where());
    options.params = where.params;
    // The order stays out of the SQL text, so one SELECT serves both orders.
    options.orderBy = order;
    // The four fields of EntryKey, which together name one header; each must stay in the column
    // table to be in the result.
    options.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                          QStringLiteral("Cod_Magazie"), QStringLiteral("Cod_Intrare")};
    // Date fields are named here apart from the column table, so a new date column needs an entry
    // in both places.
    options.dateColumns = {QStringLiteral("Document_Data"), QStringLiteral("DV_Data"), QStringLiteral("Termen"),
                           QStringLiteral("SG_Data")};
    return options;
}

QList<int> entryYears(const db::Database& firm, int currentYear)
{
    return db::documentYears(firm, QStringLiteral("Magazie_Antet"), QStringLiteral("Document_Data"), currentYear);
}

} // namespace tarvix::entries
