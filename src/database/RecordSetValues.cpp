/*
 * Gives values one sort order, tests two of them for equality and converts input to a column's own
 * type. Sorting and change detection are kept apart: compare() ranks values by class and then
 * compares within the class, while same() is stricter about texts and tells whether an edit
 * changed something. Input goes through coerce(), which settles Null and blank text before it
 * hands over to the converter for the column's kind; stored() then fits exact numbers to the
 * column's decimals. A value that does not fit leaves as a RecordSetDataError. Nothing is kept
 * between calls.
 */
#include "RecordSetValues.h"

#include "DbValue.h"
#include "Dialect.h"
#include "RecordSetDataError.h"
#include "core/Decimal.h"
#include "core/TextFold.h"

#include <QDateTime>

namespace tarvix::db {

namespace {

using Kind = RecordSetColumnKind;

// Flags count as integers, so true compares as the number 1 and an Integer column takes it as 1.
bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Rank of a value's class in the sort order.
int rank(const QVariant& v)
{
    // Null is tested before the type: a null QDate still reports QDate as its type and would
    // otherwise rank among the dates.
    if (RecordSetValues::isNull(v))
        return 0;
    if (RecordSetValues::isNumber(v))
        return 1;
    if (isDate(v))
        return 2;
    if (v.typeId() == QMetaType::QString)
        return 3;
    if (v.typeId() == QMetaType::QByteArray)
        return 4;
    // Values of other types sort last and are compared through their text.
    return 5;
}

int compareNumbers(const QVariant& a, const QVariant& b)
{
    // Two integers are compared as integers because a double has only 53 bits of precision:
    // 9007199254740993 and 9007199254740992 differ here but would be equal as doubles.
    if (isIntegral(a) && isIntegral(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One Decimal is enough to bring both sides to Decimal. If either cannot be converted, the
    // comparison falls through to doubles.
    if (isDecimal(a) || isDecimal(b)) {
        const auto x = Decimal::fromVariant(a), y = Decimal::fromVariant(b);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A plain date stands for the start of its day, so a date and a date-time can be ordered against
// each other.
QDateTime asDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

// Marked noreturn because callers rely on it: toBool() ends with this call and has no value to
// return after it.
[[noreturn]] void wrongType(const RecordSetColumn& column, const QVariant& value)
{
    throw RecordSetDataError(RecordSetDataError::WrongType,
                             QStringLiteral("Valoarea \"%1\" nu se potriveste cu tipul coloanei %2.")
                                 .arg(value.toString(), column.name));
}

QVariant toInteger(const RecordSetColumn& column, const QVariant& value)
{
    if (isIntegral(value))
        return QVariant(value.toLongLong());
    std::optional<Decimal> d = Decimal::fromVariant(value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed())
                                                                                      : value);
    // Only whole numbers pass, and nothing is rounded silently: 12.00 cut toward zero is still 12
    // and is accepted, 12.5 becomes 12, differs from the input and is refused.
    if (!d || d->round(0, Decimal::Rounding::TowardZero) != *d)
        wrongType(column, value);
    bool ok = false;
    const qlonglong n = d->toString(0).toLongLong(&ok);
    // A whole number can still be outside 64 bits: 9223372036854775808 is one above the largest
    // qlonglong and is refused here.
    if (!ok)
        wrongType(column, value);
    return QVariant(n);
}

// A number in the column's own type: doubles for a fractional column, Decimals for an exact one.
QVariant toNumber(const RecordSetColumn& column, const QVariant& value)
{
    if (RecordSetValues::isNumber(value)) {
        if (column.kind == Kind::Real)
            return QVariant(value.toDouble());
        // A Decimal keeps its scale at this point; fitting it to the column's decimals is left to
        // stored().
        if (isDecimal(value))
            return value;
        const auto d = Decimal::fromVariant(value);
        if (!d)
            wrongType(column, value);
        return d->toVariant();
    }
    // Texts are parsed as Decimal for a Real column too, so both kinds of column accept the same
    // notation.
    const auto d = Decimal::fromString(value.toString().trimmed());
    if (!d)
        wrongType(column, value);
    return column.kind == Kind::Real ? QVariant(d->toDouble()) : d->toVariant();
}

// Numbers are true when not zero, but texts must be one of four words in whatever case: the
// integer 2 gives true, the text "2" is refused.
QVariant toBool(const RecordSetColumn& column, const QVariant& value)
{
    if (isIntegral(value) || value.typeId() == QMetaType::Double)
        return QVariant(value.toDouble() != 0);
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return QVariant(true);
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return QVariant(false);
    wrongType(column, value);
}

} // namespace

bool RecordSetValues::isNumber(const QVariant& value)
{
    return isIntegral(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
           || isDecimal(value);
}

int RecordSetValues::compare(const QVariant& a, const QVariant& b)
{
    const int ra = rank(a), rb = rank(b);
    // Different classes are decided by rank alone: Null against 5 gives -1 (0 before 1), and the
    // text "5" against the number 7 gives 1 (3 after 1).
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        return compareNumbers(a, b);
    case 2: {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Texts that differ only in case give 0 here although same() tells them apart, so a 0 from
    // compare() does not prove that nothing was edited.
    case 3:
        return TextFold::compare(a.toString(), b.toString());
    case 4: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return TextFold::compare(a.toString(), b.toString());
    }
}

bool RecordSetValues::same(const QVariant& a, const QVariant& b)
{
    // Nulls are settled first, whatever type they carry: an invalid variant and a null QDate are
    // the same value.
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb;
    if (isNumber(a) && isNumber(b))
        return compareNumbers(a, b) == 0;
    if (isDate(a) && isDate(b))
        return asDateTime(a) == asDateTime(b);
    // One binary side is enough to compare both as bytes.
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // What is left is compared as text, mixed types included: the integer 5 and the text "5" count
    // as the same value.
    return a.toString() == b.toString();
}

QVariant RecordSetValues::nullOf(const RecordSetColumn& column)
{
    // The null date is a valid variant of type QDate holding no date, while the other kinds get an
    // invalid variant; isNull() recognises both.
    switch (column.kind) {
    case Kind::Date:
        return QVariant(QMetaType::fromType<QDate>());
    default:
        return QVariant();
    }
}

QVariant RecordSetValues::fromDriver(const RecordSetColumn& column, const QVariant& value)
{
    if (column.kind != Kind::Date)
        return value;
    const QDate date = DbValue::toDate(value);
    // A date that cannot be read becomes the column's Null instead of raising an error, unlike in
    // coerce().
    return date.isValid() ? QVariant(date) : nullOf(column);
}

QVariant RecordSetValues::coerce(const RecordSetColumn& column, const QVariant& value)
{
    // Null is accepted for a column of whatever kind; whether the column may hold it is not
    // checked here.
    if (isNull(value))
        return nullOf(column);
    // Spaces alone count as blank too. Text and Other columns keep such a text as it was given.
    const bool blankText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    if (blankText && column.kind != Kind::Text && column.kind != Kind::Other)
        return nullOf(column);

    switch (column.kind) {
    case Kind::Text: {
        const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        // A maxLength of 0 or less sets no limit. With 10, a text of size 10 passes and one of 11
        // is refused, never cut.
        if (column.maxLength > 0 && text.size() > column.maxLength)
            throw RecordSetDataError(RecordSetDataError::TooLong,
                                     QStringLiteral("Textul pentru coloana %1 are %2 caractere; coloana primeste cel mult %3.")
                                         .arg(column.name)
                                         .arg(text.size())
                                         .arg(column.maxLength));
        return QVariant(text);
    }
    case Kind::Integer:
        return toInteger(column, value);
    case Kind::Decimal:
    case Kind::Real:
        return toNumber(column, value);
    case Kind::Bool:
        return toBool(column, value);
    case Kind::Date: {
        const QDate date = DbValue::toDate(value);
        if (!date.isValid())
            wrongType(column, value);
        return QVariant(date);
    }
    case Kind::DateTime: {
        // A plain date is taken at the start of its day; other values must read as ISO text.
        if (isDate(value))
            return QVariant(asDateTime(value));
        const QDateTime dt = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!dt.isValid())
            wrongType(column, value);
        return QVariant(dt);
    }
    case Kind::Blob:
        if (value.typeId() != QMetaType::QByteArray)
            wrongType(column, value);
        return value;
    case Kind::Other:
        break;
    }
    return value;
}

QVariant RecordSetValues::stored(const RecordSetColumn& column, const QVariant& value, const Dialect& dialect)
{
    const QVariant coerced = coerce(column, value);
    // Only a Decimal in an exact column with a declared scale can need rounding. A negative
    // `decimals` means no scale is declared, and a Null is not a Decimal, so both leave as
    // coerced.
    if (column.kind != Kind::Decimal || column.decimals < 0 || !isDecimal(coerced))
        return coerced;
    const Decimal number = coerced.value<Decimal>();
    // A number with fewer decimals is not padded: 2.5 stays 2.5 in a column of two decimals, while
    // 12.345 goes on to be rounded.
    if (number.scale() <= column.decimals)
        return coerced;
    // A number with more decimals than its column is a computed one (a quotient, a product): it
    // is kept as the column keeps it, never refused (100000 / 3 per unit on SQLite's real).
    return dialect.storedNumber(number, column.decimals).toVariant();
}

} // namespace tarvix::db
