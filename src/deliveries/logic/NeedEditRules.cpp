#include "NeedEditRules.h"

#include <stdexcept>

namespace tarvix::deliveries {

namespace {

constexpr auto kNeedHalfEven = Decimal::Rounding::HalfEven;

// E = (100 - R) / R x C, to the full precision.
Decimal impliedWaste(const Decimal& rate, const Decimal& net)
{
    if (rate.sign() <= 0)
        throw std::domain_error("the yield rate must be above 0");
    return (Decimal(100) - rate) / rate * net;
}

} // namespace

std::optional<Decimal> needWasteAfterChange(const Decimal& rate, const Decimal& net, bool wholeUnits,
                                            std::optional<bool> products, std::optional<bool> waste)
{
    if (products != true || !waste)
        return std::nullopt;
    if (!*waste)
        return Decimal(0);
    const Decimal implied = impliedWaste(rate, net);
    if (!wholeUnits)
        return implied.round(6, kNeedHalfEven);
    return ((net + implied).round(0, kNeedHalfEven) - net).round(6, kNeedHalfEven);
}

NeedRow needRowBeforeStore(Decimal rate, Decimal net, Decimal waste, bool wholeUnits, const Decimal& products,
                           std::optional<bool> obtainsProducts, std::optional<bool> obtainsWaste)
{
    NeedRow row;
    if (rate.sign() < 0 || net.sign() < 0 || waste.sign() < 0) {
        row.refusal = QStringLiteral("Rata si cantitatile nu pot fi negative");
        return row;
    }
    if (products.sign() <= 0) {
        row.refusal = QStringLiteral("Cantitatea produsului este 0: necesarul pe unitate nu se poate calcula");
        return row;
    }
    if (obtainsProducts != false && (rate.isZero() || rate > Decimal(100))) {
        row.refusal = QStringLiteral("Rata trebuie sa fie mai mare decat 0 si cel mult 100");
        return row;
    }
    if (obtainsProducts == false) {
        rate = 100;
        waste = 0;
        wholeUnits = false;
    } else if (obtainsWaste) {
        if (!*obtainsWaste) {
            waste = 0;
            if (wholeUnits)
                net = net.round(0, kNeedHalfEven);
        } else if (!wholeUnits) {
            row.rateQuestion = waste.round(6, kNeedHalfEven) != impliedWaste(rate, net).round(6, kNeedHalfEven);
        } else {
            waste = ((net + waste).round(0, kNeedHalfEven) - net).round(6, kNeedHalfEven);
            if (net.isZero()) {
                row.refusal = QStringLiteral("Cantitatea inglobata este 0: rata nu se poate verifica");
                return row;
            }
            const Decimal deviation = (rate - (Decimal(100) - waste * rate / net)).abs().round(1, kNeedHalfEven);
            row.rateQuestion = deviation > Decimal::fromString(u"0.5").value();
        }
    }
    row.rate = rate;
    row.net = net;
    row.waste = waste;
    row.wholeUnits = wholeUnits;
    row.perUnit = net / products;
    return row;
}

} // namespace tarvix::deliveries
