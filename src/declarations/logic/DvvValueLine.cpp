/*
 * Converts one article's amounts to lei, stopping early when there is no invoice amount.
 */
#include "DvvValueLine.h"

namespace tarvix::declarations {

ValueLineLei recomputeValueLine(const ValueLineAmounts& amounts, int leiDecimals)
{
    ValueLineLei out;
    if (!amounts.invoiceAmount) {
        out.cleared = true;
        return out;
    }
    // Each product is rounded before the sum, so the total matches its parts: 0.5 and 0.5 at 0
    // decimals give 1 + 1 = 2.
    const auto lei = [leiDecimals](const Decimal& amount, const std::optional<Decimal>& rate) {
        return (amount * rate.value_or(Decimal())).round(leiDecimals, Decimal::Rounding::HalfAwayFromZero);
    };
    out.invoiceLei = lei(*amounts.invoiceAmount, amounts.invoiceRate);
    out.transportLei = lei(amounts.transportAmount.value_or(Decimal()), amounts.transportRate);
    out.statistical = (*out.invoiceLei + *out.transportLei).round(leiDecimals, Decimal::Rounding::HalfAwayFromZero);
    return out;
}

} // namespace tarvix::declarations
