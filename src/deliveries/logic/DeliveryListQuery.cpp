/*
 * Describes the delivery list as data: its columns, its sort orders and the record set options
 * that combine them. deliveryListOptions builds the SELECT from the fields of deliveryListColumns,
 * so result column n is list column n, and takes the condition and its bound values from
 * deliveryListCondition. The order travels beside the SQL text, not inside it. No query runs here.
 */
#include "DeliveryListQuery.h"

#include "database/Dialect.h"

#include <QDate>

namespace tarvix::deliveries {

const QList<DeliveryListColumn>& deliveryListColumns()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls. A new column belongs at the end, where it shifts none of the fixed positions; its
    // field enters the SELECT by itself.
    static const QList<DeliveryListColumn> columns{
        {QStringLiteral("Document_Numar"), QStringLiteral("Doc Numar"), 1100, false, false},
        {QStringLiteral("Document_Data"), QStringLiteral("Doc Data"), 1000, true, false},
        {QStringLiteral("Cod_Magazie_Sursa"), QStringLiteral("Magazia Consum"), 900, false, false},
        {QStringLiteral("Cod_Intrare_Sursa"), QStringLiteral("Marfa Consum"), 900, false, false},
        {QStringLiteral("Op_Vamala"), QStringLiteral("Op. Vamala"), 800, true, true},
        {QStringLiteral("Obtinere_PF"), QStringLiteral("Obtinere PF"), 900, true, true},
        {QStringLiteral("Transf_Alt_Regim"), QStringLiteral("Alt regim suspensiv"), 700, true, true},
        {QStringLiteral("DV_Numar"), QStringLiteral("DV Numar"), 1000, false, false},
        {QStringLiteral("DV_Data"), QStringLiteral("DV Data"), 1000, false, false},
        {QStringLiteral("Cod_Destinatar"), QStringLiteral("Destinatar"), 1100, false, false},
        {QStringLiteral("Fel_Import"), QStringLiteral("Opertiune"), 1100, false, false},
        {QStringLiteral("Fel_Op"), QStringLiteral("Fel"), 650, true, false},
        {QStringLiteral("Regim"), QStringLiteral("Regim"), 700, false, false},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 900, false, false},
        {QStringLiteral("Curs_Schimb"), QStringLiteral("Curs"), 900, false, false},
        {QStringLiteral("Validat"), QStringLiteral("Validat"), 700, true, true},
        {QStringLiteral("Consum_Marfuri_Interne"), QStringLiteral("Consum din marfuri Proprietate"), 1700, true, true},
        {QStringLiteral("Consuma_Op_Suspensiva"), QStringLiteral("Consum din Op Suspensive"), 1600, true, true},
        {QStringLiteral("Cod_Magazie_Destinatie"), QStringLiteral("Magazie destinatie"), 1000, true, false},
        {QStringLiteral("Cod_Intrare_Destinatie"), QStringLiteral("Fel marfa destinatie"), 1000, true, false},
        {QStringLiteral("Cod_Vama"), QStringLiteral("Cod Vama"), 1000, true, false},
    };
    return columns;
}

QList<db::RecordSetSortKey> deliveryOrder()
{
    // True sorts newest first. Deliveries with the same Document_Data are ordered by the later
    // DV_Data, then by the lower DV_Numar, and so on down to Document_Numar.
    return {{QStringLiteral("Document_Data"), true},     {QStringLiteral("DV_Data"), true},
            {QStringLiteral("DV_Numar"), false},         {QStringLiteral("Obtinere_PF"), false},
            {QStringLiteral("Fel_Import"), false},       {QStringLiteral("Cod_Destinatar"), false},
            {QStringLiteral("Transf_Alt_Regim"), false}, {QStringLiteral("Document_Numar"), false}};
}

QList<db::RecordSetSortKey> declarationOrder()
{
    // The same eight keys as deliveryOrder with Document_Data moved from first to last, so
    // deliveries of one declaration stay together whatever their own dates are.
    return {{QStringLiteral("DV_Data"), true},         {QStringLiteral("DV_Numar"), false},
            {QStringLiteral("Obtinere_PF"), false},    {QStringLiteral("Fel_Import"), false},
            {QStringLiteral("Cod_Destinatar"), false}, {QStringLiteral("Transf_Alt_Regim"), false},
            {QStringLiteral("Document_Numar"), false}, {QStringLiteral("Document_Data"), true}};
}

QList<db::RecordSetSortKey> headingOrder(const QString& field)
{
    // For Document_Data the click turns the direction round: oldest delivery first, then DV_Data
    // still newest first and the remaining keys as they were.
    return db::headingOrder(field, deliveryOrder());
}

db::RecordSetOptions deliveryListOptions(const db::Dialect& dialect, const DeliveryListFilter& filter,
                                         const QList<db::RecordSetSortKey>& order)
{
    QStringList fields;
    for (const DeliveryListColumn& column : deliveryListColumns())
        fields << column.field;
    db::RecordSetOptions options;
    const db::SqlCondition where = deliveryListCondition(dialect, filter);
    // A filter that narrows nothing gives an empty condition, and the statement then ends at the
    // table name. Otherwise where() brings the text together with its WHERE keyword.
    options.sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM Iesiri_Antet")
        + (where.sql.isEmpty() ? QString() : where.where());
    // Text and values must come from the same condition object, so that the placeholders match the
    // values in number and order.
    options.params = where.params;
    options.orderBy = order;
    options.dateColumns = {QStringLiteral("Document_Data"), QStringLiteral("DV_Data")};
    return options;
}

} // namespace tarvix::deliveries
