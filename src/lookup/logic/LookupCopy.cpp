#include "LookupCopy.h"

#include "TariffRates.h"

#include "core/ValueHelpers.h"

#include <stdexcept>

namespace tarvix::lookup {

namespace {

constexpr int kMaxPairs = 9;
constexpr int kGuardedPair = 7;

LookupTarget& targetOf(const LookupRequest& request)
{
    if (!request.target)
        throw std::invalid_argument("a lookup request needs the row it fills");
    return *request.target;
}

} // namespace

void LookupCopy::pairs(const LookupRequest& request, const LookupRow& row)
{
    if (request.pairs.size() > kMaxPairs)
        return;
    LookupTarget& target = targetOf(request);
    for (int i = 0; i < request.pairs.size(); ++i) {
        const LookupPair& pair = request.pairs.at(i);
        const QVariant value = row.at(pair.sourceField);
        if (i == kGuardedPair)
            target.setValue(pair.targetColumn, NullToDefault(value, target.value(pair.targetColumn)));
        else
            target.setValue(pair.targetColumn, value);
    }
}

void LookupCopy::tariff(const LookupRequest& request, const LookupRow& row)
{
    LookupTarget& target = targetOf(request);
    const LookupPair code = request.pairs.value(0, LookupPair{});
    target.setValue(code.targetColumn, row.at(code.sourceField));
    if (request.ignoreOrigin)
        return;
    const QVariant preference = target.value(request.originColumn);
    if (isMissing(preference))
        return;
    TariffRates::apply(preference.toString(), row, request.rateColumns, target);
}

QString LookupCopy::foundText(const LookupRow& row, int descriptionField, const QString& separator)
{
    return QStringLiteral("VALOARE GASITA: ") + row.text(0) + separator + row.text(descriptionField);
}

QString LookupCopy::notFoundText(const QString& value)
{
    return QStringLiteral("VALOARE NEGASITA : ") + value;
}

QString LookupCopy::notFoundMessage(const QString& value)
{
    return QStringLiteral("NU GASESC : ") + value;
}

} // namespace tarvix::lookup
