#pragma once

#include "database/Database.h"
#include "database/RecordSetOptions.h"

#include <QPointer>
#include <QString>

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class DataGrid;
}

namespace tarvix::lookup {

// What a window hands to the column search when the user searches its grid: the query of the
// rows the grid shows, the searched column, the grid that shows the result and the database
// the search runs on. Filled by the opener just before the search dialog opens.
struct ColumnSearchRequest {
    // The query of the rows the grid shows with its bound values, and how the caller's record
    // set reads and writes them (its base table and key, ordering and paging): the result is
    // opened the same way.
    db::RecordSetOptions source;
    // The searched field, as the grid names it (without the brackets of its caption form).
    QString column;
    // The grid that is bound to the result; not owned.
    QPointer<ui::DataGrid> targetGrid;
    // True: the search runs on the common database, false: on the firm database.
    bool onCommonDatabase = false;
    // A connection of the caller's own; when given, it is used in place of the two above.
    db::Database connection;

    // The column as the dialog's caption shows it: "[" name "]".
    QString bracketedColumn() const;
    // The connection the search runs on.
    db::Database database() const;

    // A request over the rows a record set shows (its query, bound values, updating options,
    // and its current column-heading sort), on the record set's own connection.
    static ColumnSearchRequest fromRecordSet(const db::RecordSet& records, ui::DataGrid* grid, const QString& column,
                                             bool onCommonDatabase);
};

} // namespace tarvix::lookup
