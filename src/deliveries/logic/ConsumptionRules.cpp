#include "ConsumptionRules.h"

#include <stdexcept>

namespace tarvix::deliveries {

namespace {

constexpr int kQuantityDecimals = 6;
constexpr auto kHalfEven = Decimal::Rounding::HalfEven;

Decimal quantity(const Decimal& value)
{
    return value.round(kQuantityDecimals, kHalfEven);
}

} // namespace

// Rule: t <= r takes Round(t, 6) and ends the need; otherwise the row gives r cut to 6 decimals
// (never more than it holds), or its whole units for a whole-unit material (the fraction stays
// in the row).
Decimal closingTakeQuantity(const Decimal& open, const Decimal& remaining, bool wholeUnits)
{
    if (open <= remaining)
        return quantity(open);
    if (wholeUnits)
        return remaining.round(0, Decimal::Rounding::TowardZero);
    return remaining.round(kQuantityDecimals, Decimal::Rounding::TowardZero);
}

// Rule: net = Round(q x C / (C + W), 6); waste = q - net, so that net + waste = q exactly.
ClosingTake splitClosingTake(const Decimal& take, const Decimal& net, const Decimal& waste)
{
    const Decimal total = net + waste;
    if (total.isZero())
        throw std::domain_error("the need row has no quantity to split by");
    const Decimal netPart = quantity(take * net / total);
    return {take, netPart, take - netPart};
}

// Rule: see the header; G = included / sheetUnits x products, split into net and waste by the
// yield rate, the waste made whole for a whole-unit material, none when the delivery obtains
// no waste.
MaterialNeed sheetMaterialNeed(const Decimal& products, const Decimal& included, const Decimal& sheetUnits,
                               const Decimal& rate, bool grossSheet, bool wholeUnits, bool obtainsWaste)
{
    if (sheetUnits <= Decimal() || rate <= Decimal() || products <= Decimal())
        throw std::domain_error("sheet units, yield rate and product quantity must be above zero");
    const Decimal lineQuantity = included / sheetUnits * products;
    Decimal net;
    Decimal waste;
    if (grossSheet) {
        net = quantity(lineQuantity * rate / 100);
        waste = quantity(lineQuantity) - net;
    } else {
        net = quantity(lineQuantity);
        waste = quantity((Decimal(100) - rate) / rate * net);
    }
    if (!obtainsWaste) {
        waste = Decimal();
        if (wholeUnits)
            net = net.round(0, kHalfEven);
    } else if (wholeUnits) {
        // Rounding the gross quantity may fall below the net one (2.4 + 0 rounds to 2): the
        // gross quantity is then the next whole unit above the net one, never a negative waste.
        Decimal gross = (net + waste).round(0, kHalfEven);
        if (gross < net)
            gross = net.round(0, Decimal::Rounding::TowardZero) + 1;
        waste = gross - net;
    }
    return {net, waste, net / products};
}

// Rule: in the base unit the sheet's quantity stands as it is; in another unit of the material it
// is multiplied by that unit's factor (0.5 T of 1000 KG is 500 KG); without a factor it cannot
// be converted.
std::optional<Decimal> sheetQuantityInBaseUnit(const Decimal& included, bool sheetInBaseUnit,
                                               const std::optional<Decimal>& baseUnitsPerSheetUnit)
{
    if (sheetInBaseUnit)
        return included;
    if (!baseUnitsPerSheetUnit || *baseUnitsPerSheetUnit <= Decimal())
        return std::nullopt;
    return included * *baseUnitsPerSheetUnit;
}

// Rule: of a four-digit procedure code the last two digits are the previous regime; stock whose
// regime begins with them is taken (3151 takes 5100 and 51); 00 takes stock outside any
// suspensive operation; another text is the previous regime itself; none, any stock.
StockRegime stockRegimeOf(const QString& procedure)
{
    const QString code = procedure.trimmed();
    if (code.isEmpty())
        return {};
    const QString previous = code.size() == 4 ? code.right(2) : code;
    if (previous == QLatin1String("00"))
        return {StockRegime::Kind::OutsideSuspensive, {}};
    return {StockRegime::Kind::BeginsWith, previous};
}

QStringList StockRegime::regimesOf(const QStringList& codeList) const
{
    QStringList regimes{prefix};
    for (const QString& code : codeList) {
        const QString c = code.trimmed();
        if (c.startsWith(prefix) && !regimes.contains(c))
            regimes << c;
    }
    return regimes;
}

} // namespace tarvix::deliveries
