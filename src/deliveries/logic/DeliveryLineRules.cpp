#include "DeliveryLineRules.h"

namespace tarvix::deliveries {

namespace {

Decimal kept(const Decimal& value)
{
    return value.round(kDeliveryLineDecimals, Decimal::Rounding::HalfAwayFromZero);
}

} // namespace

// Rule: the base quantity is the typed quantity times the unit's ratio (base units per unit).
Decimal deliveryBaseQuantity(const std::optional<Decimal>& ratio, const std::optional<Decimal>& quantityInUnit)
{
    return kept(ratio.value_or(Decimal(1)) * quantityInUnit.value_or(Decimal()));
}

// Rule: the line's value is its price per base unit times its base quantity.
Decimal deliveryLineValue(const std::optional<Decimal>& unitPrice, const std::optional<Decimal>& baseQuantity)
{
    return kept(unitPrice.value_or(Decimal()) * baseQuantity.value_or(Decimal()));
}

// Rule: a typed value gives the price per base unit, value / (ratio x quantity); no base
// quantity, no new price.
std::optional<Decimal> deliveryUnitPriceFromValue(const Decimal& value, const std::optional<Decimal>& ratio,
                                                  const std::optional<Decimal>& quantityInUnit)
{
    const Decimal base = ratio.value_or(Decimal(1)) * quantityInUnit.value_or(Decimal());
    if (base.isZero())
        return std::nullopt;
    return value.divide(base, kDeliveryLineDecimals, Decimal::Rounding::HalfAwayFromZero);
}

// Rule: a price already on the line stays; a line without one (or 0) takes the labour price.
Decimal deliveryPriceAfterArticle(const std::optional<Decimal>& currentPrice, const std::optional<Decimal>& labour)
{
    if (currentPrice && !currentPrice->isZero())
        return *currentPrice;
    return labour.value_or(Decimal());
}

} // namespace tarvix::deliveries
