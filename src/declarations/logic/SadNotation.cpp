/*
 * Turns numbers and dates into the exact texts a declaration file carries. Separators arrive as
 * arguments instead of being read from the machine, so the same input gives the same text
 * everywhere. Amounts are rounded before they are formatted, and missing dates become empty texts.
 */
#include "SadNotation.h"
#include "core/Decimal.h"

namespace tarvix::declarations {

namespace {

QString withSeparator(QString text, QChar separator)
{
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace

QString formatSadNumber(const Decimal& value, SadNotation notation, const SadSeparators& separators)
{
    using R = Decimal::Rounding;
    const int decimals = notation == SadNotation::Whole || notation == SadNotation::PlainInteger ? 0 : 2;
    Decimal rounded = value.round(decimals, R::HalfAwayFromZero);
    // Removes the sign of a rounded zero: -0.004 at 2 decimals would otherwise risk being written
    // as "-0.00".
    if (rounded.isZero())
        rounded = rounded.abs();
    switch (notation) {
    case SadNotation::DotAmount:
        return rounded.toString(2);
    case SadNotation::SystemAmount:
        return withSeparator(rounded.toString(2), separators.decimal);
    case SadNotation::Whole:
    case SadNotation::PlainInteger:
        return rounded.toString(0);
    case SadNotation::Plain:
        return withSeparator(rounded.toShortString(), separators.decimal);
    case SadNotation::PlainDot:
        return rounded.toShortString();
    // Leaves the switch to return the original value, not the rounded one: 1244.495 stays
    // "1244.495" here, where PlainDot gives "1244.5".
    case SadNotation::Text:
        break;
    }
    return value.toShortString();
}

QString sadDocumentDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString sadArticleDate(const QDate& date, const SadSeparators& separators)
{
    if (!date.isValid())
        return {};
    // The date is joined from pieces so that the separator is not read as part of a format
    // pattern.
    const QString sep(separators.date);
    return date.toString(QStringLiteral("dd")) + sep + date.toString(QStringLiteral("MM")) + sep
           + date.toString(QStringLiteral("yyyy"));
}

QString sadTermDays(const QDate& declarationDate, const QDate& term)
{
    if (!declarationDate.isValid() || !term.isValid())
        return {};
    // From 05/03/2011 to 04/04/2011 gives "30"; the same day twice gives "0", not an empty text.
    return QString::number(declarationDate.daysTo(term));
}

} // namespace tarvix::declarations
