#pragma once

#include "core/Decimal.h"

#include <QString>
#include <optional>

namespace tarvix::deliveries {

// The rules of a need row edited by hand in the need editor. R is the yield rate in per cent, C
// the quantity incorporated in the product line, W its waste, Q the product line's quantity, U
// whether the material goes in whole units; P whether the delivery obtains finished products and
// D whether it obtains waste, each of them true, false or without a value. E = (100 - R) / R x C
// is the waste the rate implies. Rounding is half to even; docs/rules.md works the examples.

// The waste after the rate or the incorporated quantity changed, when the delivery obtains
// finished products (P true) and its waste flag has a value: with waste, W = E (6 decimals), or
// for whole units W = round(C + E, 0) - C; without waste W = 0. Nothing otherwise (nullopt).
// R must be above 0 (std::domain_error).
std::optional<Decimal> needWasteAfterChange(const Decimal& rate, const Decimal& net, bool wholeUnits,
                                            std::optional<bool> products, std::optional<bool> waste);

// A need row about to be stored: its values as the rules leave them.
struct NeedRow {
    Decimal rate, net, waste;
    bool wholeUnits = false;
    Decimal perUnit;           // C / Q, not rounded
    bool rateQuestion = false; // the waste disagrees with the rate: the user confirms
    QString refusal;           // the row is not stored, for this reason
};

// A need row before it is stored:
// - without finished products (P false): R 100, W 0, no whole units;
// - otherwise by U and D: whole units with waste: W = round(C + W, 0) - C, and the deviation
//   |R - (100 - W x R / C)| rounded to 1 decimal above 0.5 asks; whole units without waste:
//   W 0 and C rounded to whole units; no whole units without waste: W 0; no whole units with
//   waste: a W that differs from E (both to 6 decimals) asks; D without a value: as typed;
// - then the need per unit C / Q.
// Refused (the reason in `refusal`): a negative rate, quantity or waste, a rate of 0 or above
// 100, a quantity of 0 where the deviation divides by it, a product line of quantity 0.
NeedRow needRowBeforeStore(Decimal rate, Decimal net, Decimal waste, bool wholeUnits, const Decimal& products,
                           std::optional<bool> obtainsProducts, std::optional<bool> obtainsWaste);

} // namespace tarvix::deliveries
