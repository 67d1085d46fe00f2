#include "SettingsConversion.h"
#include "core/ValueHelpers.h"

#include <QLocale>
#include <cmath>

namespace tarvix::settings {

QString SettingsConversion::valueAsText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QString SettingsConversion::toText(const QVariant& value)
{
    return valueAsText(value);
}

double SettingsConversion::roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<double> SettingsConversion::parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<double> SettingsConversion::numberOf(const QVariant& value)
{
    if (tarvix::isNumber(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return parseNumber(value.toString());
    return std::nullopt;
}

std::optional<qint64> SettingsConversion::toWholeNumber(const QVariant& value, qint64 min, qint64 max)
{
    if (!value.isValid())
        return qint64(0);
    const std::optional<double> d = numberOf(value);
    if (!d)
        return std::nullopt;
    const double r = roundHalfEven(*d);
    if (r < double(min) || r > double(max))
        return std::nullopt;
    return static_cast<qint64>(r);
}

std::optional<bool> SettingsConversion::toFlag(const QVariant& value)
{
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    const std::optional<double> d = numberOf(value);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

} // namespace tarvix::settings
