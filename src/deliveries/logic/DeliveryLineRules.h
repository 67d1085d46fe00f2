#pragma once

#include "core/Decimal.h"

#include <optional>

namespace tarvix::deliveries {

// The quantities and values of a delivery line (docs/rules.md, "Deliveries: lines, units and
// labour prices"). Missing values are std::nullopt; every result keeps the columns' 6 decimals,
// rounded half away from zero.

// Decimals the line's quantities, prices and values are kept to.
constexpr int kDeliveryLineDecimals = 6;

// Base quantity: Cantitate = Raport x Cantitate_Supl; a missing ratio counts as 1, a missing
// quantity as 0.
Decimal deliveryBaseQuantity(const std::optional<Decimal>& ratio, const std::optional<Decimal>& quantityInUnit);

// Line value: Valoare_Valuta = Pret_unitar x Cantitate; a missing price or quantity counts as 0.
Decimal deliveryLineValue(const std::optional<Decimal>& unitPrice, const std::optional<Decimal>& baseQuantity);

// Unit price from a typed value: Pret_unitar = Valoare_Valuta / (Raport x Cantitate_Supl);
// nothing when the base quantity is 0 or missing (the price stays as it was).
std::optional<Decimal> deliveryUnitPriceFromValue(const Decimal& value, const std::optional<Decimal>& ratio,
                                                  const std::optional<Decimal>& quantityInUnit);

// Labour price on a new article: a line that has a price (not 0) keeps it; otherwise it takes
// the labour price (none counts as 0). Returns the price the line ends with.
Decimal deliveryPriceAfterArticle(const std::optional<Decimal>& currentPrice, const std::optional<Decimal>& labour);

} // namespace tarvix::deliveries
