#include "EntryLineRules.h"

namespace tarvix::entries {

std::optional<Decimal> EntryLineRules::number(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return std::nullopt;
    return Decimal::fromVariant(value);
}

EntryLineRules::Products EntryLineRules::quantityProducts(const std::optional<Decimal>& netPerUnit,
                                                          const std::optional<Decimal>& pricePerUnit,
                                                          const Decimal& quantity)
{
    // Net = Net_Unitar × quantity; Valoare_Valuta = PretUnitar_Valuta × quantity.
    return {netPerUnit.value_or(Decimal()) * quantity, pricePerUnit.value_or(Decimal()) * quantity};
}

std::optional<Decimal> EntryLineRules::perUnit(const std::optional<Decimal>& total,
                                               const std::optional<Decimal>& quantity)
{
    // Unit value = total / quantity, 6 decimals, half to even; none for a quantity of 0.
    if (!total || !quantity || quantity->isZero())
        return std::nullopt;
    return total->divide(*quantity, 6, Decimal::Rounding::HalfEven);
}

EntryLineRules::Stock EntryLineRules::stockOnSave(const std::optional<Decimal>& ratio, const Decimal& quantity,
                                                  const std::optional<Decimal>& storedQuantity,
                                                  const std::optional<Decimal>& storedRemaining)
{
    // Cantitate = Raport × quantity; remaining = Cantitate while nothing was consumed, else
    // remaining + (new Cantitate − old Cantitate), never below zero.
    Stock stock;
    stock.quantity = ratio.value_or(Decimal(1)) * quantity;
    stock.consumed = storedRemaining && storedQuantity && *storedQuantity != *storedRemaining;
    if (!stock.consumed) {
        stock.remaining = stock.quantity;
        return stock;
    }
    stock.remaining = *storedRemaining + (stock.quantity - *storedQuantity);
    stock.refused = stock.remaining.sign() < 0;
    return stock;
}

} // namespace tarvix::entries
