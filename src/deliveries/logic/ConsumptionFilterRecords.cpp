#include "ConsumptionFilterRecords.h"

#include "DeliveryColumns.h"

#include "ConsumptionProcedures.h"

#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::deliveries {

namespace {

QStringList filterFields()
{
    return deliveryKeyFields() << QStringLiteral("FieldName") << QStringLiteral("TableName")
                               << QStringLiteral("FieldType") << QStringLiteral("Implicit") << QStringLiteral("Semn")
                               << QStringLiteral("Valoare") << QStringLiteral("Expresie_SQL")
                               << QStringLiteral("Consum_Marfuri_RO");
}

} // namespace

ConsumptionFilterRecords ConsumptionFilterRecords::open(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition condition = key.condition();
    db::RecordSetOptions header;
    header.sql = QStringLiteral("SELECT %1 FROM Iesiri_Antet").arg(deliveryKeyFields().join(u", ")) + condition.where();
    header.params = condition.params;
    header.keyColumns = deliveryKeyFields();

    db::RecordSetOptions rows;
    rows.sql = QStringLiteral("SELECT %1, ID FROM Iesiri_Filtru_Antet").arg(filterFields().join(u", "));
    rows.table = QStringLiteral("Iesiri_Filtru_Antet");
    rows.keyColumns = {QStringLiteral("ID")};
    rows.updatableColumns = filterFields();
    rows.lockedColumns = deliveryKeyFields() << QStringLiteral("ID") << QStringLiteral("Expresie_SQL");
    rows.orderBy = {{QStringLiteral("Consum_Marfuri_RO"), false}, {QStringLiteral("Implicit"), true}};

    ConsumptionFilterRecords records;
    records.header = db::RecordSet::open(firm, header);
    records.rows = db::RecordSet::openLines(firm, rows, records.header.get(), deliveryKeyFields(), deliveryKeyFields());
    return records;
}

ConsumptionFilterRecords::Written
ConsumptionFilterRecords::writeCondition(const db::Database& firm, const db::DeliveryKey& key, bool domesticGoods)
{
    const db::ProcedureResult result =
        db::ProcedureRegistry::instance().call(firm, consumption::writeFilter,
                                               {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa,
                                                key.Cod_Intrare_Sursa, domesticGoods ? 1 : 0, QVariant()});
    Written written;
    if (result.rows.rowCount() > 0 && result.rows.fieldCount() > 0)
        written.admitted = result.rows.value(0, 0);
    written.condition = result.params.value(5).toString();
    return written;
}

QString filterDateValue(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

} // namespace tarvix::deliveries
