/*
 * Holds the small value rules of a take-over as functions without state: completing and cutting
 * texts, and working out weights, values and prices. A missing input is passed on as missing
 * unless a rule gives it a meaning of its own.
 */
#include "takeover/logic/TakeOverRules.h"

#include "takeover/logic/ImportModel.h"

#include "database/DbValue.h"
#include "entries/logic/EntryLineRules.h"

namespace tarvix::takeover {

QVariant TakeOverRules::paddedLineTariffCode(const QVariant& code)
{
    if (db::DbValue::isNull(code))
        return code;
    const QString text = code.toString();
    if (text.size() >= 11)
        return code;
    return text + QString(11 - text.size(), QLatin1Char('0'));
}

QVariant TakeOverRules::cutToSize(const QVariant& value, const QString& format, const std::optional<int>& maxLength)
{
    // The format must equal the model's word exactly, letter case included, or the value is not
    // cut.
    if (db::DbValue::isNull(value) || !maxLength || format != QStringView(modelword::Text))
        return value;
    const QString text = value.toString();
    // A value that fits is returned as it came, keeping its type. The lower bound of 0 matters
    // because left() with a negative count returns the whole text.
    return text.size() > *maxLength ? QVariant(text.left(std::max(0, *maxLength))) : value;
}

std::optional<Decimal> TakeOverRules::articleNet(const std::optional<Decimal>& netWeight,
                                                 const std::optional<Decimal>& quantity)
{
    if (!quantity)
        return std::nullopt;
    // A missing weight therefore gives 0 and not an empty result: a quantity of 4 without a weight
    // gives 0.
    return netWeight.value_or(Decimal(0)) * *quantity;
}

std::optional<Decimal> TakeOverRules::articleValue(const std::optional<Decimal>& unitPrice,
                                                   const std::optional<Decimal>& quantity)
{
    if (!unitPrice || !quantity)
        return std::nullopt;
    return *unitPrice * *quantity;
}

std::optional<Decimal> TakeOverRules::packageUnitPrice(const std::optional<Decimal>& value,
                                                      const std::optional<Decimal>& quantity)
{
    // The unit value of a stored entry line, worked the same way.
    return entries::EntryLineRules::perUnit(value, quantity);
}

bool TakeOverRules::packageQuantityAccepted(const std::optional<Decimal>& quantity)
{
    // Rule: a quantity below zero is no quantity of goods taken in or out.
    return !quantity || *quantity >= Decimal(0);
}

} // namespace tarvix::takeover
