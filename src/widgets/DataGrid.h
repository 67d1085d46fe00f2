#pragma once

#include "GridColours.h"
#include "GridColumn.h"
#include "GridColumnSet.h"
#include "GridEditor.h"
#include "GridEvents.h"
#include "GridTypeAhead.h"
#include "GridValueParser.h"

#include <QTableView>

class QTransposeProxyModel;

namespace tarvix::ui {

class GridDelegate;
class GridFooter;
class GridFrozenView;
class GridModelAdapter;

// The program's data grid: a table view bound to any table model (a record set's model as a
// rule), with per-column set-up (GridColumn), row colours, a footer row, frozen left columns,
// type-ahead find on read-only grids, a transposed view (fields as rows) and the editing rules
// of a bound grid:
// - a typed value passes the column's checks (drop-down list, number or date notation) and
//   GridEvents::beforeCellUpdate, then goes into the model; a refused value keeps the editor
//   open with what was typed;
// - the row's changes are stored as a whole when the current row changes or commitEdits()
//   runs, after GridEvents::beforeRowUpdate; a refused row stays current;
// - Esc in an editor undoes the cell; Esc outside an editor drops the row's changes;
// - deleting (Ctrl+Del, or Del on a row selected through its header) runs
//   GridEvents::beforeDelete, then asks the delete question (Yes, No, Cancel), then deletes.
// An editor that loses the focus to another control keeps its text until the cell is left or
// commitEdits() runs: a window calls commitEdits() before it reads the rows. Values are read
// and written with Qt::EditRole; by default a row is stored with the model's submit() and
// dropped with its revert(). Rows are the model's rows and columns its columns (unbound
// columns follow), in the normal and the transposed view alike.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    using QTableView::edit;

    // --- Binding ---
    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const;
    GridModelAdapter* adapter() const { return m_adapter; }
    int recordCount() const;
    int fieldCount() const;
    bool isAddRow(int row) const;

    // --- Columns ---
    void setColumn(int column, const GridColumn& setup);
    const GridColumn& column(int column) const { return m_columns.at(column); }
    // Appends a column bound to no field (a button column, for example); returns its position.
    int addUnboundColumn(const GridColumn& setup);
    void setColumnWidthTwips(int column, int widthTwips);
    int columnWidthTwips(int column) const;
    void setFieldHidden(int column, bool hidden);
    bool isFieldHidden(int column) const;
    // The field's name in the model (not its caption).
    QString fieldName(int column) const;
    // The caption the heading shows.
    QString caption(int column) const;
    void setHeadingAlignment(Qt::Alignment alignment);
    void setHeadingsBold(bool bold);
    // Room for this many lines of heading text, long captions wrapping (after the heading font is set).
    void setHeadingLines(int lines);
    void setRowHeightTwips(int heightTwips);

    // --- Editing permissions ---
    void setAllowUpdate(bool allow);
    bool allowUpdate() const { return m_allowUpdate; }
    void setAllowAddNew(bool allow);
    bool allowAddNew() const { return m_allowAddNew; }
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    bool allowDelete() const { return m_allowDelete; }
    // The question asked before a row is deleted; empty asks nothing.
    void setDeleteQuestion(const QString& question) { m_deleteQuestion = question; }
    QString deleteQuestion() const { return m_deleteQuestion; }

    // --- Looks ---
    void setColours(const GridColours& colours);
    const GridColours& colours() const { return m_colours; }
    void setAlternatingRowColours(bool on);
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const { return m_frozenCount; }
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    // A footer's text given by the caller, shown as plain text (locale notation).
    void setFooterValue(int column, const QVariant& value);
    // What the footer of a column shows (a sum for GridColumn::footerSum).
    QString footerText(int column) const;
    void setTransposed(bool transposed);
    bool isTransposed() const { return m_transpose != nullptr; }

    // Enter moves to the next cell as Tab does (from the cell or its editor, the last column
    // wrapping to the next row), instead of only closing the editor.
    void setEnterMovesToNextCell(bool on) { m_enterMovesToNextCell = on; }
    bool enterMovesToNextCell() const { return m_enterMovesToNextCell; }

    // --- Type-ahead find (read-only grids) ---
    void setTypeAheadEnabled(bool enabled) { m_typeAheadEnabled = enabled; }
    QString typeAheadText() const { return m_typeAhead.text(); }
    void clearTypeAhead();

    // --- Cells ---
    int currentRecord() const;
    int currentField() const;
    void setCurrentCell(int row, int column);
    QVariant cellValue(int row, int column) const;
    // How typed text in a column becomes a value: its format, else the type the model declares
    // for it, else the value the cell holds.
    GridValueKind valueKind(int row, int column) const;
    // The text the cell shows, formatted.
    QString cellText(int row, int column) const;
    // Writes a value as the program's own change of the row (not checked, no events); the
    // row counts as changed. False when the model refuses.
    bool setCellValue(int row, int column, const QVariant& value);

    // --- Row changes ---
    // Stores the open editor's value and the changed row. False when either is refused.
    bool commitEdits();
    bool isRowChanged() const { return m_editing.rowState().isChanged(); }
    int changedRow() const { return m_editing.rowState().row(); }
    // Drops the changes of the changed row (the second Esc).
    void cancelRowChanges();
    void deleteCurrentRow();
    // Shows a data error (number 0 shows nothing) with the text of GridEvents::errorText,
    // the critical icon and the title "EROARE". The description is the grid's own
    // (gridDataErrorDescription) for the errors it knows, naming the cell's column by its
    // heading: the cell given, else the cell being stored when the error came; any other
    // error keeps `description`.
    void showDataError(int number, const QString& description, int row = -1, int column = -1);

    GridEvents& events() { return m_events; }
    const GridEvents& events() const { return m_events; }

    // --- Mapping between the view and rows/columns ---
    QModelIndex viewIndex(int row, int column) const;
    int rowOf(const QModelIndex& index) const;
    int columnOf(const QModelIndex& index) const;
    // The heading of the columns: horizontal in the normal view, vertical when transposed.
    QHeaderView* columnHeader() const;
    // Visible bound and unbound columns in display order.
    QList<int> visibleColumnsInOrder() const;

    // The open editor, if any (for tests and handlers that read the typed text).
    QWidget* cellEditor() const { return m_editing.editor(); }
    GridDelegate* gridDelegate() const { return m_delegate; }

    // Keeps the current cell clear of the frozen columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The view's own keyboard search is replaced by the type-ahead find.
    void keyboardSearch(const QString& search) override;

signals:
    void cellUpdated(int row, int column);
    void rowUpdated(int row);
    void rowDeleted(int row);
    void buttonClicked(int row, int column);
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void dropDownRowChosen(int row, int column, int listRow);
    void typeAheadHintChanged(const QString& hint);
    void headerClicked(int column);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    friend class GridEditor;
    void editorCreated(QWidget* editor, const QModelIndex& index);
    void closeEditorWidget(QWidget* editor);
    void bindViewModel();
    void applyAllColumns();
    void restoreCurrent(const QModelIndex& previous);
    void clickButton(const QModelIndex& index);
    bool typeAhead(QKeyEvent* event);
    bool specialKey(QKeyEvent* event);
    // The cell Tab moves to becomes current (the last column wraps to the next row).
    void moveToNextCell();
    void layoutOverlays();
    void refreshFooter();

    GridModelAdapter* m_adapter = nullptr;
    GridColumnSet m_columns;
    GridEditor m_editing;
    // The cell whose value goes into the model (row, column), for a data error on the way.
    QPair<int, int> m_storingCell{-1, -1};
    QTransposeProxyModel* m_transpose = nullptr;
    GridDelegate* m_delegate = nullptr;
    GridFooter* m_footer = nullptr;
    GridFrozenView* m_frozen = nullptr;
    GridColours m_colours;
    GridEvents m_events;
    GridTypeAhead m_typeAhead;
    bool m_typeAheadEnabled = false;
    bool m_enterMovesToNextCell = false;
    bool m_allowUpdate = true;
    bool m_allowAddNew = false;
    bool m_allowDelete = false;
    QString m_deleteQuestion = QStringLiteral("Stergeti inregistrarea ?");
    int m_frozenCount = 0;
    bool m_restoringCurrent = false;
    bool m_footerWanted = false;
    bool m_inGeometries = false;
};

} // namespace tarvix::ui
