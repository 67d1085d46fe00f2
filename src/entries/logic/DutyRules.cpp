#include "DutyRules.h"

#include "database/DbValue.h"

#include <QHash>
#include <limits>

namespace tarvix::entries {

namespace {

constexpr auto kHalfUp = Decimal::Rounding::HalfAwayFromZero;

QString folded(const QString& text)
{
    return text.trimmed().toCaseFolded();
}

} // namespace

TaxPayment taxPayment(const TaxPaymentSources& sources)
{
    if (sources.additionalApplies) {
        const std::optional<QVariant>& mode =
            sources.suspensive ? sources.additionalSuspended : sources.additionalDefinite;
        return {mode.value_or(QVariant()), *sources.additionalApplies};
    }
    if (sources.kind)
        return *sources.kind;
    return {};
}

Decimal effectivePercent(const Decimal& rate, const Decimal& applies)
{
    return applies == 100 ? rate : rate * applies / Decimal(100);
}

Decimal taxAmount(const Decimal& base, const Decimal& percent, int decimals)
{
    return (base * percent / Decimal(100)).round(decimals, kHalfUp);
}

Decimal vatBase(const Decimal& value, const Decimal& duty, const Decimal& commission, const Decimal& other)
{
    return value + duty + commission + other;
}

std::optional<qint16> termInDays(const QDate& declarationDate, const QDate& term)
{
    if (!declarationDate.isValid() || !term.isValid())
        return std::nullopt;
    const qint64 days = declarationDate.daysTo(term);
    if (days < std::numeric_limits<qint16>::min() || days > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(days);
}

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

QList<int> articleNumbers(const QList<ArticleLine>& lines)
{
    QHash<QString, int> numbers;
    QList<int> result;
    result.reserve(lines.size());
    for (const ArticleLine& line : lines) {
        const QString key = QStringList{folded(line.document), folded(line.tariffCode), folded(line.origin),
                                        folded(line.preference), QString::number(line.exemption != 0)}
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
