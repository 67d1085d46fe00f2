/*
 * Opens a delivery's filter rows as an editable set that follows its header row, and passes the
 * writing of the condition on to writeConsumptionFilter. That step is given only the connection
 * and the key, so it works from the rows in the database and not from an open set.
 */
#include "ConsumptionFilterRecords.h"

#include "DeliveryColumns.h"

#include "ConsumptionPreparation.h"

namespace tarvix::deliveries {

namespace {

// The order must match the Field enum, whose values are positions in the select. ID is added after
// these columns and so falls at position Count.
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
    // The flag asks for descending order: Consum_Marfuri_RO 0 comes before 1, but Implicit 1
    // before 0.
    rows.orderBy = {{QStringLiteral("Consum_Marfuri_RO"), false}, {QStringLiteral("Implicit"), true}};

    ConsumptionFilterRecords records;
    records.header = db::RecordSet::open(firm, header);
    // The rows keep a pointer to the header set, so the header is opened first. It is also
    // declared first, which means the rows are destroyed before it.
    records.rows = db::RecordSet::openLines(firm, rows, records.header.get(), deliveryKeyFields(), deliveryKeyFields());
    return records;
}

ConsumptionFilterRecords::Written
ConsumptionFilterRecords::writeCondition(const db::Database& firm, const db::DeliveryKey& key, bool domesticGoods)
{
    const WrittenFilter filter = writeConsumptionFilter(firm, key, domesticGoods);
    Written written;
    written.admitted = filter.admittedRows;
    written.condition = filter.text;
    return written;
}

QString filterDateValue(const QDate& date)
{
    // 5 March 2024 gives 2024-03-05; an invalid date gives an empty string.
    return date.toString(Qt::ISODate);
}

} // namespace tarvix::deliveries
