/*
 * Builds the SQL fragments and bound values whose spelling or meaning differs between SQLite and
 * PostgreSQL. Callers take one of two shared, unchanging objects from of(), and the methods branch
 * on the engine it holds. Fragments are put together as text: expressions are inserted as given,
 * while values are mostly left as "?" for the caller to bind in the order the marks appear. Some
 * methods belong in pairs and must change together, such as exactQuantity() with quantityFigure()
 * and rowIdentity() with rowMatches().
 */
#include "Dialect.h"

#include "EngineDialect.h"

#include "Database.h"
#include "DbError.h"
#include "SqliteFunctions.h"
#include "TypedTextError.h"
#include "core/TextFold.h"
#include "core/Decimal.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace tarvix::db {

// Both objects are made on the first call and last until the program ends, so the reference can be
// kept.
const Dialect& Dialect::of(Engine engine)
{
    static const Dialect sqlite(Engine::Sqlite);
    static const Dialect postgres(Engine::Postgres);
    return engine == Engine::Sqlite ? sqlite : postgres;
}

// An inner quote is doubled so that it cannot end the identifier: a"b becomes "a""b".
QString Dialect::quoteIdentifier(const QString& identifier) const
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}


// On SQLite a fraction goes through a double and back, so the result equals what a later read of
// the column gives. Whole numbers skip that trip; if the double cannot be turned back into a
// Decimal, the rounded number is returned.
Decimal Dialect::storedNumber(const Decimal& computed, int decimals) const
{
    const Decimal rounded = computed.round(decimals, Decimal::Rounding::HalfAwayFromZero);
    if (m_engine == Engine::Postgres || EngineDialect::wholeNumber(rounded))
        return rounded;
    return Decimal::fromDouble(rounded.toDouble()).value_or(rounded);
}

QVariant Dialect::storedValue(const Decimal& computed, int decimals) const
{
    const Decimal rounded = computed.round(decimals, Decimal::Rounding::HalfAwayFromZero);
    if (m_engine == Engine::Postgres)
        return rounded.toVariant();
    if (const auto whole = EngineDialect::wholeNumber(rounded))
        return QVariant(*whole);
    const double real = rounded.toDouble();
    const std::optional<Decimal> kept = Decimal::fromDouble(real);
    if (!kept)
        return rounded.toVariant(); // bindable() refuses it, with its reason
    // The real of a number beyond a double's digits can be a whole one, which binds as its integer.
    if (real == std::trunc(real))
        if (const auto whole = EngineDialect::wholeNumber(*kept))
            return QVariant(*whole);
    return QVariant(real);
}

QString Dialect::exactSum(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("exact_sum(%1)").arg(expr);
    return QStringLiteral("SUM(%1)").arg(expr);
}

QString Dialect::asDate(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return expr;
    return QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

// strftime() gives text and EXTRACT a non-integer number type, so both are cast for the caller to
// get an integer on either engine.
QString Dialect::yearOf(const QString& dateExpr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(dateExpr);
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(dateExpr);
}

QString Dialect::monthOf(const QString& dateExpr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(dateExpr);
    return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(dateExpr);
}

// SQLite takes the shift as a text modifier: 30 becomes '30 days'. The parentheses around the days
// matter because || binds tighter than +, so "n + 1" would otherwise join only the 1 to ' days'.
// On PostgreSQL a DATE plus an INTEGER stays a DATE.
QString Dialect::addDays(const QString& dateExpr, const QString& daysExpr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("date(%1, (%2) || ' days')").arg(dateExpr, daysExpr);
    return QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(dateExpr, daysExpr);
}

QString Dialect::nullSafeEquals(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return expr + QStringLiteral(" IS ?");
    return expr + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString Dialect::orderTerm(const QString& expr, bool descending) const
{
    return expr + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

QString Dialect::exactText(const QString& expr, RecordSetColumnKind kind) const
{
    if (m_engine == Engine::Sqlite)
        return {}; // values come back in their storage class, as stored
    // Kinds listed here need no second column; any kind not listed, including one added later, is
    // read as text as well.
    switch (kind) {
    case RecordSetColumnKind::Integer:
    case RecordSetColumnKind::Decimal:
    case RecordSetColumnKind::Text:
    case RecordSetColumnKind::Date:
    case RecordSetColumnKind::Bool:
        return {};
    default:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    }
}

QString Dialect::offsetOnly() const
{
    // SQLite has no OFFSET without a LIMIT, and a negative limit means no limit.
    if (m_engine == Engine::Sqlite)
        return QStringLiteral(" LIMIT -1 OFFSET ?");
    return QStringLiteral(" OFFSET ?");
}

QString Dialect::likeInsensitive(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("CAST(%1 AS TEXT) LIKE ? ESCAPE '\\'").arg(expr);
    return QStringLiteral("CAST(%1 AS TEXT) ILIKE ? ESCAPE '\\'").arg(expr);
}

QString Dialect::escapeLike(const QString& text)
{
    // Done in a single pass, so the backslashes added here are not escaped again: 50%_a becomes
    // 50\%\_a.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString Dialect::comparableNumber(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return expr;
    return QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(expr);
}

QString Dialect::comparableDate(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("date(%1)").arg(expr);
    return expr;
}

QString Dialect::numberText(const QString& expr) const
{
    if (m_engine == Engine::Sqlite) // NUMERIC keeps whole numbers as integers, others as reals
        return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    return QStringLiteral("CAST(trim_scale(%1) AS TEXT)").arg(expr);
}

QString Dialect::exactQuantity(const QString& expr) const
{
    // CAST drops the fraction, so ROUND has to come first: a product that lands just under a whole
    // number would otherwise lose a millionth. 0.3 becomes 300000.
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("CAST(ROUND((%1) * 1000000) AS INTEGER)").arg(expr);
    return QStringLiteral("(%1)").arg(expr);
}

QString Dialect::quantityFigure(const QString& expr) const
{
    // The divisor is written as a real because SQLite divides two integers as integers: 1500000 /
    // 1000000 would give 1 instead of 1.5.
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("((%1) / 1000000.0)").arg(expr);
    return QStringLiteral("(%1)").arg(expr);
}

// Quotes are doubled on both engines, backslashes only on PostgreSQL, since SQLite reads them as
// ordinary characters. On PostgreSQL a\b'c becomes E'a\\b''c'.
QString Dialect::textLiteral(const QString& text) const
{
    if (text.contains(QChar(0)))
        throw std::invalid_argument("a text literal cannot hold a NUL character");
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    // PostgreSQL reads backslashes as escapes in a plain literal when standard_conforming_strings
    // is off: an escape-string literal with every backslash doubled reads the same either way.
    if (m_engine == Engine::Postgres && inner.contains(QLatin1Char('\\'))) {
        inner.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        return QStringLiteral("E'") + inner + QLatin1Char('\'');
    }
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString Dialect::dateLiteral(const QDate& date) const
{
    // An invalid QDate formats as empty text, so it is refused before it could become an empty
    // literal.
    if (!date.isValid())
        throw std::invalid_argument("a date literal needs a valid date");
    const QString iso = QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
    if (m_engine == Engine::Sqlite) // dates are kept as ISO text
        return iso;
    return QStringLiteral("DATE ") + iso;
}

QString Dialect::caseInsensitiveText(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("%1 COLLATE %2").arg(expr, QLatin1String(sqliteFoldCollation));
    return QStringLiteral("CAST(%1 AS citext)").arg(expr);
}

// The value only chooses the form of the condition; it is still bound to the single "?". On SQLite
// the SQL can therefore differ from one value to the next, so a condition built for one value must
// not be reused for another.
QString Dialect::caseInsensitiveEquals(const QString& expr, const QString& value) const
{
    if (m_engine == Engine::Sqlite && TextFold::asciiCaseDecides(value))
        return expr + QStringLiteral(" COLLATE NOCASE = ?");
    return caseInsensitiveText(expr) + QStringLiteral(" = ") + caseInsensitiveText(QStringLiteral("?"));
}

QString Dialect::byCodePoint(const QString& expr) const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("%1 COLLATE BINARY").arg(expr); // UTF-8 bytes, in code point order
    // The cast to TEXT comes before the collation because a citext expression would otherwise
    // still compare without regard to case.
    return QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\"").arg(expr);
}

// Formats with a fixed number of decimals, then trims: with 2 decimals, 12.5 goes from 12.50 to
// 12.5, and 12 from 12.00 through "12." to 12. The first arg() fills the lowest placeholder, %1,
// with the decimals, wherever it stands in the text.
QString Dialect::decimalText(const QString& expr, int decimals) const
{
    const QString fixed = m_engine == Engine::Sqlite
        ? QStringLiteral("printf('%.%1f', %2)").arg(decimals).arg(expr)
        : QStringLiteral("CAST(ROUND(CAST(%2 AS NUMERIC), %1) AS TEXT)").arg(decimals).arg(expr);
    // Trailing zeros go, then a point left last.
    return decimals > 0 ? QStringLiteral("rtrim(rtrim(%1, '0'), '.')").arg(fixed) : fixed;
}

QString Dialect::nullSafeEqualsExactly(const QString& expr) const
{
    // An explicit COLLATE on the parameter outranks the collation declared for the column, so a
    // column that ignores case is still compared exactly.
    if (m_engine == Engine::Sqlite)
        return expr + QStringLiteral(" IS (? COLLATE BINARY)");
    return QStringLiteral("CAST(%1 AS TEXT) IS NOT DISTINCT FROM CAST(? AS TEXT)").arg(expr);
}

QString Dialect::lockRowsFor(const QString& alias) const
{
    if (m_engine == Engine::Sqlite)
        return {};
    return QStringLiteral(" FOR UPDATE OF ") + alias;
}

QString Dialect::rowIdentity() const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("rowid");
    return QStringLiteral("ctid");
}

QString Dialect::rowMatches() const
{
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("rowid = ?");
    return QStringLiteral("ctid = CAST(? AS tid)");
}

// Every element is quoted because PostgreSQL would read a bare NULL as a null element and a bare
// comma as a separator. An empty list gives {}.
QString Dialect::textArrayValue(const QStringList& texts) const
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (QString text : texts) {
        // Backslashes are doubled before quotes are escaped; in the other order the backslash put
        // before a quote would be doubled too and the quote would end the element.
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Repeats the placeholder once per row: a count of 3 gives "rowid IN (?, ?, ?)" on SQLite. A count
// of 0 would leave an empty list, which PostgreSQL does not accept.
QString Dialect::rowMatchesAny(int count) const
{
    const QString one = m_engine == Engine::Sqlite ? QStringLiteral("?") : QStringLiteral("CAST(? AS tid)");
    return rowIdentity() + QStringLiteral(" IN (") + QStringList(count, one).join(QStringLiteral(", "))
        + QLatin1Char(')');
}

QString Dialect::foldIdentifier(const QString& unquoted) const
{
    if (m_engine == Engine::Sqlite)
        return unquoted;
    QString folded = unquoted;
    for (QChar& c : folded) {
        // The range is tested by hand because QChar::toLower() would also change letters outside
        // A-Z.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

bool Dialect::sameIdentifier(const QString& a, const QString& b) const
{
    if (m_engine == Engine::Postgres)
        return a == b;
    // Equal lengths are also what keeps b.at(i) within range in the loop.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a.at(i), y = b.at(i);
        // Characters that differ may match only when both are ASCII. Without the test on 127, the
        // Kelvin sign, whose lower case is the plain k, would equal the letter k.
        if (x != y && (x.unicode() > 127 || y.unicode() > 127 || x.toLower() != y.toLower()))
            return false;
    }
    return true;
}

} // namespace tarvix::db
