#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvix::db {

// One column of an ordering; names are the result's field names (any case).
struct RecordSetSortKey {
    QString column;
    bool descending = false;
};

// A second table that an updatable set writes some of its columns to: a join whose rows pair
// one to one with the base table's rows (the descriptions of a catalogue and their second
// table, say). Its key columns locate its row, by the names the result gives them; `columns`
// are the result's columns that belong to it (they carry its column names) and are written to
// it, never to the base table.
struct RecordSetJoinedTable {
    QString table;
    QStringList keyColumns;
    QStringList columns;
};

// What to open a record set on, and how it may write back.
struct RecordSetOptions {
    // The SELECT and its bound "?" values.
    QString sql;
    QVariantList params;

    // Updating: the base table and its key columns. Without a table the set is read-only.
    // The key columns are unique and never Null; a read-only set may name them too, and then
    // its rows are ordered and found again by them (else by every column).
    QString table;
    QStringList keyColumns;
    // Columns written back; empty means every column of the result. They must carry the
    // base table's column names.
    QStringList updatableColumns;
    // Tables besides the base table that edited rows are written to, each in the same
    // transaction as the base table's write. Such a set only updates rows: adding and deleting
    // are refused (std::logic_error).
    QList<RecordSetJoinedTable> joinedTables;
    // Columns the user may not edit in a grid (code may still set them).
    QStringList lockedColumns;

    // Columns read as dates besides those the driver or the declared type marks as DATE
    // (computed columns, for example).
    QStringList dateColumns;

    // Order of the rows: by these columns, then by the key columns (or by every column when
    // there is no key), so that the order is total and pages never overlap. A result loaded
    // whole keeps the query's own order when this is empty.
    QList<RecordSetSortKey> orderBy;

    // Results of at most this many rows are loaded whole; larger ones are read in pages of
    // pageSize rows, of which at most cachedPages stay in memory. Loading whole reads every
    // row before the first paint, so the limit stays near a few pages: a set just under it
    // must not paint later than a large one, whose first paint is its count and one page.
    int wholeLoadLimit = 1000;
    int pageSize = 250;
    int cachedPages = 16;
};

} // namespace tarvix::db
