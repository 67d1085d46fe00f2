/*
 * Recalculates a delivery line after one of its cells was edited. The caller reads the cells into
 * a DeliveryLineValues, keeps a copy as the state before, lets followLineEdit change the values
 * and passes the copy to writeChanges, which touches just the cells that differ. The arithmetic
 * sits in free functions without state. An edit makes a single pass: a value computed here does
 * not trigger the rule of its own column, so price and value cannot chase each other.
 */
#include "DeliveryLineRules.h"

#include "DeliveryColumns.h"

#include "core/BaseQuantity.h"
#include "core/ValueHelpers.h"

namespace tarvix::deliveries {

namespace {

// Ties move away from zero on both sides: 0.0000005 becomes 0.000001 and -0.0000005 becomes
// -0.000001.
Decimal kept(const Decimal& value)
{
    return value.round(kDeliveryLineDecimals, Decimal::Rounding::HalfAwayFromZero);
}

std::optional<Decimal> numberIn(const QVariant& cell)
{
    // Missing must stay distinct from 0: a missing ratio counts as 1, whereas a stored ratio of 0
    // leaves no base to divide by.
    if (isMissing(cell))
        return std::nullopt;
    return Decimal::fromVariant(cell);
}

// A number that became missing counts as a change and empties the cell; an equal one leaves the
// cell's own variant as it was. The column must be within the row.
void put(QVector<QVariant>& cells, int column, const std::optional<Decimal>& now, const std::optional<Decimal>& was)
{
    if (now != was)
        cells[column] = now ? now->toVariant() : QVariant();
}

} // namespace

// The base quantity of a delivery line (core/BaseQuantity.h); a missing quantity counts as 0.
Decimal deliveryBaseQuantity(const std::optional<Decimal>& ratio, const std::optional<Decimal>& quantityInUnit)
{
    return baseQuantity(ratio, quantityInUnit.value_or(Decimal()));
}

// Rule: the line's value is its price per base unit times its base quantity.
Decimal deliveryLineValue(const std::optional<Decimal>& unitPrice, const std::optional<Decimal>& baseQuantity)
{
    return kept(unitPrice.value_or(Decimal()) * baseQuantity.value_or(Decimal()));
}

// Rule: a typed value gives the price per base unit, value / (ratio x quantity); no base
// quantity, no new price.
std::optional<Decimal> deliveryUnitPriceFromValue(const Decimal& value, const std::optional<Decimal>& ratio,
                                                  const std::optional<Decimal>& quantityInUnit)
{
    // Value 10, ratio 2 and quantity 1.5 give base 3 and price 3.333333. Multiplied back that is
    // 9.999999, which is why followLineEdit keeps the typed value instead of recomputing it.
    const Decimal base = ratio.value_or(Decimal(1)) * quantityInUnit.value_or(Decimal());
    if (base.isZero())
        return std::nullopt;
    return value.divide(base, kDeliveryLineDecimals, Decimal::Rounding::HalfAwayFromZero);
}

// Rule: a price already on the line stays; a line without one (or 0) takes the labour price.
Decimal deliveryPriceAfterArticle(const std::optional<Decimal>& currentPrice, const std::optional<Decimal>& labour)
{
    if (currentPrice && !currentPrice->isZero())
        return *currentPrice;
    return labour.value_or(Decimal());
}

DeliveryLineValues DeliveryLineValues::read(const QVector<QVariant>& cells)
{
    using L = DeliveryLine::Column;
    DeliveryLineValues line;
    // QVector::value returns an invalid QVariant past the end, so a short row reads as missing
    // fields.
    line.country = cells.value(L::TaraOrigine);
    line.ratio = numberIn(cells.value(L::Raport));
    line.quantityInUnit = numberIn(cells.value(L::CantitateSupl));
    line.baseQuantity = numberIn(cells.value(L::Cantitate));
    line.unitPrice = numberIn(cells.value(L::PretUnitar));
    line.value = numberIn(cells.value(L::ValoareValuta));
    return line;
}

void DeliveryLineValues::writeChanges(QVector<QVariant>& cells, const DeliveryLineValues& before) const
{
    using L = DeliveryLine::Column;
    // The writes below index directly, so a row shorter than the enum is left untouched as a
    // whole.
    if (cells.size() < L::Count)
        return;
    // A null and an empty QString compare equal, so the extra null test is what carries a change
    // between them into the cell.
    if (country != before.country || country.isNull() != before.country.isNull())
        cells[L::TaraOrigine] = country;
    put(cells, L::Raport, ratio, before.ratio);
    put(cells, L::CantitateSupl, quantityInUnit, before.quantityInUnit);
    put(cells, L::Cantitate, baseQuantity, before.baseQuantity);
    put(cells, L::PretUnitar, unitPrice, before.unitPrice);
    put(cells, L::ValoareValuta, value, before.value);
}

// Rule: each edited column brings what follows from it, through the rules above.
void followLineEdit(DeliveryLineValues& line, int column, const std::optional<Decimal>& labour)
{
    using L = DeliveryLine::Column;
    switch (column) {
    case L::Pozitia:
        if (isMissing(line.country))
            line.country = QStringLiteral("RO");
        break;
    case L::CodMaPf:
        // Leaving here also keeps the line's value, so changing the article of a priced line
        // alters neither amount.
        if (line.unitPrice && !line.unitPrice->isZero())
            break;
        line.unitPrice = deliveryPriceAfterArticle(line.unitPrice, labour);
        // Without a base quantity the value waits; typing the quantity later computes it from the
        // price set here.
        if (line.baseQuantity && !line.baseQuantity->isZero())
            line.value = deliveryLineValue(line.unitPrice, line.baseQuantity);
        break;
    case L::CantitateSupl:
        // The base quantity must be assigned first, as the value is computed from it: ratio 2.5,
        // quantity 4 and price 3 give base 10 and value 30.
        line.baseQuantity = deliveryBaseQuantity(line.ratio, line.quantityInUnit);
        line.value = deliveryLineValue(line.unitPrice, line.baseQuantity);
        break;
    case L::PretUnitar:
        line.value = deliveryLineValue(line.unitPrice, line.baseQuantity);
        break;
    case L::ValoareValuta:
        if (!line.value || !line.baseQuantity || line.baseQuantity->isZero())
            break;
        if (const auto price = deliveryUnitPriceFromValue(*line.value, line.ratio, line.quantityInUnit))
            line.unitPrice = price;
        break;
    default:
        break;
    }
}

} // namespace tarvix::deliveries
