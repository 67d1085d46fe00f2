/*
 * Small stateless rules that turn declaration values into the texts of the file's fields. They
 * only shape strings; writing them and reporting unencodable characters is left to the body
 * builder.
 */
#include "SadDeclaration.h"

namespace tarvix::declarations {

QString tariffNumber(const QString& code)
{
    return code.left(8);
}

QString tariffExtension(const QString& code)
{
    // An 11-character code splits without overlap: 12345678901 gives 12345678 and 901.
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

SadMarksFields sadMarksFields(SadMarks marks, const std::optional<qint64>& colete, const QString& quantityWithUnit,
                              bool firstArticle, const QString& total, const QString& kind)
{
    // The total and kind are declaration-wide, so they appear once, while the text with the total
    // repeats in every article.
    if (marks == SadMarks::DinColete)
        return {QStringLiteral("DIN %1 COLETE").arg(total), firstArticle ? total : QString(),
                firstArticle ? total : QString(), firstArticle ? kind : QString()};
    const bool packages = colete && *colete != 0;
    const QString count = packages ? QString::number(*colete) : QString();
    // With 0 packages and "12.5 KG", the second option gives "12.5 KG" and three empty fields;
    // with 7 packages it gives "7", "7", "7" and the kind.
    const QString first = marks == SadMarks::ColeteSauCantitate ? (packages ? count : quantityWithUnit)
                          : marks == SadMarks::CantitateUm      ? quantityWithUnit
                                                                : QStringLiteral("FARA MARCI");
    return {first, marks == SadMarks::FaraMarci ? QString() : count, count, packages ? kind : QString()};
}

QString secondVehicle(const SadHeader& header)
{
    return header.AUTO[1].isEmpty() ? header.AUTO[0] : header.AUTO[1];
}

} // namespace tarvix::declarations
