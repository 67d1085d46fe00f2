#include "DeliveryProcedures.h"

#include "ConsumptionProcedures.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/ResultSet.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QDateTime>

namespace tarvix::deliveries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::DeliveryKey;
using db::ResultSet;

namespace {

const QString kLabourPrice = QStringLiteral("Return_Manopera");

// A date parameter: a date, or its text in ISO form; nullopt when missing, DbError for a text
// that is no date. The callers parse what the user typed and pass a date.
std::optional<QDate> labourDateParameter(const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        throw DbError(QStringLiteral("%1: \"%2\" nu este o data.").arg(kLabourPrice, text));
    return date;
}

ResultSet labourPriceProcedure(const Database& firm, QVariantList& params)
{
    const QString article = DbValue::isNull(params.value(0)) ? QString() : params.value(0).toString();
    const QString recipient = DbValue::isNull(params.value(2)) ? QString() : params.value(2).toString();
    const auto date = labourDateParameter(params.value(1));
    std::optional<Decimal> price;
    if (date && !article.isEmpty())
        price = labourPrice(firm, article, *date, recipient);
    params[3] = price ? price->toVariant() : QVariant();
    return {};
}

bool existsUnder(const Database& firm, const QString& from, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from + where.where(), where.params).toInt() > 0;
}

} // namespace

void registerDeliveryProcedures(db::ProcedureRegistry& registry)
{
    registry.add(kLabourPrice, 4, labourPriceProcedure);
    registerConsumptionProcedures(registry);
}

// Rule: the price of the period that holds the date (Data_Inceput to Data_Sfarsit, both
// included); a price for this recipient wins over one for every recipient (no beneficiary);
// among periods of the same kind the one that began last. No such period: no price.
std::optional<Decimal> labourPrice(const Database& firm, const QString& article, const QDate& date,
                                   const QString& recipient)
{
    const ResultSet rows =
        firm.query(QStringLiteral("SELECT Pret_Unitar FROM PF_Manopera WHERE Cod_MA_PF = ? AND Data_Inceput <= ? "
                                  "AND Data_Sfarsit >= ? AND (Cod_Beneficiar IS NULL OR Cod_Beneficiar = ?) "
                                  "ORDER BY CASE WHEN Cod_Beneficiar IS NULL THEN 1 ELSE 0 END, Data_Inceput DESC"),
                   {article, date, date, recipient});
    if (rows.isEmpty() || DbValue::isNull(rows.value(0, 0)))
        return std::nullopt;
    return Decimal::fromVariant(rows.value(0, 0));
}

bool deliveryConsumed(const Database& firm, const DeliveryKey& key)
{
    return existsUnder(firm, QStringLiteral("Iesiri_Consumate"), key);
}

bool deliveryValidated(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet") + where.where()
                           + QStringLiteral(" AND Validat IS NOT NULL AND Validat <> 0"),
                       where.params)
               .toInt()
        > 0;
}

bool deliverySaved(const Database& firm, const DeliveryKey& key)
{
    return existsUnder(firm, QStringLiteral("Iesiri_Antet"), key);
}

} // namespace tarvix::deliveries
