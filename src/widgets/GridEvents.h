#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvix::ui {

// A cell value about to be stored. A handler may change newValue (a code completed, a value
// picked from a list); the grid stores what it holds when the handler accepts.
struct GridCellChange {
    int row = -1;
    int column = -1;
    QVariant oldValue;
    QVariant newValue;
};

// Colours (0x00BBGGRR) that one row takes instead of the grid's own row colours.
struct GridRowStyle {
    std::optional<quint32> backColor;
    std::optional<quint32> foreColor;
};

// The notifications of a grid that can refuse or that supply behaviour. Rows are the
// model's rows, columns the grid's column positions. Every member may stay empty.
struct GridEvents {
    // Before a cell's editor opens; false keeps the cell closed.
    std::function<bool(int row, int column)> beforeCellEdit;
    // Before a typed or toggled value is stored in the model; false refuses it and keeps the
    // editor open with the typed text.
    std::function<bool(GridCellChange& change)> beforeCellUpdate;
    // Before a changed row is stored (on leaving the row or commitEdits()); false refuses:
    // the row stays current with its changes.
    std::function<bool(int row)> beforeRowUpdate;
    // Stores a changed row; default the model's submit(). False when it failed: whoever
    // failed reports it (DataGrid::showDataError) and the row stays current with its changes.
    std::function<bool(int row)> storeRow;
    // Drops a row's pending changes (the second Esc); default the model's revert(). A row the
    // grid added and that is still in the model afterwards is removed.
    std::function<void(int row)> revertRow;
    // Before a row is deleted, ahead of the grid's own question; false keeps the row (the
    // handler shows any message of its own).
    std::function<bool(int row)> beforeDelete;
    // Deletes a row; default the model's removeRow(). False when it failed.
    std::function<bool(int row)> deleteRow;
    // The colours of one row, asked while it is drawn; nothing keeps the grid's row colours.
    std::function<std::optional<GridRowStyle>(int row)> rowStyle;
    // The text shown for a data error (number, source "TDBGrid", the error's own description);
    // default the description.
    std::function<QString(int number, const QString& source, const QString& description)> errorText;
};

} // namespace tarvix::ui
