/*
 * Completes the cells of an entry line and works out its unit values, products and stock. The
 * functions keep no state: the two line steps change the cells they are given, the others return
 * their result. settleLineCodes reads the cells through number and divides through perUnit, so a
 * blank cell or a zero quantity yields no value instead of an error.
 */
#include "EntryLineRules.h"

#include "EntryColumns.h"

#include "core/BaseQuantity.h"

namespace tarvix::entries {

using L = EntryLine::Column;

bool EntryLineRules::missing(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const QString text = value.toString();
    // Only a text can be blank here, so a numeric 0 is a value. The comparison is exact: two
    // blanks do not count as missing.
    return value.typeId() == QMetaType::QString && (text.isEmpty() || text == QStringLiteral(" "));
}

void EntryLineRules::fillLineDefaults(LineCells& line, const QString& origin)
{
    if (missing(line[L::ArtDv]))
        line[L::ArtDv] = line[L::DocumentPozitia];
    // A domestic origin overwrites what the cells held, typed rates included, while the defaults
    // below only fill gaps.
    if (origin.trimmed().toUpper() == QStringLiteral("RO")) {
        for (int column : {int(L::ProcTaxe), int(L::ProcComision), int(L::ProcAltele), int(L::ValoareAccize)})
            line[column] = 0;
        line[L::TaraOrigine] = QStringLiteral("RO");
    }
    if (missing(line[L::CodVamal]))
        line[L::CodVamal] = QStringLiteral("01011010000");
    if (missing(line[L::TaraOrigine]))
        line[L::TaraOrigine] = QStringLiteral("RO");
}

void EntryLineRules::settleLineCodes(LineCells& line, const QString& exemptionCode)
{
    const auto quantity = number(line[L::CantitateSupl]);
    // An empty result skips the assignment, so the unit value already in the cell survives.
    if (const auto net = perUnit(number(line[L::Net]), quantity))
        line[L::NetUnitar] = net->toVariant();
    if (const auto price = perUnit(number(line[L::ValoareValuta]), quantity))
        line[L::PretUnitarValuta] = price->toVariant();
    // This must come before the exemption step, which recognises a line without an additional code
    // by "000" alone.
    if (line[L::AsyAditional].toString() == QStringLiteral("0"))
        line[L::AsyAditional] = QStringLiteral("000");
    if (missing(line[L::Scutire]))
        line[L::Scutire] = 0;
    // Flags count as set when non-zero, whatever number stands for true.
    const auto exempted = number(line[L::Scutire]);
    // A flag of -1 counts as set just as 1 does.
    if (!exempted || exempted->isZero()) {
        line[L::ScutireNumar] = QVariant();
        line[L::ScutireData] = QVariant();
    } else if (line[L::AsyAditional].toString() == QStringLiteral("000")) {
        line[L::AsyAditional] = exemptionCode.trimmed().isEmpty() ? QStringLiteral("074") : exemptionCode;
    }
}

std::optional<Decimal> EntryLineRules::number(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return std::nullopt;
    return Decimal::fromVariant(value);
}

EntryLineRules::Products EntryLineRules::quantityProducts(const std::optional<Decimal>& netPerUnit,
                                                          const std::optional<Decimal>& pricePerUnit,
                                                          const Decimal& quantity)
{
    // Net = Net_Unitar × quantity; Valoare_Valuta = PretUnitar_Valuta × quantity.
    return {netPerUnit.value_or(Decimal()) * quantity, pricePerUnit.value_or(Decimal()) * quantity};
}

std::optional<Decimal> EntryLineRules::perUnit(const std::optional<Decimal>& total,
                                               const std::optional<Decimal>& quantity)
{
    // Unit value = total / quantity, 6 decimals, half to even; none for a quantity of 0.
    if (!total || !quantity || quantity->isZero())
        return std::nullopt;
    // A tie goes to the even last digit: 1 / 2000000 = 0.0000005 becomes 0.000000, and 3 / 2000000
    // = 0.0000015 becomes 0.000002.
    return total->divide(*quantity, 6, Decimal::Rounding::HalfEven);
}

EntryLineRules::Stock EntryLineRules::stockOnSave(const std::optional<Decimal>& ratio, const Decimal& quantity,
                                                  const std::optional<Decimal>& storedQuantity,
                                                  const std::optional<Decimal>& storedRemaining)
{
    // Cantitate = Raport × quantity (baseQuantity); remaining = Cantitate while nothing was consumed, else
    // remaining + (new Cantitate − old Cantitate), never below zero.
    Stock stock;
    stock.quantity = baseQuantity(ratio, quantity);
    // Both stored figures must be present for a line to count as consumed, which is also what
    // makes it valid to dereference them further down.
    stock.consumed = storedRemaining && storedQuantity && *storedQuantity != *storedRemaining;
    if (!stock.consumed) {
        stock.remaining = stock.quantity;
        return stock;
    }
    // With 100 stored and 40 remaining, 60 are consumed: a new quantity of 90 leaves 40 + (90 -
    // 100) = 30, while 50 gives -10 and is refused.
    stock.remaining = *storedRemaining + (stock.quantity - *storedQuantity);
    // The negative remainder is returned as it is, so the caller has to look at refused before
    // storing the figures.
    stock.refused = stock.remaining.sign() < 0;
    return stock;
}

} // namespace tarvix::entries
