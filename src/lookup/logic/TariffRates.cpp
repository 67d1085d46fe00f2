#include "TariffRates.h"

#include "core/Decimal.h"
#include "core/ValueHelpers.h"
#include "database/DbValue.h"

#include <stdexcept>

namespace tarvix::lookup {

namespace {

const QString kConventional = QStringLiteral("100");
const QString kExempt = QStringLiteral("EX");

QString trimmedText(const QVariant& value)
{
    return db::DbValue::isNull(value) ? QString() : value.toString().trimmed();
}

void write(LookupTarget& target, int column, const QVariant& value)
{
    if (column >= 0)
        target.setValue(column, value);
}

// The duty a rate column gives: exempt is 0, a rate its number; Null when it gives none.
QVariant duty(const QVariant& rate)
{
    const QString text = trimmedText(rate);
    if (text == kExempt)
        return QVariant(0);
    return TariffRates::number(rate);
}

} // namespace

QVariant TariffRates::number(const QVariant& rate)
{
    const QString text = trimmedText(rate);
    if (text.isEmpty())
        return QVariant();
    const auto value = Decimal::fromString(text);
    if (!value)
        throw std::invalid_argument("the tariff's rate \"" + text.toStdString() + "\" is no number");
    return value->isZero() ? QVariant(0) : value->toVariant();
}

void TariffRates::apply(const QString& preference, const LookupRow& row, const TariffRateColumns& columns,
                        LookupTarget& target)
{
    const QVariant chosen = row.named(preference == QLatin1String("RO") ? kConventional : preference);
    write(target, columns.duty, trimmedText(chosen).isEmpty() ? duty(row.named(kConventional)) : duty(chosen));

    const bool commissionDue =
        preference == kConventional || preference == QLatin1String("RO") || preference == QLatin1String("00");
    write(target, columns.commission, commissionDue ? number(row.named(QStringLiteral("Comision"))) : QVariant(0));
    write(target, columns.vat, number(row.named(QStringLiteral("TVA"))));
    const QVariant excise = row.named(QStringLiteral("ACCIZE"));
    write(target, columns.excise, isMissing(excise) ? QVariant(0) : number(excise));
    write(target, columns.additionalCode, row.named(QStringLiteral("Aditional_ASY")));
}

} // namespace tarvix::lookup
