#pragma once

#include "Database.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace tarvix::db {

// A new SQLite database that lives in memory for as long as a copy of the returned connection
// does, seen by nobody else: a private work area (an external file staged to be queried).
// A ReadOnlySession over it reads the same rows.
Database openPrivateMemoryDatabase();

// Registers the aggregates FIRST and LAST (the group's value of its first and of its last row,
// Null included) on an SQLite connection, as the query texts of import models name them.
void registerFirstLastAggregates(const Database& db);

// Fills a new table of a private memory database row by row, in one transaction, each value
// stored in its own type (texts, whole numbers, reals, dates as ISO texts, flags as 0 / 1,
// invalid or null QVariants as Null). The table's columns have no declared type.
class MemoryTableWriter {
public:
    // Creates the table; the names are quoted as given.
    MemoryTableWriter(const Database& db, const QString& table, const QStringList& columns);
    ~MemoryTableWriter();
    MemoryTableWriter(const MemoryTableWriter&) = delete;
    MemoryTableWriter& operator=(const MemoryTableWriter&) = delete;

    // One row, as many values as columns (missing ones are Null, extra ones dropped).
    void addRow(const QVector<QVariant>& values);
    // Commits the rows; a writer dropped without it leaves no table.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace tarvix::db
