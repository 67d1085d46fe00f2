#pragma once

#include "Database.h"
#include "RecordSetColumn.h"
#include "RecordSetRow.h"

#include <QVector>
#include <optional>

namespace tarvix::db {

// Writes the rows of an updatable record set to its base table with optimistic locking: an
// UPDATE or DELETE names, besides the key, the values the row had when it was read (texts
// compared exactly, whatever the column's collation), so that
// a row another user changed or deleted meanwhile is left alone and reported
// (RecordSetDataError RowChanged). Each write runs in its own transaction (a savepoint when
// one is open); constraint errors come back as RecordSetDataError with the common database's
// numbers.
class RecordSetWriter {
public:
    // Table and column names must be plain identifiers (checked by the record set).
    RecordSetWriter(const Database& db, const QString& table, const QVector<RecordSetColumn>& columns);

    // Writes the changed columns of an edited row. Returns the row's values as the table now
    // holds them (for the updatable columns; the others as they were), or the row's values
    // unchanged when no column changed.
    QVector<QVariant> update(const RecordSetRow& row) const;
    // Inserts a new row with the columns given a value; the table's defaults and identity fill
    // the others, and come back in the returned values.
    QVector<QVariant> insert(const RecordSetRow& row) const;
    void remove(const RecordSetRow& row) const;

    // Writes with the rights of the role that owns the table's schema, never more (see
    // SchemaOwner): for administration code that may run as a superuser over a table whose
    // owners could have planted a trigger on it.
    void runAsSchemaOwner() { m_asOwner = true; }

private:
    // The one row a write through the schema owner gave back; a conflict when none.
    std::optional<QVector<QVariant>> writtenByOwner(const QString& sql, const QVariantList& params) const;
    QString where(const QVector<QVariant>& original, QVariantList& params) const;
    QString returning() const;
    int writtenCount() const;
    QVector<QVariant> merged(const QVector<QVariant>& values, const QVector<QVariant>& written) const;
    [[noreturn]] void rowChanged() const;

    Database m_db;
    QString m_table;
    QVector<RecordSetColumn> m_columns;
    bool m_asOwner = false;
};

} // namespace tarvix::db
