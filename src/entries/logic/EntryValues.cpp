/*
 * Turns quantities, prices and rates into rounded amounts, and spreads a total over lines so that
 * the shares add back to it. The functions keep no state and use one rounding mode, so a half is
 * treated alike in each result.
 */
#include "EntryValues.h"
#include "core/Decimal.h"

namespace tarvix::entries {

namespace {
constexpr auto kAmountRounding = Decimal::Rounding::HalfAwayFromZero;
}

Decimal lineCurrencyValue(const Decimal& quantity, const Decimal& unitPrice, int currencyDecimals)
{
    return (quantity * unitPrice).round(currencyDecimals, kAmountRounding);
}

Decimal lineLeiValue(const Decimal& currencyValue, const Decimal& rate, int leiDecimals)
{
    return (currencyValue * rate).round(leiDecimals, kAmountRounding);
}

std::optional<QList<Decimal>> shareByWeight(const Decimal& total, const QList<Decimal>& weights, int decimals)
{
    if (weights.isEmpty())
        return std::nullopt;
    Decimal sum;
    qsizetype largest = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (weights.at(i).sign() < 0)
            return std::nullopt;
        sum += weights.at(i);
        if (weights.at(i) > weights.at(largest))
            largest = i;
    }
    // The division below needs a sum other than zero; a weight of 0 beside a positive one is
    // accepted.
    if (sum.isZero())
        return std::nullopt;

    QList<Decimal> shares;
    shares.reserve(weights.size());
    Decimal given;
    for (const Decimal& weight : weights) {
        // The product first, so the one division rounds only once.
        const Decimal share = (total * weight).divide(sum, decimals, kAmountRounding);
        shares.append(share);
        given += share;
    }
    // Sharing 10.00 over weights 1, 1, 1 at two decimals gives 3.33 each, 9.99 together; the
    // remaining 0.01 makes the first share 3.34.
    shares[largest] += total - given;
    return shares;
}

Decimal addedAmountInLei(const Decimal& amount, const Decimal& rate, int leiDecimals)
{
    return (amount * rate).round(leiDecimals, kAmountRounding);
}

} // namespace tarvix::entries
