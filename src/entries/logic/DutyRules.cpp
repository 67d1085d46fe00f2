/*
 * Works out tax payment, percentages, amounts, rounding differences and article numbers from the
 * arguments alone, with no database access and no state kept between calls. The small arithmetic
 * functions are the building blocks; articleDifferences chains roundingDifference and
 * differencePlacement over the lines and tax rows of one article. Its order matters: value first,
 * then duty and commission, then VAT, because each stage reads figures the earlier one adjusted.
 * The differences are only returned, so the caller's lines and rows stay as they were.
 */
#include "DutyRules.h"

#include "database/DbValue.h"

#include <QHash>
#include <functional>
#include <limits>

namespace tarvix::entries {

namespace {

// Ties move away from zero on both sides: at 2 decimals 0.125 gives 0.13 and -0.125 gives -0.13.
constexpr auto kHalfUp = Decimal::Rounding::HalfAwayFromZero;

QString folded(const QString& text)
{
    return text.trimmed().toCaseFolded();
}

// A blank additional code is "000", the code of lines without one.
QString additionalCodeKey(const QString& code)
{
    const QString key = folded(code);
    return key.isEmpty() ? QStringLiteral("000") : key;
}

} // namespace

// The case is kept, and a code shorter than two characters comes back whole.
QString taxKindOf(const QString& taxCode)
{
    return taxCode.trimmed().left(2);
}

// An additional code's rule decides `applies` ahead of the kind's; with neither, the default of
// TaxPayment stands. The mode is chosen separately, as the first candidate that is neither null
// nor blank, so a rule without a mode still falls through to the kind's.
TaxPayment taxPayment(const TaxPaymentSources& sources)
{
    TaxPayment payment;
    QVariantList modes;
    if (sources.additionalApplies) {
        payment.applies = *sources.additionalApplies;
        modes << (sources.suspensive ? sources.additionalSuspended : sources.additionalDefinite).value_or(QVariant());
    } else if (sources.kind) {
        payment.applies = sources.kind->applies;
    }
    if (sources.kind)
        modes << sources.kind->mode;
    modes << sources.kindDutyMode << kDefaultPaymentMode;
    for (const QVariant& mode : modes)
        if (!db::DbValue::isNull(mode) && !mode.toString().trimmed().isEmpty()) {
            payment.mode = mode.toString().trimmed();
            break;
        }
    return payment;
}

// `applies` is the share of the rate that is charged, in percent: a rate of 10 with 50 applying
// gives 5.
Decimal effectivePercent(const Decimal& rate, const Decimal& applies)
{
    return applies == 100 ? rate : rate * applies / Decimal(100);
}

Decimal taxAmount(const Decimal& base, const Decimal& percent, int decimals)
{
    return (base * percent / Decimal(100)).round(decimals, kHalfUp);
}

// The typed figure is an amount, not a rate: 200 with 50 applying gives 100. Missing, zero and
// negative figures give nullopt rather than a zero excise.
std::optional<Decimal> typedExcise(const std::optional<Decimal>& typed, const Decimal& applies, int decimals)
{
    if (!typed || typed->sign() <= 0)
        return std::nullopt;
    return (*typed * applies / Decimal(100)).round(decimals, kHalfUp);
}

Decimal vatBase(const Decimal& value, const Decimal& duty, const Decimal& commission, const Decimal& other)
{
    return value + duty + commission + other;
}

// Negative when the term precedes the declaration, 0 on the same day. A distance outside the
// 16-bit range gives nullopt, since the cast would otherwise change the number.
std::optional<qint16> termInDays(const QDate& declarationDate, const QDate& term)
{
    if (!declarationDate.isValid() || !term.isValid())
        return std::nullopt;
    const qint64 days = declarationDate.daysTo(term);
    if (days < std::numeric_limits<qint16>::min() || days > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(days);
}

// Positive when the rounded parts add up to too much, so the correction is always to subtract it.
// The exact parts are rounded only after summing.
Decimal roundingDifference(const QList<Decimal>& roundedParts, const QList<Decimal>& exactParts, int decimals)
{
    Decimal rounded;
    for (const Decimal& part : roundedParts)
        rounded += part;
    Decimal exact;
    for (const Decimal& part : exactParts)
        exact += part;
    return rounded - exact.round(decimals, kHalfUp);
}

// Picks the first amount that stays at or above zero once the difference is subtracted. A missing
// amount can't carry it; -1 means there is nothing to place or nowhere to place it.
int differencePlacement(const QList<std::optional<Decimal>>& amounts, const Decimal& difference)
{
    if (difference.isZero())
        return -1;
    for (int i = 0; i < amounts.size(); ++i)
        if (amounts.at(i) && *amounts.at(i) >= difference)
            return i;
    return -1;
}

ArticleDifferences articleDifferences(const QList<ArticleLineFigures>& lines, const QList<ArticleTaxRow>& rows,
                                      int leiDecimals, int taxDecimals)
{
    ArticleDifferences differences;
    // Value: placed on a line, which changes the bases of that line's taxes.
    QList<std::optional<Decimal>> values;
    QList<Decimal> roundedValues, exactValues;
    for (const ArticleLineFigures& line : lines) {
        values << line.value;
        // A line without an exact value enters neither sum, yet its value can still take the
        // difference.
        if (line.exactValue) {
            exactValues << *line.exactValue;
            roundedValues << line.exactValue->round(leiDecimals, kHalfUp);
        }
    }
    // With 2 decimals, exact values 10.004 and 20.004 round to a sum of 30.00 against 30.01, so
    // the difference is -0.01 and a first line of 10.00 becomes 10.01.
    differences.value = roundingDifference(roundedValues, exactValues, leiDecimals);
    if (const int at = differencePlacement(values, differences.value); at >= 0)
        values[at] = *values.at(at) - differences.value;
    // QList::value yields an empty optional for an index outside the list, so a row with line -1
    // works on a base of zero.
    auto valueOf = [&](int line) { return values.value(line).value_or(Decimal()).round(leiDecimals, kHalfUp); };

    // Each tax on the bases as they now stand; its own difference placed on its rows.
    QList<std::optional<Decimal>> amounts;
    for (const ArticleTaxRow& row : rows)
        amounts << row.amount;
    // Adjusts `amounts` as well as returning the difference, which is how the VAT bases come to
    // see corrected duty and commission.
    auto taxDifference = [&](const QString& kind, const std::function<Decimal(int line)>& baseOf) {
        QList<int> at;
        QList<std::optional<Decimal>> kindAmounts;
        QList<Decimal> rounded, exact;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).kind != kind)
                continue;
            // Maps a position among this kind's rows back to the full list: with kind rows at 0
            // and 2, placement 1 adjusts amounts[2].
            at << i;
            kindAmounts << amounts.at(i);
            rounded << amounts.at(i).value_or(Decimal());
            exact << baseOf(rows.at(i).line) * rows.at(i).percent / Decimal(100);
        }
        const Decimal difference = roundingDifference(rounded, exact, taxDecimals);
        if (const int placed = differencePlacement(kindAmounts, difference); placed >= 0)
            amounts[at.at(placed)] = *kindAmounts.at(placed) - difference;
        return difference;
    };
    differences.duty = taxDifference(kDutyTax, valueOf);
    differences.commission = taxDifference(kCommissionTax, valueOf);
    // The VAT bases: each line's value plus its duty, commission and other taxes as they now stand.
    QList<Decimal> duty(lines.size()), commission(lines.size()), other(lines.size());
    for (int i = 0; i < rows.size(); ++i) {
        const int line = rows.at(i).line;
        // Writing through operator[] needs a valid index, unlike the reads through value().
        if (line < 0 || line >= lines.size())
            continue;
        const Decimal amount = amounts.at(i).value_or(Decimal());
        if (rows.at(i).kind == kDutyTax)
            duty[line] += amount;
        else if (rows.at(i).kind == kCommissionTax)
            commission[line] += amount;
        else if (rows.at(i).kind != kVatTax)
            other[line] += amount;
    }
    differences.vat = taxDifference(kVatTax, [&](int line) {
        return vatBase(valueOf(line), duty.value(line), commission.value(line), other.value(line));
    });
    return differences;
}

// Numbers run from 1 by first appearance, so line order matters: keys A, B, A give 1, 2, 1.
QList<int> articleNumbers(const QList<ArticleLine>& lines)
{
    QHash<QString, int> numbers;
    QList<int> result;
    result.reserve(lines.size());
    for (const ArticleLine& line : lines) {
        // The separator keeps neighbouring parts apart, so "ab" with "c" differs from "a" with
        // "bc". Any non-zero exemption counts as the same.
        const QString key = QStringList{folded(line.document),
                                        folded(line.tariffCode),
                                        folded(line.origin),
                                        folded(line.preference),
                                        QString::number(line.exemption != 0),
                                        additionalCodeKey(line.additionalCode)}
                                .join(QChar(0x1f));
        auto it = numbers.constFind(key);
        if (it == numbers.constEnd())
            it = numbers.insert(key, int(numbers.size()) + 1);
        result << *it;
    }
    return result;
}

bool declarationNumberGiven(const QVariant& number)
{
    return !db::DbValue::isNull(number) && !number.toString().trimmed().isEmpty();
}

} // namespace tarvix::entries
