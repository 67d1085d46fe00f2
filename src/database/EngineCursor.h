#pragma once

#include "Database.h"
#include "RecordSetColumn.h"

#include <QByteArrayView>
#include <QVariant>
#include <QVector>
#include <memory>

namespace tarvix::db {

// Runs one SELECT through the engine's own C API on the connection's handle (sqlite3_step and
// sqlite3_column_*, libpq's PQgetvalue) and hands its rows out one at a time, each field read
// as the engine keeps it: a pass over a million rows makes no QVariant and no QString unless
// its caller asks for one. value() gives what DriverValues gives through Qt's driver for the
// same field, so both paths read the same values.
//
// Values are bound as Qt's drivers bind them (Dialect::bindable, TypedTextError::checkValues
// first). On PostgreSQL the rows are streamed one at a time (Streamed, for a pass that keeps
// nothing) or received whole (Whole, for a pass that keeps every row anyway); the statement
// must read only types whose text a record set knows (readsAsEngine()).
class EngineCursor {
public:
    enum class Fetch { Streamed, Whole };
    // What a field of the current row holds.
    enum class Type { Null, Integer, Real, Number, Text, Date, Flag, Blob };

    // Throws DbError when the statement fails.
    EngineCursor(const Database& db, const QString& sql, const QVariantList& params, Fetch fetch);
    ~EngineCursor();
    EngineCursor(const EngineCursor&) = delete;
    EngineCursor& operator=(const EngineCursor&) = delete;

    // Whether rows of these columns are read here: on PostgreSQL only numbers, texts, dates and
    // flags are (a timestamp or a binary value goes through Qt's driver, which converts it).
    static bool readsAsEngine(const Database& db, const QVector<RecordSetColumn>& columns);

    int fieldCount() const;
    bool next();

    Type type(int field) const;
    bool isNull(int field) const { return type(field) == Type::Null; }
    // Integer and Flag fields (a Flag as 0/1).
    qint64 integer(int field) const;
    // Real fields.
    double real(int field) const;
    // The field's bytes: UTF-8 of a Text, the digits of a Number, ISO text of a Date, a Blob's
    // bytes. Valid until next().
    QByteArrayView bytes(int field) const;
    // Whether an Integer field is a 64-bit one (as Qt hands it over: qlonglong, else int).
    bool isWide(int field) const;
    // The field as DriverValues gives it through Qt's driver.
    QVariant value(int field) const;

private:
    struct Sqlite;
    struct Postgres;
    std::unique_ptr<Sqlite> m_sqlite;
    std::unique_ptr<Postgres> m_postgres;
};

// "?" placeholders as $1, $2 … (those inside quotes stay), and no trailing semicolon: a
// statement as PostgreSQL's own protocol takes it.
QString numberedPlaceholders(const QString& sql);

} // namespace tarvix::db
