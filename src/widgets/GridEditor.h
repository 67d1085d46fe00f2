#pragma once

#include "GridRowState.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tarvix::ui {

class DataGrid;

// The editing rules of a bound grid, apart from its view:
// - the open cell editor: its typed text is checked (drop-down list, number or date notation)
//   and passes GridEvents::beforeCellUpdate before it goes into the model; a refusal keeps it
//   open;
// - the changed row: stored as a whole (beforeRowUpdate, then storeRow or the model's
//   submit()) or dropped (revertRow or the model's revert(), removing a row the grid added);
// - deleting a row after beforeDelete and the grid's question; toggling a check box.
class GridEditor {
public:
    explicit GridEditor(DataGrid& grid);

    // --- The open cell editor ---
    void editorOpened(QWidget* editor, const QModelIndex& index);
    QWidget* editor() const { return m_editor; }
    bool isEditorAt(const QModelIndex& index) const;
    int editorRow() const;
    // Stores the editor's value when it changed. False when refused: the editor stays open.
    bool commitEditor();
    // Closes the editor without storing its text.
    void discardEditor();
    // The view closed the editor.
    void editorClosed(QWidget* editor);
    // The view asks to store an editor's value; the refusal is kept for the close that follows.
    void commitRequested(QWidget* editor);
    // True once after a refused commit of this editor: its close is to be ignored.
    bool takeRefusal(QWidget* editor);

    // --- Cells ---
    bool mayEdit(int row, int column) const;
    // A value from the user: checked by beforeCellUpdate, stored, reported.
    bool storeCell(int row, int column, const QVariant& value, int listRow = -1);
    // A value from the program: stored without checks; a change of the current row counts as
    // the row's change.
    bool writeCell(int row, int column, const QVariant& value);
    void toggleCheck(int row, int column);

    // --- Rows ---
    const GridRowState& rowState() const { return m_rows; }
    GridRowState& rowState() { return m_rows; }
    bool storeRow();
    // The editor's value, then the changed row.
    bool commitAll();
    // Drops the changed row's changes, or the model's pending change of the current row.
    void cancelRow();
    // True when the model holds an unwritten change of `row` (GridRoles::RowPendingRole).
    bool modelRowPending(int row) const;
    void deleteRow(int row);

private:
    // The model's setData, with the cell known to a data error it reports.
    bool setModelValue(int row, int column, const QVariant& value);

    DataGrid& m_grid;
    GridRowState m_rows;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_index;
    bool m_refused = false;
};

} // namespace tarvix::ui
