#pragma once

// The benchmarks' raw baseline: the engine's own C API (sqlite3, libpq) on the connection's
// handle, in the same process, doing the same read as the project with nothing around it.

#include "BenchSupport.h"
#include "database/Database.h"
#include "database/RecordSet.h"
#include "database/EngineCursor.h"

#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace tarvix::bench {

// Prepares `sql` on sqlite3 with its "?" bound to the integers `params`; the caller finalizes it.
inline sqlite3_stmt* sqlitePrepared(sqlite3* db, const QString& sql, const QList<qint64>& params)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_int64(statement, i + 1, params.at(i));
    return statement;
}

// Runs `sql` on libpq (its "?" bound to the integers `params`) and gives its whole result; the
// caller clears it. Throws with the server's message when it returns no rows.
inline PGresult* pgRows(PGconn* connection, const QString& sql, const QList<qint64>& params)
{
    const QByteArray text = db::numberedPlaceholders(sql).toUtf8();
    QList<QByteArray> values;
    QList<const char*> pointers;
    for (qint64 p : params)
        values << QByteArray::number(p);
    for (const QByteArray& v : values)
        pointers << v.constData();
    PGresult* result =
        PQexecParams(connection, text.constData(), int(params.size()), nullptr, pointers.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error(message);
    }
    return result;
}

// Runs `sql` (its "?" bound to the integers `params`) and reads every value of every row;
// returns the rows read. SQLite: sqlite3_step and each field by its type; PostgreSQL: the whole
// result of PQexecParams and PQgetvalue of each field.
inline int rawScan(const db::Database& database, const QString& sql, const QList<qint64>& params = {})
{
    const QVariant handle = database.handle().driver()->handle();
    int rows = 0;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3_stmt* statement = sqlitePrepared(*static_cast<sqlite3* const*>(handle.constData()), sql, params);
        const int fields = sqlite3_column_count(statement);
        volatile qint64 sink = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int f = 0; f < fields; ++f) {
                switch (sqlite3_column_type(statement, f)) {
                case SQLITE_INTEGER:
                    sink = sink + sqlite3_column_int64(statement, f);
                    break;
                case SQLITE_FLOAT:
                    sink = sink + qint64(sqlite3_column_double(statement, f));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    sink = sink + sqlite3_column_bytes(statement, f) + (sqlite3_column_text(statement, f) != nullptr);
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
        return rows;
    }
    PGresult* result = pgRows(*static_cast<PGconn* const*>(handle.constData()), sql, params);
    rows = PQntuples(result);
    const int fields = PQnfields(result);
    volatile qint64 sink = 0;
    for (int r = 0; r < rows; ++r)
        for (int f = 0; f < fields; ++f)
            if (!PQgetisnull(result, r, f))
                sink = sink + PQgetlength(result, r, f) + (PQgetvalue(result, r, f)[0] != 0);
    PQclear(result);
    return rows;
}

// The rows of `sql` (its "?" bound to the integers `params`) read through the C API as the
// comparison's text rows (textRows()): each "label | field=value | ...", a value taken as the
// engine gives it (SQLite: by its storage class; PostgreSQL: its text, a boolean as 1 or 0, a
// NUMERIC by its exact digits).
// Not timed: it shows that a raw read measured gives the rows the program shows.
inline QStringList rawRows(const db::Database& database, const QString& sql, const QList<qint64>& params = {},
                           const QString& label = QStringLiteral("row"))
{
    const QVariant handle = database.handle().driver()->handle();
    QStringList rows;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3_stmt* statement = sqlitePrepared(*static_cast<sqlite3* const*>(handle.constData()), sql, params);
        const int fields = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells{label};
            for (int f = 0; f < fields; ++f) {
                QVariant value;
                switch (sqlite3_column_type(statement, f)) {
                case SQLITE_INTEGER:
                    value = qint64(sqlite3_column_int64(statement, f));
                    break;
                case SQLITE_FLOAT:
                    value = sqlite3_column_double(statement, f);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, f)),
                                              sqlite3_column_bytes(statement, f));
                    break;
                }
                cells << QString::fromUtf8(sqlite3_column_name(statement, f)).toLower() + QLatin1Char('=')
                        + cellText(value);
            }
            rows << cells.join(QStringLiteral(" | "));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    PGresult* result = pgRows(*static_cast<PGconn* const*>(handle.constData()), sql, params);
    constexpr Oid kBool = 16;
    constexpr Oid kNumeric = 1700;
    for (int r = 0; r < PQntuples(result); ++r) {
        QStringList cells{label};
        for (int f = 0; f < PQnfields(result); ++f) {
            QString value = QStringLiteral("NULL");
            if (!PQgetisnull(result, r, f)) {
                value = QString::fromUtf8(PQgetvalue(result, r, f), PQgetlength(result, r, f));
                if (PQftype(result, f) == kBool)
                    value = value == QLatin1String("t") ? QStringLiteral("1") : QStringLiteral("0");
                else if (PQftype(result, f) == kNumeric) // a number, as the record set reads it
                    if (const std::optional<Decimal> number = Decimal::fromString(value))
                        value = number->toShortString();
            }
            cells << QString::fromUtf8(PQfname(result, f)).toLower() + QLatin1Char('=') + value;
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    PQclear(result);
    return rows;
}

// The rows [first, first + count) of a record set, in its order, as rawRows() gives them.
inline QStringList recordSetRows(const db::RecordSet& records, int first, int count,
                                 const QString& label = QStringLiteral("row"))
{
    const QStringList names = records.fieldNames();
    QStringList rows;
    for (int row = qMax(0, first); row < qMin(records.rowCount(), first + count); ++row) {
        QStringList cells{label};
        for (int c = 0; c < records.columnCount(); ++c)
            cells << names.value(c).toLower() + QLatin1Char('=') + cellText(records.value(row, c));
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace tarvix::bench
