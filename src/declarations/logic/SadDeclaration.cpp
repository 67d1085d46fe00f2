#include "SadDeclaration.h"

namespace tarvix::declarations {

QString tariffNumber(const QString& code)
{
    return code.left(8);
}

QString tariffExtension(const QString& code)
{
    return code.size() > 8 ? code.right(3) : QStringLiteral("000");
}

QString sadPreference(const QString& code)
{
    return code == QLatin1String("00") || code == QLatin1String("100") ? QStringLiteral("100") : code;
}

bool writesSupplementaryQuantity(const QString& unit)
{
    return unit.size() > 1;
}

QString quantityWithUnit(const Decimal& quantity, const QString& unit, const SadSeparators& separators)
{
    return formatSadNumber(quantity, SadNotation::Plain, separators) + QLatin1Char(' ') + unit;
}

QString secondVehicle(const SadHeader& header)
{
    return header.AUTO[1].isEmpty() ? header.AUTO[0] : header.AUTO[1];
}

} // namespace tarvix::declarations
