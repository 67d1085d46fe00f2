#include "DischargeValues.h"

#include "database/DbValue.h"

namespace tarvix::discharge {

Decimal exactSum(const QVariant& value, int decimals)
{
    if (db::DbValue::isNull(value))
        return {};
    return Decimal::fromVariant(value).value_or(Decimal()).round(decimals, Decimal::Rounding::HalfEven);
}

bool flagOf(const QVariant& value)
{
    return !db::DbValue::isNull(value) && value.toInt() != 0;
}

QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace tarvix::discharge
