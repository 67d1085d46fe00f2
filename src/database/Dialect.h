#pragma once

#include "Engine.h"
#include "RecordSetColumn.h"

#include "core/DecimalFwd.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvix::db {

// What differs between the engines in the SQL text that logic and windows build: identifier
// quoting, the expressions spelled differently, locking clauses and the row identity. What the
// database layer does differently itself (driver, scripts, binding, transactions, locks,
// catalogue reads) is EngineDialect's.

class Dialect {
public:
    static const Dialect& of(Engine engine);

    Engine engine() const { return m_engine; }

    // Capabilities.
    bool databasesAreSchemas() const { return m_engine == Engine::Postgres; }
    bool hasRoles() const { return m_engine == Engine::Postgres; }
    // Whether each database is a file of its own in the server's folder (which then has to be
    // there and be writable) rather than a schema of the server's one database.
    bool databasesAreFiles() const { return !databasesAreSchemas(); }

    QString quoteIdentifier(const QString& identifier) const;

    // A number the program computed (a product, a quotient), as a column of `decimals`
    // decimals keeps it: rounded half away from zero to those decimals, as PostgreSQL rounds a
    // value for a NUMERIC(p, decimals) column; on SQLite then the number its real holds, so that
    // EngineDialect::bindable() never refuses a computed value. Numbers of up to 15 significant digits, once
    // rounded, come back unchanged on both engines.
    Decimal storedNumber(const Decimal& computed, int decimals) const;
    // storedNumber() as the value to bind, in the form EngineDialect::bindable() gives it (on
    // SQLite the whole number or the real), so that binding does not work it out again.
    QVariant storedValue(const Decimal& computed, int decimals) const;

    // The sum of a numeric expression over a group, exact on both engines: PostgreSQL's SUM over
    // NUMERIC; on SQLite the registered exact_sum, which adds the stored values as the program
    // reads them, as Decimal, where SUM would add reals (docs/rules.md, "Exact numbers on both
    // servers"). Read the result with Decimal::fromVariant (SQLite gives its text); Null when
    // every value is Null. For queries only, never in a schema script.
    QString exactSum(const QString& expr) const;

    // A bound parameter or text read as a date (SQLite keeps dates as ISO text; a CAST there
    // would turn the text into a number).
    QString asDate(const QString& expr) const;
    // Expressions: the year of a date as an integer, a date plus a whole number of days.
    QString yearOf(const QString& dateExpr) const;
    // The month (1-12) of a date expression, as an integer.
    QString monthOf(const QString& dateExpr) const;
    QString addDays(const QString& dateExpr, const QString& daysExpr) const;

    // Null-safe equality with one bound parameter: true when both sides are Null.
    QString nullSafeEquals(const QString& expr) const;
    // An ordering term with Nulls first when ascending and last when descending, the same on
    // both engines (their defaults differ).
    QString orderTerm(const QString& expr, bool descending) const;
    // Whether the engine's own order already puts Nulls first ascending and last descending, as
    // orderTerm() does: then an index serves orderTerm() as it is. PostgreSQL's own order puts
    // them the other way, so there an index serves only a term over rows without Nulls.
    bool ordersNullsFirst() const { return m_engine == Engine::Sqlite; }
    // The expression to read beside a column whose driver value does not bind back as exactly
    // the stored value (PostgreSQL's floating-point columns read as a double, timestamps read to
    // the millisecond): its text, which a comparison with the column takes as the stored value.
    // Empty when the value read binds back as it is (NUMERIC is read exactly, DriverValues).
    QString exactText(const QString& expr, RecordSetColumnKind kind) const;
    // Paging clause with two bound parameters: the number of rows, then the rows to skip.
    QString limitOffset() const { return QStringLiteral(" LIMIT ? OFFSET ?"); }
    // Every row after a number of skipped rows (one bound parameter).
    QString offsetOnly() const;
    // Case-insensitive LIKE of an expression against one bound pattern, with "\" as escape.
    QString likeInsensitive(const QString& expr) const;
    // Text to match literally in such a pattern: "\", "%" and "_" escaped with "\".
    static QString escapeLike(const QString& text);
    // A stored value in the form it compares with a value read back from it: a number read as a
    // double (a floating-point column) compares as a double on PostgreSQL; a date kept as text
    // compares as its date part on SQLite.
    QString comparableNumber(const QString& expr) const;
    QString comparableDate(const QString& expr) const;
    // A number in point notation without trailing zeros (5.5, 12), as text; Null stays Null. On
    // SQLite a real's text has 15 significant digits: read a quantity itself to have all of them.
    QString numberText(const QString& expr) const;
    // Quantities (and amounts) summed and subtracted exactly in SQL where a view must (the
    // anomaly and stock views): exactQuantity(x) is a stored number of at most 6 decimals as a
    // number that adds and subtracts without error: on SQLite its whole millionths, an integer
    // (exact for every number of up to 15 significant digits, all that SQLite keeps); on
    // PostgreSQL the NUMERIC itself. quantityFigure(e) turns such a sum or difference back into
    // a number as stored: on SQLite the real nearest to it (the one a bound Decimal gives), which
    // reads back as its 6 decimals. Schema scripts write them EXACT_QUANTITY(expr) and
    // QUANTITY_FIGURE(expr).
    QString exactQuantity(const QString& expr) const;
    QString quantityFigure(const QString& expr) const;

    // Literals for SQL text that a user reads and may edit (the query builder's conditions):
    // a text quoted so that no character of it, quotes and backslashes included, ends the
    // literal (a NUL has no literal: std::invalid_argument); a date as the engine compares it
    // with a stored date.
    QString textLiteral(const QString& text) const;
    QString dateLiteral(const QDate& date) const;

    // A text expression in the form that compares and sorts without regard to the case of any
    // letter (Romanian ones included), as TextFold does in memory: PostgreSQL's citext, the
    // registered fold collation on SQLite (its NOCASE folds A-Z only).
    QString caseInsensitiveText(const QString& expr) const;
    // The condition that a text expression equals one bound parameter, the value given (the
    // caller binds it), as caseInsensitiveText() on both sides compares them, written so that an
    // index on the expression serves it: PostgreSQL an index on caseInsensitiveText(expr); SQLite
    // an index on "expr COLLATE NOCASE" whenever NOCASE finds the same rows for the value
    // (TextFold::asciiCaseDecides), the fold collation, which no index holds, otherwise.
    QString caseInsensitiveEquals(const QString& expr, const QString& value) const;
    // A text expression in the form that compares and sorts by code point, every character
    // told apart, case included, the same on both engines: what orders texts that
    // caseInsensitiveText() finds equal.
    QString byCodePoint(const QString& expr) const;
    // A number as text with a decimal point, rounded to `decimals` decimals and without
    // trailing zeros ("12", "0.5", "0.000001"), the same on both engines.
    QString decimalText(const QString& expr, int decimals) const;
    // The clause that ends a SELECT whose rows of the table `alias` the transaction is going to
    // change, so that another transaction waits for them instead of reading them as they were:
    // " FOR UPDATE OF alias" on PostgreSQL; nothing on SQLite, whose writing transaction already
    // holds the whole database. Whether there is such a clause: locksRows().
    QString lockRowsFor(const QString& alias) const;
    bool locksRows() const { return m_engine == Engine::Postgres; }
    // Whether the engine runs functions of the program's own stored in the database (made by a
    // schema step): PostgreSQL does; SQLite keeps none.
    bool runsStoredFunctions() const { return m_engine == Engine::Postgres; }
    // Texts as one value to bind where the statement takes it as CAST(? AS TEXT[]): PostgreSQL's
    // array notation, every element quoted. Only for an engine that runs stored functions.
    QString textArrayValue(const QStringList& texts) const;
    // How many rows one statement that writes many rows of one kind should carry at most: on
    // PostgreSQL every statement is a round trip to the server, so many; SQLite runs in the
    // process, where one prepared single-row statement run again is the fastest through the
    // Qt driver.
    int rowsPerStatement() const { return m_engine == Engine::Postgres ? 100 : 1; }
    // Null-safe equality of a text with one bound parameter that tells every character apart,
    // case included, whatever the column's collation ("abc" does not equal "ABC").
    QString nullSafeEqualsExactly(const QString& expr) const;

    // The expression that names a row of a table for as long as the row is not changed (a
    // column to select and to compare with rowMatches()).
    QString rowIdentity() const;
    // The condition that picks the row whose rowIdentity() value is the one bound parameter.
    QString rowMatches() const;
    // The condition that picks the rows whose rowIdentity() values are the `count` bound
    // parameters (at least one), served by the row identity itself.
    QString rowMatchesAny(int count) const;

    // An unquoted identifier as the catalogue stores it: PostgreSQL folds it to lower case,
    // SQLite keeps it as written. Both fold the letters A-Z only.
    QString foldIdentifier(const QString& unquoted) const;
    // Whether two identifiers as stored name the same object: exactly on PostgreSQL, without
    // regard to the case of A-Z on SQLite.
    bool sameIdentifier(const QString& a, const QString& b) const;


private:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    Engine m_engine;
};

} // namespace tarvix::db
