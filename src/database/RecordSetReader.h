#pragma once

#include "Database.h"
#include "DriverValues.h"
#include "RecordSetColumn.h"

#include <QVector>
#include <memory>

class QSqlQuery;

namespace tarvix::db {

// Runs one SELECT forward-only and hands its rows out one at a time, so a caller can stop
// early or keep only some of them. Also tells the result's columns as the driver sees them.
class RecordSetReader {
public:
    // Throws DbError when the statement fails.
    RecordSetReader(const Database& db, const QString& sql, const QVariantList& params);
    ~RecordSetReader();
    RecordSetReader(const RecordSetReader&) = delete;
    RecordSetReader& operator=(const RecordSetReader&) = delete;

    // Names and kinds: the field type on PostgreSQL, the declared type on SQLite.
    QVector<RecordSetColumn> describe() const;

    // For a SELECT of one table (`sql`: no join, union, grouping or second SELECT, every
    // column that comes from a table coming from that one): the positions of its primary key's
    // columns among the result's, when the key is there whole and never Null; empty otherwise.
    // Such a result holds each of the table's rows at most once, so the key tells them apart.
    QVector<int> tableKey(const Database& db, const QString& sql) const;

    bool next();
    // The current row's values, dates as QDate for the columns of kind Date.
    QVector<QVariant> values(const QVector<RecordSetColumn>& columns) const;
    // One field of the current row as the driver gives it (the statement may read more fields
    // than the record set's columns).
    QVariant raw(int field) const;

private:
    std::unique_ptr<QSqlQuery> m_query;
    Engine m_engine;
    DriverValues m_driver;
};

} // namespace tarvix::db
