/*
 * Turns a value and a display pattern into text in a locale's notation. DisplayFormat::format
 * sends a value without a pattern to plainText, then tries the date route before the number route,
 * as an unquoted letter usually marks a date. On the number route the pattern is cut into
 * sections, one is picked by the value's sign, parsed into a NumberSection and filled with rounded
 * digits. On the date route the pattern is rewritten as a Qt format string and handed to the
 * locale. The functions keep no state between calls.
 */
#include "DisplayFormat.h"
#include "core/ValueHelpers.h"

#include "core/Decimal.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace tarvix {

namespace {

bool isPlace(QChar c)
{
    return c == u'0' || c == u'#';
}

// One section of a number pattern: literal text around the digit places.
struct NumberSection {
    QString prefix;
    QString suffix;
    // Number of "0" places before the point: the least width of the whole part.
    int intZeros = 0;
    bool grouping = false;
    bool hasPoint = false;
    // Position of the last "0" after the point, while fracMax counts all places there: "0.0#"
    // gives 1 and 2, "0.#0" gives 2 and 2.
    int fracMin = 0;
    int fracMax = 0;
    bool percent = false;
};

// Splits at ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern)
{
    // Starting with one empty section keeps at(0) valid for the caller, also for an empty pattern.
    QStringList sections{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            // Backslashes and quotes stay in the section text, because parseSection reads them
            // again to tell literals from digit places.
            sections.last() += c;
            sections.last() += pattern.at(++i);
            continue;
        }
        if (!quoted && c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Reads the section once, moving only forward from Prefix through Integer and Fraction to Suffix.
// Digit places are counted, not stored; everything else becomes prefix or suffix. "#,##0.00" gives
// intZeros 1, grouping on, fracMin 2 and fracMax 2.
NumberSection parseSection(const QString& text)
{
    NumberSection s;
    enum { Prefix, Integer, Fraction, Suffix } state = Prefix;
    int fracPlaces = 0;
    bool placeSeen = false;
    auto literal = [&](QChar c) { (state == Prefix ? s.prefix : s.suffix) += c; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            const QString quoted = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            // A literal after the digit places closes them: a "0" or "#" further on is copied as
            // text.
            if (state == Integer || state == Fraction)
                state = Suffix;
            (state == Prefix ? s.prefix : s.suffix) += quoted;
            // Stops on the closing quote, which the loop's own increment then passes. Without a
            // closing quote the rest of the section is literal.
            i = end < 0 ? text.size() : end;
            continue;
        }
        if (c == u'\\' && i + 1 < text.size()) {
            if (state == Integer || state == Fraction)
                state = Suffix;
            literal(text.at(++i));
            continue;
        }
        if (c == u'%') {
            s.percent = true;
            if (state == Integer || state == Fraction)
                state = Suffix;
            // The sign is also written out, at the place where the pattern has it.
            literal(c);
            continue;
        }
        // There is no continue here: the character that starts the number must still be counted by
        // the Integer branch below.
        if (state == Prefix && (isPlace(c) || c == u'.'))
            state = Integer;
        if (state == Integer) {
            if (isPlace(c)) {
                placeSeen = true;
                if (c == u'0')
                    ++s.intZeros;
                continue;
            }
            if (c == u',') {
                // A comma turns grouping on only between two places, as in "#,##0". In this state
                // any other comma, as in "0,", is dropped and not shown.
                if (placeSeen && i + 1 < text.size() && isPlace(text.at(i + 1)))
                    s.grouping = true;
                continue;
            }
            if (c == u'.') {
                s.hasPoint = true;
                state = Fraction;
                continue;
            }
            state = Suffix;
        } else if (state == Fraction) {
            if (isPlace(c)) {
                ++fracPlaces;
                if (c == u'0')
                    s.fracMin = fracPlaces;
                continue;
            }
            state = Suffix;
        }
        literal(c);
    }
    s.fracMax = fracPlaces;
    return s;
}

// A separator goes in wherever the number of digits still to write is a multiple of three. With
// "1234567" that is before index 1 (six left) and index 4 (three left), giving 1, 234 and 567.
QString groupDigits(const QString& digits, const QString& separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// The magnitude rounded to `decimals` decimals, in point notation. A percentage is a hundred
// times the value: the point moves in the text, so that no value is too large to show.
QString roundedDigits(const Decimal& magnitude, int decimals, bool percent)
{
    if (!percent)
        return magnitude.toString(decimals, Decimal::Rounding::HalfAwayFromZero);
    // Two more decimals are asked for, so rounding happens once, at the final precision. For 0.125
    // with one decimal: "0.125" loses its point to become "0125", gets it back two digits later as
    // "012.5", and is trimmed to "12.5".
    QString text = magnitude.toString(decimals + 2, Decimal::Rounding::HalfAwayFromZero);
    const qsizetype point = text.indexOf(u'.');
    text.remove(point, 1);
    if (decimals > 0)
        text.insert(point + 2, u'.');
    // Leading zeros go, but one stays before the point or as the last digit: 0.005 with one
    // decimal passes through "000.5" and ends as "0.5".
    while (text.size() > 1 && text.startsWith(u'0') && text.at(1) != u'.')
        text.remove(0, 1);
    return text;
}

// Works on the absolute value, so the sign is decided here alone. The caller passes writeSign
// false when the section itself expresses the sign.
QString formatSection(const Decimal& value, const NumberSection& s, bool writeSign, const QLocale& locale)
{
    const QString digits = roundedDigits(value.abs(), s.fracMax, s.percent);
    // Judged on the rounded digits, so that -0.004 under "0.00" shows "0.00" without a minus.
    const bool roundsToZero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    if (whole == QLatin1String("0") && s.intZeros == 0)
        whole.clear();
    // Zeros are added before grouping, so the added ones are grouped too. A whole part longer than
    // intZeros is never cut.
    if (whole.size() < s.intZeros)
        whole.prepend(QString(s.intZeros - whole.size(), u'0'));
    if (s.grouping)
        whole = groupDigits(whole, locale.groupSeparator());
    // The digits come with fracMax decimals; zeros beyond fracMin are optional. Under "0.0#", 2.50
    // keeps "5" and 2.00 keeps "0".
    while (fraction.size() > s.fracMin && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = s.prefix + whole;
    if (s.hasPoint)
        text += locale.decimalPoint() + fraction;
    text += s.suffix;
    // The minus goes before the prefix: -5 under "(0)" reads "-(5)".
    if (writeSign && value.sign() < 0 && !roundsToZero)
        text.prepend(locale.negativeSign());
    return text;
}

// An empty result means that the name is not a number format; callers test for that. "General
// Number" has no pattern to stand for it, so isGeneralNumber handles it.
QString namedNumberPattern(const QString& pattern)
{
    const QString p = pattern.trimmed().toLower();
    if (p == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (p == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (p == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    return {};
}

bool isGeneralNumber(const QString& pattern)
{
    return pattern.trimmed().compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0;
}

// A Decimal as the locale writes it without grouping, trailing zeros of the scale dropped.
QString plainDecimal(const Decimal& value, const QLocale& locale)
{
    QString text = value.toShortString();
    text.replace(u'.', locale.decimalPoint());
    if (text.startsWith(u'-'))
        text.replace(0, 1, locale.negativeSign());
    return text;
}

// Takes the first character of the short date format that is neither a letter nor an apostrophe:
// "dd.MM.yyyy" gives a dot.
QString dateSeparator(const QLocale& locale)
{
    const QString f = DisplayFormat::shortDateFormat(locale);
    for (const QChar c : f) {
        if (!c.isLetter() && c != u'\'')
            return QString(c);
    }
    return QStringLiteral("/");
}

// Qt date formats take text between apostrophes literally and a doubled apostrophe as one, so
// "o'clock" becomes "'o''clock'". Without the quotes, letters in a literal could be read as date
// fields.
QString quoteLiteral(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

// A date pattern of the classic language as a Qt date-time format.
QString qtDateFormat(const QString& pattern, const QLocale& locale)
{
    QString out;
    QString pendingLiteral;
    // Tells minutes from months: "m" or "mm" means minutes when the last field was an hour.
    // Literals between do not reset it, so "hh:mm" becomes hours and minutes, while the "mm" of
    // "dd/mm" is a month.
    bool lastWasHour = false;
    auto flush = [&] {
        out += quoteLiteral(pendingLiteral);
        pendingLiteral.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lc)
            ++run;
        if (lc == u'd' || lc == u'y' || lc == u'm' || lc == u'h' || lc == u'n' || lc == u's') {
            // Literal text gathered so far must be written before the field that follows it.
            flush();
            if (lc == u'd')
                out += QString(std::min<qsizetype>(run, 4), u'd');
            else if (lc == u'y')
                out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            else if (lc == u'm' && lastWasHour && run <= 2)
                out += QString(run, u'm');
            else if (lc == u'm')
                out += QString(std::min<qsizetype>(run, 4), u'M');
            else if (lc == u'h')
                out += QString(std::min<qsizetype>(run, 2), u'H');
            else if (lc == u'n')
                out += QString(std::min<qsizetype>(run, 2), u'm');
            else
                out += QString(std::min<qsizetype>(run, 2), u's');
            // Any field other than an hour clears the flag, so in "hh:nn mm" the last part is a
            // month.
            lastWasHour = lc == u'h';
            i += run;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            pendingLiteral += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            pendingLiteral += pattern.at(i + 1);
            i += 2;
            continue;
        }
        // Only one character is consumed here, even when the run is longer. Letters that name no
        // field also end up here as literal text.
        pendingLiteral += c == u'/' ? dateSeparator(locale) : QString(c);
        ++i;
    }
    flush();
    return out;
}

QString formatDate(const QDateTime& when, const QString& pattern, const QLocale& locale)
{
    const QString p = pattern.trimmed().toLower();
    // A time of exactly midnight counts as no time, so the general form shows the date alone.
    const bool hasTime = when.time() != QTime(0, 0);
    if (p == QLatin1String("short date"))
        return DisplayFormat::shortDate(when.date(), locale);
    if (p == QLatin1String("long date"))
        return locale.toString(when.date(), QLocale::LongFormat);
    if (p == QLatin1String("short time"))
        return when.time().toString(QStringLiteral("HH:mm"));
    if (p == QLatin1String("long time"))
        return when.time().toString(QStringLiteral("HH:mm:ss"));
    if (p == QLatin1String("general date") || p.isEmpty()) {
        QString text = DisplayFormat::shortDate(when.date(), locale);
        if (hasTime)
            text += u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    // The untrimmed pattern with its own letter case is used here, because p is lower case and
    // would change the literals.
    return locale.toString(when, qtDateFormat(pattern, locale));
}

QString plainText(const QVariant& value, const QLocale& locale)
{
    if (tarvix::isNumber(value)) {
        // A number that Decimal cannot take still shows, as the variant's own text.
        if (const auto d = Decimal::fromVariant(value))
            return plainDecimal(*d, locale);
        return value.toString();
    }
    // A date alone is its short date (no local time to make: a grid shows many of them).
    if (value.typeId() == QMetaType::QDate)
        return DisplayFormat::shortDate(value.toDate(), locale);
    if (value.typeId() == QMetaType::QDateTime)
        return formatDate(DisplayFormat::dateOf(value), QString(), locale);
    return value.toString();
}

} // namespace

// Number formats are ruled out first, since their names are made of letters too. After that one
// letter outside quotes and escapes, other than "e", decides. A unit therefore has to be quoted:
// "0 kg" is a date pattern, and with the unit in quotes it is not.
bool DisplayFormat::isDatePattern(const QString& pattern)
{
    const QString p = pattern.trimmed().toLower();
    if (p.isEmpty() || isGeneralNumber(pattern) || !namedNumberPattern(pattern).isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted && c.isLetter() && c != u'e')
            return true;
    }
    return false;
}

// The date test comes before the search for digit places, so a pattern holding both letters and
// "0" counts as a date pattern, the same order as in format.
bool DisplayFormat::isNumberPattern(const QString& pattern)
{
    if (isGeneralNumber(pattern) || !namedNumberPattern(pattern).isEmpty())
        return true;
    if (isDatePattern(pattern))
        return false;
    return pattern.contains(u'0') || pattern.contains(u'#');
}

QDateTime DisplayFormat::dateOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString().trimmed();
    // Ten characters can only be a date alone, which gets midnight as its time.
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (text.size() >= 19 && text.at(4) == u'-' && text.at(7) == u'-') {
        QString iso = text;
        // Position 10 is overwritten with "T", so a blank between date and time is accepted as
        // well. The length test above asks for seconds: "2024-05-01 10:20" has 16 characters and
        // gives an invalid result.
        iso[10] = u'T';
        return QDateTime::fromString(iso, Qt::ISODateWithMs);
    }
    return {};
}

QString DisplayFormat::format(const QVariant& value, const QString& pattern, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (pattern.trimmed().isEmpty() || isGeneralNumber(pattern))
        return plainText(value, locale);

    // A value that holds no date, such as a number, falls back to its plain text.
    if (isDatePattern(pattern)) {
        const QDateTime when = dateOf(value);
        return when.isValid() ? formatDate(when, pattern, locale) : plainText(value, locale);
    }

    const std::optional<Decimal> number = Decimal::fromVariant(value);
    if (!number)
        return plainText(value, locale);
    const QString named = namedNumberPattern(pattern);
    const QStringList sections = splitSections(named.isEmpty() ? pattern : named);
    // The section shows the negative by its own literals: -5 under "0.00;(0.00)" gives "(5.00)".
    // With a missing or empty second section the first one is used, with a minus.
    if (number->sign() < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(number->abs(), parseSection(sections.at(1)), false, locale);
    // The value is tested before rounding, so 0.001 does not use the zero section and shows as
    // "0.00" under a first section "0.00".
    if (number->isZero() && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(*number, parseSection(sections.at(2)), false, locale);
    return formatSection(*number, parseSection(sections.at(0)), true, locale);
}

// dateSeparator reads this same format, so "/" in a pattern and the default short date use the
// same separator.
QString DisplayFormat::shortDateFormat(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("dd.MM.yyyy");
    return locale.dateFormat(QLocale::ShortFormat);
}

QString DisplayFormat::shortDate(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, shortDateFormat(locale)) : QString();
}

} // namespace tarvix
