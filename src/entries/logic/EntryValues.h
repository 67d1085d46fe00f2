#pragma once

#include "core/DecimalFwd.h"

#include <QList>
#include <optional>

namespace tarvix::entries {

// The money and weight rules of an import entry's lines. Each takes and gives Decimal; amounts
// are rounded half away from zero, the usual practice for amounts. docs/rules.md tells each rule
// with a worked example ("Import entry values and redistribution").

// Net weights are kept to the gram.
inline constexpr int kNetWeightDecimals = 3;

// Currency value of a line = quantity (in the unit it was entered in) x unit price in currency,
// rounded to the currency decimals.
Decimal lineCurrencyValue(const Decimal& quantity, const Decimal& unitPrice, int currencyDecimals);

// Lei value of a line = currency value x exchange rate, rounded to the lei decimals.
Decimal lineLeiValue(const Decimal& currencyValue, const Decimal& rate, int leiDecimals);

// A total shared over lines in proportion to their weights: each share is total x weight / sum of
// the weights, rounded to `decimals`; what rounding leaves over (total minus the sum of the
// rounded shares) goes to the line with the largest weight, the first of them on a tie, so the
// shares always add up to the total exactly and the correction is smallest against its line.
// nullopt when there is no line, a weight is negative or every weight is 0: there is then no
// proportion to share by.
std::optional<QList<Decimal>> shareByWeight(const Decimal& total, const QList<Decimal>& weights, int decimals);

// An added amount (transport, insurance) in lei: amount x its exchange rate, rounded to the lei
// decimals; spread over the lines by their currency value with shareByWeight.
Decimal addedAmountInLei(const Decimal& amount, const Decimal& rate, int leiDecimals);

} // namespace tarvix::entries
