#pragma once

#include "core/Decimal.h"

#include <optional>

namespace tarvix {

// The decimals every quantity column keeps (NUMERIC(19,6)).
inline constexpr int kQuantityDecimals = 6;

// Rule: a quantity in one of an article's units holds `ratio` base units per unit (a missing
// ratio counts as 1). Its base quantity is ratio x quantity, kept to the 6 decimals of the
// quantity columns, rounded half away from zero. An import entry line stores it as Cantitate,
// a delivery line as its Cantitate; every reader takes the stored figure. docs/rules.md
// ("The base quantity of a line").
Decimal baseQuantity(const std::optional<Decimal>& ratio, const Decimal& quantityInUnit);

} // namespace tarvix
