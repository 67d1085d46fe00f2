/*
 * Takes a cell's text from its editor into the model and then the changed row into storage, with a
 * refusal possible at each stage. commitEditor() turns the text into a value, storeCell() puts it
 * past the handler and setModelValue() writes it; the row is then marked in m_rows until
 * storeRow() or cancelRow() clears it. An open editor has to be committed before its row is
 * stored, the order commitAll() keeps. A refused step leaves the editor open or the row marked,
 * ready for another try.
 */
#include "GridEditor.h"

#include "DataGrid.h"
#include "GridDataErrorText.h"
#include "GridDelegate.h"
#include "GridDropDown.h"
#include "GridModelAdapter.h"
#include "GridRoles.h"
#include "GridValueParser.h"
#include "MessageBox.h"

namespace tarvix::ui {

GridEditor::GridEditor(DataGrid& grid) : m_grid(grid) {}

// --- The open cell editor ---

void GridEditor::editorOpened(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    // Persistent, so the index follows its cell when rows are inserted or removed above it, and
    // turns invalid when its row goes.
    m_index = index;
    m_refused = false;
}

bool GridEditor::isEditorAt(const QModelIndex& index) const
{
    return m_editor && m_index.isValid() && m_index == index;
}

int GridEditor::editorRow() const
{
    return m_editor && m_index.isValid() ? m_grid.rowOf(m_index) : -1;
}

void GridEditor::editorClosed(QWidget* editor)
{
    if (editor != m_editor)
        return;
    m_editor = nullptr;
    m_index = QPersistentModelIndex();
    m_refused = false;
}

void GridEditor::discardEditor()
{
    QWidget* editor = m_editor;
    // The state is cleared first, so whatever the closing sets off finds no open editor and has
    // nothing to commit.
    editorClosed(editor);
    if (editor)
        m_grid.closeEditorWidget(editor);
}

void GridEditor::commitRequested(QWidget* editor)
{
    // An editor other than the open one is not committed and leaves no refusal.
    m_refused = editor == m_editor && !commitEditor();
}

bool GridEditor::takeRefusal(QWidget* editor)
{
    const bool refused = m_refused && editor == m_editor;
    // Cleared by any call, so one refusal holds back one close at most.
    m_refused = false;
    return refused;
}

bool GridEditor::commitEditor()
{
    QWidget* editor = m_editor;
    if (!editor || !m_index.isValid())
        return true;
    const int row = m_grid.rowOf(m_index);
    const int column = m_grid.columnOf(m_index);
    const QString text = GridDelegate::editorText(editor);
    const int chosen = GridDelegate::chosenListRow(editor);
    // Choosing the entry the cell already holds still goes on, so that dropDownRowChosen can be
    // reported for it.
    if (text == GridDelegate::originalText(editor) && chosen < 0)
        return true;

    const GridColumn& setup = m_grid.column(column);
    QVariant value;
    int listRow = -1;
    if (setup.dropDown) {
        if (text.trimmed().isEmpty() && setup.dropDown->emptyAllowed) {
            value = QVariant(QMetaType::fromType<QString>());
        } else {
            listRow = setup.dropDown->findCode(text);
            if (listRow < 0) {
                MessageBox::show(QStringLiteral("Selectati o valoare din lista"), QStringLiteral("Mesaj"),
                                 MessageBox::Icon::Error, MessageBox::Buttons::Ok, &m_grid);
                GridDelegate::openList(editor);
                return false;
            }
            // The list's own value is stored, not the typed text: " ro" typed for "RO" stores
            // "RO".
            value = setup.dropDown->code(listRow);
        }
    } else {
        const GridValueKind kind = m_grid.valueKind(row, column);
        const auto parsed = GridValueParser::parse(text, kind, m_grid.locale());
        if (!parsed) {
            m_grid.showDataError(GridDataError::TypeMismatch, QString(), row, column);
            return false;
        }
        value = *parsed;
    }
    return storeCell(row, column, value, listRow);
}

// --- Cells ---

bool GridEditor::mayEdit(int row, int column) const
{
    if (row < 0 || column < 0 || m_grid.adapter()->isUnbound(column))
        return false;
    const GridColumn& setup = m_grid.column(column);
    if (setup.locked || setup.button == GridButton::Cell)
        return false;
    if (!(m_grid.adapter()->flags(m_grid.adapter()->index(row, column)) & Qt::ItemIsEditable))
        return false;
    // With adding allowed and updating not, the add row alone can be edited.
    return m_grid.isAddRow(row) ? m_grid.allowAddNew() : m_grid.allowUpdate();
}

bool GridEditor::storeCell(int row, int column, const QVariant& value, int listRow)
{
    GridCellChange change{row, column, m_grid.cellValue(row, column), value};
    const GridEvents& events = m_grid.events();
    if (events.beforeCellUpdate && !events.beforeCellUpdate(change))
        return false;
    // Asked before the write, which may turn the add row into an ordinary record.
    const bool added = m_grid.isAddRow(row);
    if (!setModelValue(row, column, change.newValue))
        return false;
    // Marked before the signals, so their slots already see the row as changed.
    m_rows.markChanged(row, added);
    if (listRow >= 0)
        emit m_grid.dropDownRowChosen(row, column, listRow);
    emit m_grid.cellUpdated(row, column);
    m_grid.viewport()->update();
    return true;
}

bool GridEditor::setModelValue(int row, int column, const QVariant& value)
{
    // A data error the model reports on the way names this cell's column.
    const QPair<int, int> before = m_grid.m_storingCell;
    m_grid.m_storingCell = {row, column};
    GridModelAdapter* adapter = m_grid.adapter();
    const bool stored = adapter->setData(adapter->index(row, column), value, Qt::EditRole);
    // Put back rather than cleared, as a write may run inside another one's setData().
    m_grid.m_storingCell = before;
    return stored;
}

bool GridEditor::writeCell(int row, int column, const QVariant& value)
{
    const bool added = m_grid.isAddRow(row);
    if (!setModelValue(row, column, value))
        return false;
    // One changed row is tracked at a time: with row 2 changed, a write to current row 3 leaves
    // row 2 marked. A write to a row that is not current is not tracked.
    if (row == m_grid.currentRecord() && (!m_rows.isChanged() || m_rows.row() == row))
        m_rows.markChanged(row, added);
    m_grid.viewport()->update();
    return true;
}

void GridEditor::toggleCheck(int row, int column)
{
    if (!mayEdit(row, column))
        return;
    const GridEvents& events = m_grid.events();
    if (events.beforeCellEdit && !events.beforeCellEdit(row, column))
        return;
    const QVariant old = m_grid.cellValue(row, column);
    const bool ticked = GridDelegate::isTicked(old);
    // A bool stays a bool; anything else becomes a number: -1 counts as ticked and gives 0, and
    // the next toggle gives 1.
    const QVariant next = old.typeId() == QMetaType::Bool ? QVariant(!ticked) : QVariant(ticked ? 0 : 1);
    storeCell(row, column, next);
}

// --- Rows ---

bool GridEditor::storeRow()
{
    const int row = m_rows.row();
    // Nothing changed counts as success, so a caller such as commitAll() succeeds too.
    if (row < 0)
        return true;
    const GridEvents& events = m_grid.events();
    if (events.beforeRowUpdate && !events.beforeRowUpdate(row))
        return false;
    QAbstractItemModel* model = m_grid.sourceModel();
    const bool stored = events.storeRow ? events.storeRow(row) : (!model || model->submit());
    if (!stored)
        return false;
    // Cleared only after a successful store, and before the signal, so a slot that calls
    // storeRow() does not store the row twice.
    m_rows.clear();
    emit m_grid.rowUpdated(row);
    m_grid.viewport()->update();
    return true;
}

bool GridEditor::commitAll()
{
    if (m_editor) {
        if (!commitEditor()) {
            // Checked again, since the message or a handler may have led to the editor's
            // destruction; m_editor is then null.
            if (m_editor)
                m_editor->setFocus();
            return false;
        }
        discardEditor();
    }
    return storeRow();
}

bool GridEditor::modelRowPending(int row) const
{
    return row >= 0 && row < m_grid.recordCount()
           && m_grid.adapter()->index(row, 0).data(GridRoles::RowPendingRole).toBool();
}

void GridEditor::cancelRow()
{
    if (!m_rows.isChanged()) {
        // A change the model holds for the current row without the grid's knowing (made by
        // code, a row added by code) is dropped all the same.
        const int row = m_grid.currentRecord();
        if (!modelRowPending(row))
            return;
        discardEditor();
        if (m_grid.events().revertRow)
            m_grid.events().revertRow(row);
        else if (QAbstractItemModel* model = m_grid.sourceModel())
            model->revert();
        m_grid.viewport()->update();
        return;
    }
    discardEditor();
    const int row = m_rows.row();
    const bool added = m_rows.isAdded();
    m_rows.clear();
    const int before = m_grid.recordCount();
    if (m_grid.events().revertRow)
        m_grid.events().revertRow(row);
    else if (QAbstractItemModel* model = m_grid.sourceModel())
        model->revert();
    // A revert that took the added row out has lowered the count, and nothing more is removed.
    // With 5 records before and still 5 after, the added row 4 is there yet and goes now.
    if (added && m_grid.recordCount() == before && row < m_grid.recordCount())
        m_grid.adapter()->removeRows(row, 1);
    m_grid.viewport()->update();
}

void GridEditor::deleteRow(int row)
{
    if (!m_grid.allowDelete() || row < 0 || m_grid.isAddRow(row) || row >= m_grid.recordCount())
        return;
    const GridEvents& events = m_grid.events();
    if (events.beforeDelete && !events.beforeDelete(row))
        return;
    // An empty question deletes without asking; No and Cancel both keep the row.
    if (!m_grid.deleteQuestion().isEmpty()
        && MessageBox::show(m_grid.deleteQuestion(), QString(), MessageBox::Icon::Question,
                            MessageBox::Buttons::YesNoCancel, &m_grid)
               != MessageBox::Answer::Yes)
        return;
    discardEditor();
    if (m_rows.isChanged() && m_rows.row() == row) {
        const bool added = m_rows.isAdded();
        cancelRow();
        // cancelRow() has already dropped an added row. Going on would delete whichever record now
        // has its number.
        if (added) {
            emit m_grid.rowDeleted(row);
            return;
        }
    }
    const bool deleted = events.deleteRow ? events.deleteRow(row) : m_grid.adapter()->removeRows(row, 1);
    if (deleted)
        emit m_grid.rowDeleted(row);
}

} // namespace tarvix::ui
