#pragma once

#include "core/Decimal.h"

#include <optional>

namespace tarvix::declarations {

// The amounts of one article of the value declaration's complementary pages, as its boxes
// hold them (nullopt: the box is blank).
struct ValueLineAmounts {
    std::optional<Decimal> invoiceAmount;
    std::optional<Decimal> invoiceRate;
    std::optional<Decimal> transportAmount;
    std::optional<Decimal> transportRate;
};

// The article's computed values. `cleared` says the invoice amount was blank: both lei values
// are then empty and the statistical value keeps what it was (`statistical` is nullopt).
struct ValueLineLei {
    std::optional<Decimal> invoiceLei;
    std::optional<Decimal> transportLei;
    std::optional<Decimal> statistical;
    bool cleared = false;
};

// RecomputeValueLine. Rule: invoice lei = invoice amount x invoice rate, transport lei =
// transport amount x transport rate, each rounded half away from zero to `leiDecimals`; the
// statistical value (the value in customs) = invoice lei + transport lei, rounded the same way.
// A blank rate, transport amount or transport rate counts as 0; a blank invoice amount clears
// both lei values and leaves the statistical value as it was.
// Example: 1000.50 x 4.2345 and 100 x 4.2345 at 0 decimals give 4237, 423 and 4660; at 2
// decimals 1 x 0.125 gives 0.13 and -1 x 0.125 gives -0.13.
ValueLineLei recomputeValueLine(const ValueLineAmounts& amounts, int leiDecimals);

} // namespace tarvix::declarations
