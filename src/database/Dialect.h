#pragma once

#include "Engine.h"

#include <QString>

namespace tarvix::db {

// What differs between the engines, held as data: type words of the schema scripts,
// identifier quoting and the few expressions that are spelled differently.
class Dialect {
public:
    static const Dialect& of(Engine engine);

    Engine engine() const { return m_engine; }
    const char* qtDriver() const;

    // Capabilities.
    bool databasesAreSchemas() const { return m_engine == Engine::Postgres; }
    bool hasRoles() const { return m_engine == Engine::Postgres; }

    // Replaces the schema scripts' portable type words (ID_KEY, CI_TEXT, BLOB_DATA, TIMESTAMP_DATA)
    // and drops the lines marked for the other engine ("-- @sqlite" / "-- @postgres" at the end).
    QString translateScript(const QString& script) const;

    QString quoteIdentifier(const QString& identifier) const;

    // A bound parameter or text read as a date (SQLite keeps dates as ISO text; a CAST there
    // would turn the text into a number).
    QString asDate(const QString& expr) const;
    // Expressions: the year of a date as an integer, a date plus a whole number of days.
    QString yearOf(const QString& dateExpr) const;
    QString addDays(const QString& dateExpr, const QString& daysExpr) const;

    // Null-safe equality with one bound parameter: true when both sides are Null.
    QString nullSafeEquals(const QString& expr) const;
    // An ordering term with Nulls first when ascending and last when descending, the same on
    // both engines (their defaults differ).
    QString orderTerm(const QString& expr, bool descending) const;
    // Paging clause with two bound parameters: the number of rows, then the rows to skip.
    QString limitOffset() const { return QStringLiteral(" LIMIT ? OFFSET ?"); }
    // Every row after a number of skipped rows (one bound parameter).
    QString offsetOnly() const;
    // Case-insensitive LIKE of an expression against one bound pattern, with "\" as escape.
    QString likeInsensitive(const QString& expr) const;
    // Text to match literally in such a pattern: "\", "%" and "_" escaped with "\".
    static QString escapeLike(const QString& text);
    // A stored value in the form it compares with a value read back from it: a NUMERIC read
    // as a double compares as a double on PostgreSQL; a date kept as text compares as its
    // date part on SQLite.
    QString comparableNumber(const QString& expr) const;
    QString comparableDate(const QString& expr) const;

    // A text expression in the form that compares and sorts without regard to the case of any
    // letter (Romanian ones included), as TextFold does in memory: PostgreSQL's citext, the
    // registered fold collation on SQLite (its NOCASE folds A-Z only).
    QString caseInsensitiveText(const QString& expr) const;
    // The statement that opens a transaction that will write. SQLite takes the write lock at
    // once, so that a transaction that reads first waits for another connection's write
    // instead of failing when it comes to write; PostgreSQL locks rows as it goes.
    QString beginWriting() const;
    // Null-safe equality of a text with one bound parameter that tells every character apart,
    // case included, whatever the column's collation ("abc" does not equal "ABC").
    QString nullSafeEqualsExactly(const QString& expr) const;

private:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    Engine m_engine;
};

} // namespace tarvix::db
