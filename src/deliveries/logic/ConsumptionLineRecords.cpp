/*
 * Opens a delivery's consumption rows as a record set with two updatable quantities, and offers
 * the check for a quantity typed into them. Opening the set does not tie the check to it; the two
 * functions are independent.
 */
#include "ConsumptionLineRecords.h"

#include "DeliveryColumns.h"

#include "core/Decimal.h"

#include <QRegularExpression>

namespace tarvix::deliveries {

std::unique_ptr<db::RecordSet> ConsumptionLineRecords::open(const db::Database& firm, const db::DeliveryKey& key,
                                                            const QString& orderColumn)
{
    // The order must match the Field enum: the key columns fill positions 0 to 3, the thirteen
    // columns here 4 to 16, and ID follows at Count, 17.
    const QStringList fields = deliveryKeyFields()
        << QStringLiteral("PF_Obtinut_Cod_MA_PF") << QStringLiteral("Consum_Cod_MA_PF")
        << QStringLiteral("Consum_Denumire") << QStringLiteral("Consum_UM") << QStringLiteral("Consum_Cantitate")
        << QStringLiteral("Consum_Rata") << QStringLiteral("Consum_Cantitate_Rebuturi")
        << QStringLiteral("Consum_Document_Numar") << QStringLiteral("Consum_Document_Data")
        << QStringLiteral("Consum_Document_Pozitia") << QStringLiteral("Consum_DV_Numar")
        << QStringLiteral("Consum_DV_Data") << QStringLiteral("Consum_Art_DV");
    const db::SqlCondition condition = key.condition();
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT %1, ID FROM Iesiri_Consum").arg(fields.join(u", ")) + condition.where();
    options.params = condition.params;
    options.table = QStringLiteral("Iesiri_Consum");
    options.keyColumns = {QStringLiteral("ID")};
    options.updatableColumns = {QStringLiteral("Consum_Cantitate"), QStringLiteral("Consum_Cantitate_Rebuturi")};
    // Locked columns are what remains of the full list, so a column added to it is locked unless
    // it is also removed here.
    QStringList locked = fields;
    locked.removeAll(QStringLiteral("Consum_Cantitate"));
    locked.removeAll(QStringLiteral("Consum_Cantitate_Rebuturi"));
    options.lockedColumns = locked << QStringLiteral("ID");
    // Only a field of the rows orders them.
    const int order = fields.indexOf(
        QRegularExpression(QRegularExpression::escape(orderColumn), QRegularExpression::CaseInsensitiveOption));
    // The name put into the order comes from the list, not from the argument: consum_um orders by
    // Consum_UM, and an empty or unknown name falls back to ID.
    options.orderBy = {{order >= 0 && !orderColumn.isEmpty() ? fields.at(order) : QStringLiteral("ID"), false}};
    return db::RecordSet::open(firm, options);
}

bool consumptionQuantityAccepted(const QVariant& quantity)
{
    // Zero passes and -0.5 does not; a quantity that gives no decimal value, such as an empty
    // cell, passes too.
    const auto value = Decimal::fromVariant(quantity);
    return !value || value->sign() >= 0;
}

} // namespace tarvix::deliveries
