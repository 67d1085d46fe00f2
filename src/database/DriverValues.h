#pragma once

#include <QVariant>
#include <QVector>

class QSqlQuery;
class QSqlRecord;

namespace tarvix::db {

// How the values of an executed query are read, the same on every path (results, scalars,
// record sets, rows a write returns): a number column that the driver hands over as its text
// (PostgreSQL's NUMERIC: every connection reads numbers at high precision) becomes a Decimal
// without the trailing zeros of the column's scale, "12.500000" read as 12.5, so that no digit
// goes through a double. Every other value stays as the driver gave it; SQLite's REAL comes as
// the double it holds, which Decimal::fromVariant reads as the digits that were written.
// On SQLite a column is one of numbers only when its type is declared so: one that declares no
// type (an expression, a staged file's column) holds each value in its own type, and its texts
// stay texts, "0201100000" with its zero, even where the first row holds a real (which Qt's
// driver then reports as the column's type).
class DriverValues {
public:
    DriverValues() = default;
    // The columns of an executed query.
    explicit DriverValues(const QSqlQuery& query);

    QVariant value(const QSqlQuery& query, int column) const;
    // A number's text as the driver gives it, as a Decimal; the text itself when it is none
    // (PostgreSQL's NaN).
    static QVariant exactNumber(const QVariant& text);

private:
    QVector<bool> m_numeric; // the columns of numbers read as text
};

} // namespace tarvix::db
