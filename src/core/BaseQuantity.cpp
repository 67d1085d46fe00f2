#include "BaseQuantity.h"

namespace tarvix {

Decimal baseQuantity(const std::optional<Decimal>& ratio, const Decimal& quantityInUnit)
{
    return (ratio.value_or(Decimal(1)) * quantityInUnit).round(kQuantityDecimals, Decimal::Rounding::HalfAwayFromZero);
}

} // namespace tarvix
