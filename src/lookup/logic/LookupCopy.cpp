#include "LookupCopy.h"

#include "core/ValueHelpers.h"
#include "reference/logic/TariffRates.h"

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

void writeRate(LookupTarget& target, int column, const QVariant& value)
{
    if (column >= 0)
        target.setValue(column, value);
}

// A rate as its cell holds it: a zero as the integer 0, none as Null.
QVariant rateCell(const std::optional<Decimal>& rate)
{
    if (!rate)
        return QVariant();
    return rate->isZero() ? QVariant(0) : rate->toVariant();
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

void LookupCopy::tariff(const LookupRequest& request, const TariffRow& row)
{
    LookupTarget& target = targetOf(request);
    target.setValue(request.pairs.value(0, LookupPair{}).targetColumn, row.code);
    if (request.ignoreOrigin)
        return;
    const QVariant preference = target.value(request.originColumn);
    if (isMissing(preference))
        return;
    const TariffLineRates rates = tariffLineRates(row, preference.toString());
    const TariffRateColumns& columns = request.rateColumns;
    writeRate(target, columns.duty, rateCell(rates.duty));
    writeRate(target, columns.commission, rateCell(rates.commission));
    writeRate(target, columns.vat, rateCell(rates.vat));
    writeRate(target, columns.excise, rateCell(rates.excise));
    writeRate(target, columns.additionalCode, rates.additionalCode);
}

LookupRow LookupCopy::tariffFound(const TariffRow& row)
{
    return {{QStringLiteral("HS11_COD"), QStringLiteral("DESCRIERE")}, {row.code, row.description}};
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
