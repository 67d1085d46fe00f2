#include "DeliveryRecords.h"

#include "DeliveryColumns.h"

namespace tarvix::deliveries {

namespace {

QString deliverySelect(const QStringList& fields, const QString& table)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), table);
}

} // namespace

DeliveryRecords DeliveryRecords::open(const db::Database& firm, const db::DeliveryKey& key, EditorMode mode)
{
    const bool writable = mode != EditorMode::View;
    const db::SqlCondition condition = key.condition();

    db::RecordSetOptions header;
    header.sql = deliverySelect(DeliveryHeader::fields(), QStringLiteral("Iesiri_Antet")) + condition.where();
    header.params = condition.params;
    if (writable) {
        header.table = QStringLiteral("Iesiri_Antet");
        header.keyColumns = deliveryKeyFields();
        QStringList updatable = DeliveryHeader::fields();
        updatable.removeAll(QStringLiteral("Validat")); // closing sets it, never the editor
        header.updatableColumns = updatable;
    }

    db::RecordSetOptions lines;
    lines.sql = deliverySelect(DeliveryLine::fields(), QStringLiteral("Iesiri_Continut"));
    lines.orderBy = {{QStringLiteral("Pozitia"), false}};
    if (writable) {
        lines.table = QStringLiteral("Iesiri_Continut");
        lines.keyColumns = deliveryKeyFields() << QStringLiteral("Pozitia");
        lines.lockedColumns = deliveryKeyFields();
    }

    DeliveryRecords records;
    records.header = db::RecordSet::open(firm, header);
    records.lines =
        db::RecordSet::openLines(firm, lines, records.header.get(), deliveryKeyFields(), deliveryKeyFields());
    return records;
}

std::optional<db::DeliveryKey> DeliveryRecords::storedKey(const db::RecordSet& header)
{
    const int row = header.position();
    if (row < 0 || row >= header.rowCount() || header.rowState(row) == db::RecordSetRow::State::Added)
        return std::nullopt;
    db::DeliveryKey key;
    key.Document_Numar = header.originalValue(row, DeliveryHeader::DocumentNumar).toString();
    key.Document_Data = header.originalValue(row, DeliveryHeader::DocumentData).toDate();
    key.Cod_Magazie_Sursa = header.originalValue(row, DeliveryHeader::CodMagazieSursa).toString();
    key.Cod_Intrare_Sursa = header.originalValue(row, DeliveryHeader::CodIntrareSursa).toString();
    return key;
}

db::DeliveryKey DeliveryRecords::currentKey(const db::RecordSet& header)
{
    db::DeliveryKey key;
    key.Document_Numar = header.value(DeliveryHeader::DocumentNumar).toString();
    key.Document_Data = header.value(DeliveryHeader::DocumentData).toDate();
    key.Cod_Magazie_Sursa = header.value(DeliveryHeader::CodMagazieSursa).toString();
    key.Cod_Intrare_Sursa = header.value(DeliveryHeader::CodIntrareSursa).toString();
    return key;
}

DeliveryRecords::Totals DeliveryRecords::totals() const
{
    Totals t;
    if (!lines)
        return t;
    t.quantity = lines->sum(DeliveryLine::CantitateSupl);
    t.value = lines->sum(DeliveryLine::ValoareValuta);
    return t;
}

QList<std::pair<int, int>> newDeliveryFlags()
{
    using H = DeliveryHeader::Column;
    return {{H::OpVamala, 1},           {H::ObtinerePf, 1},           {H::TransfAltRegim, 0},
            {H::ObtinereDeseuri, 1},    {H::OperatiuneCuIncasare, 1}, {H::ConsumMarfuriInterne, 0},
            {H::ConsumaOpSuspensiva, 1}};
}

} // namespace tarvix::deliveries
