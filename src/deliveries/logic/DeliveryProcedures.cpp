#include "DeliveryProcedures.h"

#include "ConsumptionProcedures.h"

#include "database/DbValue.h"
#include "database/ResultSet.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "core/Decimal.h"

namespace tarvix::deliveries {

using db::Database;
using db::DbValue;
using db::DeliveryKey;
using db::ResultSet;

namespace {

const QString kLabourPrice = QStringLiteral("Return_Manopera");

// Article, date, recipient, out: the price. A missing date or article has no price.
ResultSet labourPriceProcedure(const Database& firm, db::ProcedureParameters& params)
{
    const QString article = params.text(0);
    const QString recipient = params.text(2);
    const auto date = params.optionalDate(1, u"data");
    std::optional<Decimal> price;
    if (date && !article.isEmpty())
        price = labourPrice(firm, article, *date, recipient);
    params.set(3, price ? price->toVariant() : QVariant());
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
