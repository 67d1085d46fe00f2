/*
 * Tests, defaults, rounds and parses loosely typed values. The helpers that take a QVariant and
 * return a default, a rounded value or a missing flag first sort it with kindOf, then treat each
 * kind by its own rule. Texts become numbers in two ways: readNumber accepts a text only if all of
 * it is a number, while LeadingNumber takes what it can from the beginning. Decimal values are
 * tested for zero and rounded without passing through a double. Nothing is kept between calls.
 */
#include "ValueHelpers.h"

#include "Decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tarvix {

namespace {

// How a helper sees a value: never assigned, database null, a number, something with a text
// form (texts, dates, flags), or something that cannot be compared with a text.
enum class Kind { Empty, Null, Number, Textual, NoText };

// The order of the tests matters: an invalid QVariant also reports isNull, and a typed null, such
// as a null integer, must count as Null and not as Number.
Kind kindOf(const QVariant& value)
{
    if (!value.isValid())
        return Kind::Empty;
    if (value.isNull())
        return Kind::Null;
    if (isNumber(value))
        return Kind::Number;
    // Containers are picked out by type first, because canConvert can say yes for a QStringList.
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::NoText;
    default:
        break;
    }
    return value.canConvert<QString>() ? Kind::Textual : Kind::NoText;
}

// A text that is a whole number in the locale's notation or, failing that, in point notation
// (no group separators, finite values only).
std::optional<double> readNumber(const QString& text, const QLocale& locale)
{
    // Group separators are refused in both passes, so in a locale with a decimal comma "1,5" is
    // read by the first pass and "1.234" by the second, as 1.234 and not as 1234.
    for (QLocale notation : {locale, QLocale::c()}) {
        notation.setNumberOptions(notation.numberOptions() | QLocale::RejectGroupSeparator);
        bool ok = false;
        const double number = notation.toDouble(text, &ok);
        // Texts such as "inf" and "nan" can convert successfully, hence the extra test.
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

// The Decimal a value holds; nullopt for any other value.
std::optional<Decimal> exactDecimal(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Decimal>())
        return std::nullopt;
    return value.value<Decimal>();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Gives -1 for a character that is no digit in this base: 'F' is 15 in base 16, while '8' in base
// 8 gives -1.
int digitInBase(QChar c, int base)
{
    int digit = -1;
    if (isAsciiDigit(c))
        digit = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        digit = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        digit = c.unicode() - u'A' + 10;
    return digit < base ? digit : -1;
}

} // namespace

// Goes by the stored type, not the content: the text "12" and a bool are not numbers here.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<Decimal>();
    }
}

bool isMissing(const QVariant& value)
{
    switch (kindOf(value)) {
    case Kind::Empty:
    case Kind::Null:
    case Kind::NoText:
        return true;
    case Kind::Number:
        return false;
    case Kind::Textual:
        break;
    }
    const QString text = value.toString();
    // Exactly one space counts as missing; two spaces do not.
    return text.isEmpty() || text == QLatin1String(" ");
}

// Narrower than isMissing for texts: only an empty one is replaced, a single space is kept.
QVariant NullToDefault(const QVariant& value, const QVariant& defaultValue)
{
    switch (kindOf(value)) {
    case Kind::Empty:
    case Kind::Null:
    case Kind::NoText:
        return defaultValue;
    case Kind::Number:
        return value;
    case Kind::Textual:
        break;
    }
    return value.toString().isEmpty() ? defaultValue : value;
}

QVariant ZeroToDefault(const QVariant& value, const QVariant& defaultValue, const QLocale& locale)
{
    switch (kindOf(value)) {
    case Kind::Empty:
    case Kind::Null:
    case Kind::NoText:
        return defaultValue;
    case Kind::Number:
        if (const std::optional<Decimal> exact = exactDecimal(value))
            return exact->isZero() ? defaultValue : value;
        return value.toDouble() == 0.0 ? defaultValue : value;
    case Kind::Textual:
        break;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return defaultValue;
    // Zero by value, not by the digits before the separator ("0,5" is not, "0,00" is); no number: leading number.
    if (const std::optional<double> number = readNumber(text, locale))
        return *number == 0.0 ? defaultValue : value;
    // "0 buc" and "abc" both lead with zero and give the default; "12 buc" is kept.
    return LeadingNumber(text) == 0.0 ? defaultValue : value;
}

// Empty and null values pass through unchanged here, unlike in NullToDefault. The comparison is
// case-sensitive, so "ex" is kept.
QVariant ExemptToDefault(const QVariant& value, const QVariant& defaultValue)
{
    switch (kindOf(value)) {
    case Kind::NoText:
        return defaultValue;
    case Kind::Empty:
    case Kind::Null:
    case Kind::Number:
        return value;
    case Kind::Textual:
        break;
    }
    return value.toString() == QLatin1String("EX") ? defaultValue : value;
}

// An empty value rounds to 0.0, while null, containers and texts that are no number come back
// unchanged. A numeric text comes back as a double, not as a text.
QVariant RoundTo(const QVariant& value, quint8 decimals, const QLocale& locale)
{
    double number = 0.0;
    switch (kindOf(value)) {
    case Kind::Empty:
        break;
    case Kind::Number:
        if (const std::optional<Decimal> exact = exactDecimal(value))
            return exact->round(decimals, Decimal::Rounding::HalfAwayFromZero).toVariant();
        number = value.toDouble();
        break;
    case Kind::Textual: {
        // Dates and flags are Textual too, but only a real string is tried as a number.
        if (value.typeId() != QMetaType::QString)
            return value;
        const std::optional<double> read = readNumber(value.toString(), locale);
        if (!read)
            return value;
        number = *read;
        break;
    }
    case Kind::Null:
    case Kind::NoText:
        return value;
    }

    // The factor is the decimal "1" followed by `decimals` zeros, read as a double.
    const double factor = (QByteArray("1") + QByteArray(decimals, '0')).toDouble();
    const double product = number * factor;
    // 1e100 with 255 decimals overflows the product; the value is then returned unrounded.
    if (!std::isfinite(product))
        return value;
    // Halves go away from zero: -2.25 with one decimal gives the product -22.5, whole -22 and
    // fraction -0.5, so the result is -23 / 10 = -2.3.
    const double whole = std::trunc(product);
    const double fraction = product - whole;
    if (number >= 0)
        return fraction >= 0.5 ? (whole + 1) / factor : whole / factor;
    return fraction <= -0.5 ? (whole - 1) / factor : whole / factor;
}

// Index 0 holds an empty filler, so the pieces start at 1 and the return value is both their count
// and the last index. "a;b" split at ";" gives "", "a", "b" and returns 2; an empty text gives one
// empty piece and returns 1.
int SplitToArray(QStringList& parts, const QString& text, const QString& separator)
{
    parts = QStringList{QString()};
    // An empty separator would be found at the same position forever, so the whole text becomes
    // the single piece.
    if (separator.isEmpty()) {
        parts.append(text);
        return 1;
    }
    // The added trailing separator closes the last piece, so the loop needs no special case for
    // it.
    const QString work = separator + text + separator;
    qsizetype start = separator.size();
    qsizetype found = work.indexOf(separator, start, Qt::CaseSensitive);
    while (found >= 0) {
        parts.append(work.mid(start, found - start));
        start = found + separator.size();
        found = work.indexOf(separator, start, Qt::CaseSensitive);
    }
    return int(parts.size() - 1);
}

// Blanks, tabs and newlines are dropped wherever they stand, then reading stops at the first
// character that does not fit: "1 234.5 lei" gives 1234.5. Only "." is a decimal point, so "12,5"
// gives 12.
double LeadingNumber(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.append(c);
    }
    const qsizetype n = s.size();
    qsizetype i = 0;

    // "&H1F" gives 1 * 16 + 15 = 31, and "&O18" stops at the 8 and gives 1. Any other character
    // after "&" gives 0.
    if (n >= 1 && s.at(0) == u'&') {
        const QChar radix = n >= 2 ? s.at(1).toUpper() : QChar();
        const int base = radix == u'H' ? 16 : radix == u'O' ? 8 : 0;
        if (base == 0)
            return 0.0;
        double number = 0.0;
        for (i = 2; i < n; ++i) {
            const int digit = digitInBase(s.at(i), base);
            if (digit < 0)
                break;
            number = number * base + digit;
        }
        return number;
    }

    QByteArray mantissa;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        if (s.at(i) == u'-')
            mantissa += '-';
        ++i;
    }
    mantissa += '0'; // so that ".5" and "-.5" read as 0.5 and -0.5
    bool anyDigit = false;
    for (; i < n && isAsciiDigit(s.at(i)); ++i, anyDigit = true)
        mantissa += char(s.at(i).unicode());
    if (i < n && s.at(i) == u'.') {
        mantissa += '.';
        for (++i; i < n && isAsciiDigit(s.at(i)); ++i, anyDigit = true)
            mantissa += char(s.at(i).unicode());
    }
    // A sign or a point alone is no number, although the mantissa already holds the added zero.
    if (!anyDigit)
        return 0.0;

    QByteArray exponent;
    bool exponentNegative = false;
    // D marks an exponent just as E does: "1D3" gives 1000. Without digits after it the marker is
    // ignored, so "5e+" gives 5.
    if (i < n && QStringLiteral("EeDd").contains(s.at(i))) {
        qsizetype j = i + 1;
        QByteArray sign;
        if (j < n && (s.at(j) == u'+' || s.at(j) == u'-')) {
            exponentNegative = s.at(j) == u'-';
            sign += char(s.at(j).unicode());
            ++j;
        }
        QByteArray digits;
        for (; j < n && isAsciiDigit(s.at(j)); ++j)
            digits += char(s.at(j).unicode());
        if (!digits.isEmpty())
            exponent = "e" + sign + digits;
    }

    bool ok = false;
    const double number = (mantissa + exponent).toDouble(&ok);
    if (ok)
        return number;
    // Out of the double's range: overflow gives an infinity, underflow zero.
    const bool negative = mantissa.startsWith('-');
    const qsizetype point = mantissa.indexOf('.');
    const QByteArray integerPart = point < 0 ? mantissa : mantissa.left(point);
    // A nonzero digit before the point shows that the mantissa is not zero, even when its own
    // conversion fails.
    const bool large = std::any_of(integerPart.begin(), integerPart.end(), [](char c) { return c >= '1' && c <= '9'; });
    const bool zero = mantissa.toDouble() == 0.0 && !large;
    // "1e-400" ends here as 0.0 and "-1e-400" as -0.0, while "1e400" goes on to infinity.
    if (zero || (exponentNegative && exponent.size() > 0))
        return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

} // namespace tarvix
