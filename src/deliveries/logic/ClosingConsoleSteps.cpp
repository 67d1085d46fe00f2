/*
 * Serves the console that closes a delivery: it reads the stored header, tells whether products
 * lack a need, runs the regime transfer and formats the elapsed time. The transfer is the one step
 * here that opens a transaction of its own; the work inside it is done by the overload that takes
 * a RegimeTransfer.
 */
#include "ClosingConsoleSteps.h"

#include "ClosedDeliveryDocuments.h"
#include "ConsumptionPreparation.h"

#include "core/Decimal.h"
#include "database/TransactionGuard.h"

namespace tarvix::deliveries {

bool procedureFlag(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The number 1 sets the flag; 0, or a value that yields no number, leaves it clear.
    const auto number = Decimal::fromVariant(value);
    return number && !number->isZero();
}

ClosingHeader readClosingHeader(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT Validat, Op_Vamala, Transf_Alt_Regim, Cod_Magazie_Destinatie, Cod_Intrare_Destinatie "
                       "FROM Iesiri_Antet")
            + where.where(),
        where.params);
    ClosingHeader header;
    // A missing delivery also shows closed as false, so found must be tested before the other
    // fields are relied on.
    if (rows.rowCount() == 0)
        return header;
    header.found = true;
    header.closed = procedureFlag(rows.value(0, 0));
    header.customsOperation = procedureFlag(rows.value(0, 1));
    header.transfer = procedureFlag(rows.value(0, 2));
    header.destinationWarehouse = rows.value(0, 3);
    header.destinationGoodsKind = rows.value(0, 4);
    return header;
}

bool productsWithoutNeedExist(const db::Database& firm, const db::DeliveryKey& key)
{
    return !productsWithoutNeed(firm, key).isEmpty();
}

void transferToOtherRegime(const db::Database& firm, const db::DeliveryKey& key, const QString& warehouse,
                           const QString& goodsKind, const QString& customsOffice)
{
    // Opened before the call because the overload starts no transaction itself; if it throws, the
    // commit is never reached.
    db::TransactionGuard transaction(firm);
    transferToOtherRegime(
        firm, key, RegimeTransfer{warehouse, goodsKind, transferCustomsOffice(customsOffice), QStringLiteral("CMR")});
    transaction.commit();
}

QString transferCustomsOffice(const QString& setting)
{
    return setting.isEmpty() ? QStringLiteral("873") : setting;
}

QString closingSecondsText(double seconds, const QLocale& locale)
{
    const std::optional<Decimal> value = Decimal::fromDouble(seconds);
    QString text = value ? value->toString(6, Decimal::Rounding::HalfAwayFromZero) : QStringLiteral("0.000000");
    // Six decimals are always present, so the loop stops at the point at the latest: 12.000000
    // becomes "12.", and 0.000000 becomes "0." and then ".".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    // Comes last because the steps above look for a point, whatever the locale uses.
    return text.replace(u'.', locale.decimalPoint());
}

} // namespace tarvix::deliveries
