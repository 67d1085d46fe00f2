/*
 * Reads one row through either of two sources: a null m_cursor means the values in m_values,
 * otherwise the fields under the engine's cursor. On a cursor two things decide how a field is
 * read: the kind of its column and the type the engine reports for that field. Columns of kind
 * Date go through date() in isNull(), value() and appendTo(), so the three agree on a field such
 * as "2024-03-15". The typed readers take the engine's form directly where it fits and otherwise
 * fall back on value().
 */
#include "RecordSetRowView.h"

#include "DbValue.h"
#include "DriverValues.h"
#include "EngineCursor.h"
#include "RecordSetValues.h"
#include "ResultSet.h"
#include "core/Decimal.h"

namespace tarvix::db {

namespace {

using Type = EngineCursor::Type;

// A number's digits as the engine gives them ("12.500000", "-3"), read as DriverValues reads
// them (without the trailing zeros of the scale), without a QString.
std::optional<Decimal> digitsOf(QByteArrayView digits)
{
    // Zeros are cut only after a decimal point: "12.500000" becomes "12.5" and "3.000" becomes
    // "3", while "100" must keep its zeros.
    if (digits.contains('.')) {
        while (digits.endsWith('0'))
            digits.chop(1);
        if (digits.endsWith('.'))
            digits.chop(1);
    }
    // Digits are ASCII, so widening each byte gives valid UTF-16 on the stack; longer numbers take
    // the slower way through a QString.
    char16_t buffer[96];
    if (digits.size() > qsizetype(std::size(buffer)))
        return Decimal::fromString(QString::fromLatin1(digits));
    for (qsizetype i = 0; i < digits.size(); ++i)
        buffer[i] = char16_t(uchar(digits.at(i)));
    return Decimal::fromString(QStringView(buffer, digits.size()));
}

// An ISO date's text (SQLite's own form, PostgreSQL's date), as DbValue::toDate reads it.
QDate dateOf(QByteArrayView text)
{
    // Only the first ten characters count here, so "2024-03-15 08:30" gives 15 March 2024. A
    // non-digit among them leads to the general reading below, but "2024-02-30" passes the digit
    // test and returns an invalid QDate at once.
    if (text.size() >= 10 && text.at(4) == '-' && text.at(7) == '-') {
        int parts[3] = {0, 0, 0};
        bool digits = true;
        for (int i = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7)
                continue;
            const char c = text.at(i);
            digits = c >= '0' && c <= '9';
            int& part = parts[i < 4 ? 0 : (i < 7 ? 1 : 2)];
            part = part * 10 + (c - '0');
        }
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    return DbValue::toDate(QVariant(QString::fromUtf8(text)));
}

} // namespace

bool RecordSetRowView::isNull(int column) const
{
    if (!m_cursor)
        return RecordSetValues::isNull(m_values->value(column));
    // A field that cannot be read as a date counts as Null here, matching value(), which gives the
    // column's Null for it.
    if (m_columns->at(column).kind == RecordSetColumnKind::Date)
        return !date(column).isValid();
    return m_cursor->isNull(column);
}

QVariant RecordSetRowView::value(int column) const
{
    if (!m_cursor)
        return m_values->value(column);
    const RecordSetColumn& c = m_columns->at(column);
    if (c.kind == RecordSetColumnKind::Date) {
        const QDate d = date(column);
        return d.isValid() ? QVariant(d) : RecordSetValues::nullOf(c);
    }
    return m_cursor->value(column);
}

QVector<QVariant> RecordSetRowView::values() const
{
    if (!m_cursor)
        return *m_values;
    QVector<QVariant> out(columnCount());
    for (int c = 0; c < out.size(); ++c)
        out[c] = value(c);
    return out;
}

QString RecordSetRowView::text(int column) const
{
    if (const std::optional<QByteArrayView> bytes = utf8(column))
        return QString::fromUtf8(*bytes);
    return value(column).toString();
}

std::optional<QByteArrayView> RecordSetRowView::utf8(int column) const
{
    // Date columns are left out even when the engine holds them as text, because value() gives a
    // QDate for them and text() must follow that.
    if (!m_cursor || m_columns->at(column).kind == RecordSetColumnKind::Date || m_cursor->type(column) != Type::Text)
        return std::nullopt;
    return m_cursor->bytes(column);
}

std::optional<Decimal> RecordSetRowView::number(int column) const
{
    if (m_cursor) {
        switch (m_cursor->type(column)) {
        case Type::Null:
            return std::nullopt;
        case Type::Integer:
            return Decimal(m_cursor->integer(column));
        case Type::Number:
            return digitsOf(m_cursor->bytes(column));
        // Real, Flag, Text and Date have no direct form here and are converted from value() below.
        default:
            break;
        }
    }
    return Decimal::fromVariant(value(column));
}

qint64 RecordSetRowView::integer(int column) const
{
    if (m_cursor) {
        const Type t = m_cursor->type(column);
        if (t == Type::Integer || t == Type::Flag)
            return m_cursor->integer(column);
        // Null is answered here with 0 to save making a QVariant; the remaining types are
        // converted by QVariant.
        if (t == Type::Null)
            return 0;
    }
    return value(column).toLongLong();
}

QDate RecordSetRowView::date(int column) const
{
    if (!m_cursor)
        return DbValue::toDate(m_values->value(column));
    switch (m_cursor->type(column)) {
    case Type::Null:
        return {};
    case Type::Text:
    case Type::Date:
        return dateOf(m_cursor->bytes(column));
    // The type is the field's own, so a date column may also hold something other than text, such
    // as an integer; DbValue decides what that means.
    default:
        return DbValue::toDate(m_cursor->value(column));
    }
}

bool RecordSetRowView::flag(int column) const
{
    if (m_cursor) {
        const Type t = m_cursor->type(column);
        if (t == Type::Integer || t == Type::Flag)
            return m_cursor->integer(column) != 0;
    }
    return value(column).toBool();
}

void RecordSetRowView::appendTo(ResultSet& result) const
{
    if (!m_cursor) {
        for (int c = 0; c < columnCount(); ++c)
            result.addValue(m_values->value(c));
        result.endRow();
        return;
    }
    const EngineCursor& cursor = *m_cursor;
    for (int c = 0; c < columnCount(); ++c) {
        // Kind is tested before the engine's type, since a date held as text would otherwise be
        // appended as text.
        if (m_columns->at(c).kind == RecordSetColumnKind::Date) {
            const QDate d = date(c);
            if (d.isValid())
                result.addDate(int(d.toJulianDay()));
            else
                result.addValue(RecordSetValues::nullOf(m_columns->at(c)));
            continue;
        }
        switch (cursor.type(c)) {
        case Type::Integer:
            result.addInteger(cursor.integer(c), cursor.isWide(c));
            break;
        case Type::Real:
            result.addReal(cursor.real(c));
            break;
        case Type::Text:
            result.addText(cursor.bytes(c));
            break;
        case Type::Flag:
            result.addFlag(cursor.integer(c) != 0);
            break;
        case Type::Number:
            // Digits that Decimal cannot take are appended as the cursor's plain value, so the row
            // still gets one value per column.
            if (const std::optional<Decimal> d = digitsOf(cursor.bytes(c)))
                result.addDecimal(*d);
            else
                result.addValue(cursor.value(c));
            break;
        default:
            result.addValue(cursor.value(c));
            break;
        }
    }
    result.endRow();
}

} // namespace tarvix::db
