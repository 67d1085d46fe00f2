#pragma once

#include <Qt>

namespace tarvix::ui::GridRoles {

// Roles a grid asks of the model it is bound to; a model that does not answer one leaves
// the grid to its defaults.

// Cells: true for a row with changes the model holds but has not written yet.
constexpr int RowPendingRole = Qt::UserRole + 3;
// Horizontal header: the QMetaType id (int) of the column's declared type, so that an empty
// cell still reads a typed number or date in the user's notation.
constexpr int ValueTypeRole = Qt::UserRole + 100;
// Horizontal header: whether a value may be typed into the column of a new row (bool).
constexpr int NewRowEditableRole = Qt::UserRole + 101;
// Horizontal header: the sum of the column over all rows (a Decimal), when the model can give
// it without the grid reading every row (one SQL SUM for a paged record set).
constexpr int ColumnSumRole = Qt::UserRole + 102;
// Horizontal header: the most characters a text or code column takes (int; none when unlimited).
constexpr int MaxLengthRole = Qt::UserRole + 103;
// Horizontal header: the longest value of a column of codes (QString), so that no code is cut:
// answered when every value the column shows is one word of at most kCodeLength characters.
constexpr int WidestCodeRole = Qt::UserRole + 104;
constexpr int kCodeLength = 12;
// Horizontal header: the column as its rows declare it (a db::RecordSetColumn: its kind and
// scale), which types its cells in an export; none when the rows do not tell.
constexpr int ColumnRole = Qt::UserRole + 105;

} // namespace tarvix::ui::GridRoles
