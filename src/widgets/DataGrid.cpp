/*
 * Shows records in a table that can also be turned so that the fields run down the side. The view
 * reads the source through an adapter and, when turned, through a transpose proxy on top of it;
 * viewIndex, rowOf and columnOf translate between view positions and record and field numbers. The
 * view's hooks, keys and mouse presses are routed from here to m_editing, which stores cells and
 * rows, while m_columns holds the column set-up. The footer and the frozen pane are separate
 * widgets that layoutOverlays puts back in place after changes of size or columns.
 */
#include "DataGrid.h"

#include "GridDataErrorText.h"

#include "GridColumnFit.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GridFrozenView.h"
#include "GridModelAdapter.h"
#include "GridNumberFormat.h"
#include "GridRoles.h"
#include "GridLinePaint.h"
#include "GridScrollBarPaint.h"
#include "MessageBox.h"
#include "PlaceTwips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTransposeProxyModel>

namespace tarvix::ui {

// m_columns takes a reference to the adapter, so m_adapter must be declared before it in the
// class.
DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent),
      m_adapter(new GridModelAdapter(this)),
      m_columns(*this, *m_adapter),
      m_editing(*this),
      m_delegate(new GridDelegate(this)),
      m_colours(GridColours::applicationDefault())
{
    setItemDelegate(m_delegate);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    // The view keeps the grid's room in each cell and draws no line: paintEvent draws them.
    setGridStyle(Qt::NoPen);

    m_footer = new GridFooter(this);
    m_footer->hide();

    // This runs before the reset, while the editor's index still points at a row. The open text is
    // dropped rather than stored, because its row is about to go.
    connect(m_adapter, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_editing.discardEditor();
        m_editing.rowState().clear();
    });
    connect(m_adapter, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // The handler turns the signal's inclusive range into a count: first 2 and last 4 are
        // three rows.
        m_editing.rowState().rowsInserted(first, last - first + 1);
        refreshFooter();
    });
    // An editor inside the removed range is closed while its row still exists; the row state is
    // adjusted after the removal, in the next handler.
    connect(m_adapter, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                const int row = m_editing.editorRow();
                if (row >= first && row <= last)
                    m_editing.discardEditor();
            });
    connect(m_adapter, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        m_editing.rowState().rowsRemoved(first, last);
        refreshFooter();
    });
    connect(m_adapter, &QAbstractItemModel::dataChanged, this, &DataGrid::refreshFooter);
    connect(m_adapter, &QAbstractItemModel::modelReset, this, &DataGrid::refreshFooter);
    // New rows may hold a longer code than the column was widened to.
    connect(m_adapter, &QAbstractItemModel::modelReset, this, &DataGrid::applyAllColumns);

    // Either header can carry the columns, depending on the orientation, so both are connected and
    // the handlers ask at signal time which one does.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Sections made anew (a new binding, new columns) take the set-up again.
        connect(header, &QHeaderView::sectionCountChanged, this, [this, header] {
            if (header == columnHeader())
                applyAllColumns();
        });
        connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
            if (header == columnHeader())
                emit headerClicked(section);
        });
    }
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        m_columns.sectionResized(section, size);
        layoutOverlays();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &DataGrid::layoutOverlays);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    GridScrollBarPaint::install(verticalScrollBar());

    bindViewModel();
}

DataGrid::~DataGrid() = default;

// --- Binding ---

void DataGrid::bindViewModel()
{
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_transpose ? static_cast<QAbstractItemModel*>(m_transpose) : m_adapter);
    // setModel leaves the old selection model alive, so it is released here. The comparison
    // protects it when the model was the same one and the selection model was kept.
    if (oldSelection && oldSelection != selectionModel())
        oldSelection->deleteLater();
    // Sizes left from the other view do not belong to this one.
    m_columns.resetSections();
    applyAllColumns();
}

void DataGrid::setSourceModel(QAbstractItemModel* model)
{
    // Editor and row state refer to rows of the old model, so they are cleared before the switch.
    // Pending edits are dropped; a caller that wants them stored calls commitEdits first.
    m_editing.discardEditor();
    m_editing.rowState().clear();
    // New rows start the typed text again; whoever shows the text hears of it.
    const bool hadTypedText = !m_typeAhead.text().isEmpty();
    m_typeAhead.clear();
    m_adapter->setSourceModel(model);
    applyAllColumns();
    if (hadTypedText)
        emit typeAheadHintChanged(m_typeAhead.hint());
}

QAbstractItemModel* DataGrid::sourceModel() const
{
    return m_adapter->sourceModel();
}

int DataGrid::recordCount() const
{
    return m_adapter->sourceRowCount();
}

int DataGrid::fieldCount() const
{
    return m_adapter->columnCount();
}

bool DataGrid::isAddRow(int row) const
{
    return m_adapter->isAddRow(row);
}

// --- Columns ---

void DataGrid::applyAllColumns()
{
    m_columns.applyAll();
    layoutOverlays();
    viewport()->update();
}

void DataGrid::setColumn(int column, const GridColumn& setup)
{
    m_columns.set(column, setup);
    layoutOverlays();
    viewport()->update();
}

int DataGrid::addUnboundColumn(const GridColumn& setup)
{
    // The new column comes after the present ones: with 5 source fields and 1 unbound column it
    // gets number 6. Its set-up is stored before the count grows, so that a handler run by that
    // growth already finds it.
    const int column = m_adapter->sourceColumnCount() + m_adapter->unboundColumnCount();
    m_columns.set(column, setup);
    m_adapter->setUnboundColumnCount(m_adapter->unboundColumnCount() + 1);
    applyAllColumns();
    return column;
}

void DataGrid::setColumnWidthTwips(int column, int widthTwips)
{
    m_columns.setWidthTwips(column, widthTwips);
    layoutOverlays();
}

int DataGrid::columnWidthTwips(int column) const
{
    return m_columns.widthTwips(column);
}

void DataGrid::setFieldHidden(int column, bool hidden)
{
    m_columns.setHidden(column, hidden);
    layoutOverlays();
}

bool DataGrid::isFieldHidden(int column) const
{
    return m_columns.isHidden(column);
}

QString DataGrid::fieldName(int column) const
{
    return m_adapter->fieldName(column);
}

QString DataGrid::caption(int column) const
{
    return m_adapter->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::setHeadingAlignment(Qt::Alignment alignment)
{
    // The whole default alignment is replaced, including the wrap flag that setHeadingLines adds,
    // so the number of heading lines is to be set after the alignment.
    horizontalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
    layoutOverlays();
}

void DataGrid::setHeadingsBold(bool bold)
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QFont font = header->font();
        font.setBold(bold);
        header->setFont(font);
    }
    // A bold heading needs more room.
    applyAllColumns();
}

void DataGrid::setHeadingLines(int lines)
{
    QHeaderView* header = horizontalHeader();
    // The header's text flags travel with its alignment.
    header->setDefaultAlignment(Qt::Alignment::fromInt(header->defaultAlignment().toInt() | Qt::TextWordWrap));
    // Two lines with a spacing of 14 pixels give 2 * 14 + 6 = 34. A count below 1 is taken as one
    // line, and equal minimum and maximum heights keep the heading fixed.
    const int height = qMax(1, lines) * header->fontMetrics().lineSpacing() + 6;
    header->setMinimumHeight(height);
    header->setMaximumHeight(height);
    // A heading on more lines needs less room.
    applyAllColumns();
}

void DataGrid::setRowHeightTwips(int heightTwips)
{
    verticalHeader()->setDefaultSectionSize(twips(heightTwips));
    layoutOverlays();
}

// --- Permissions and looks ---

void DataGrid::setAllowUpdate(bool allow)
{
    m_allowUpdate = allow;
}

void DataGrid::setAllowAddNew(bool allow)
{
    m_allowAddNew = allow;
    m_adapter->setAddRowVisible(allow);
}

void DataGrid::setColours(const GridColours& colours)
{
    m_colours = colours;
    viewport()->update();
}

void DataGrid::setAlternatingRowColours(bool on)
{
    m_colours.alternating = on;
    viewport()->update();
}

void DataGrid::setFrozenColumnCount(int count)
{
    // A negative count means no frozen columns. The pane is made when first needed and kept
    // afterwards; going back to 0 passes that count to it through layoutOverlays.
    m_frozenCount = std::max(0, count);
    if (m_frozenCount > 0 && !m_frozen) {
        m_frozen = new GridFrozenView(this);
        // A click on a heading of the frozen pane is a click on that column's heading.
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
            if (!isTransposed())
                emit headerClicked(section);
        });
    }
    layoutOverlays();
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footerWanted = visible;
    // The footer's room is a bottom margin of the viewport, so the geometry has to be worked out
    // again, which also shows or hides the footer.
    updateGeometries();
}

bool DataGrid::isFooterVisible() const
{
    return m_footerWanted && !isTransposed();
}

void DataGrid::setFooterValue(int column, const QVariant& value)
{
    // The value is set first because the width test measures the column with it. A column 80
    // pixels wide that needs 95 causes a new fit; one that needs 70 stays as it is.
    m_footer->setValue(column, value);
    // The column widens to the text it is given.
    if (!isTransposed() && !m_columns.isHidden(column) && column < m_adapter->columnCount()
        && GridColumnFit::neededWidth(*this, column) > columnWidth(column))
        applyAllColumns();
}

QString DataGrid::footerText(int column) const
{
    return m_footer->text(column);
}

void DataGrid::refreshFooter()
{
    if (!m_footer)
        return;
    m_footer->invalidate();
    m_footer->update();
}

void DataGrid::setTransposed(bool transposed)
{
    // Open edits are stored before the turn, since the editor belongs to the old view. If storing
    // is refused the orientation stays, so a caller that depends on the turn should check
    // isTransposed afterwards.
    if (transposed == isTransposed() || !commitEdits())
        return;
    // The view still uses the old proxy until bindViewModel has given it another model, so the
    // proxy is deleted after that call and not before.
    QTransposeProxyModel* old = m_transpose;
    m_transpose = nullptr;
    if (transposed) {
        m_transpose = new QTransposeProxyModel(this);
        m_transpose->setSourceModel(m_adapter);
    }
    verticalHeader()->setVisible(transposed);
    bindViewModel();
    delete old;
    updateGeometries();
}

void DataGrid::clearTypeAhead()
{
    m_typeAhead.clear();
    emit typeAheadHintChanged(m_typeAhead.hint());
}

// --- Mapping ---

QModelIndex DataGrid::viewIndex(int row, int column) const
{
    if (!model())
        return {};
    // Record 3, field 1 is view index (3, 1) normally and (1, 3) when turned. rowOf and columnOf
    // undo the same swap, so the three must change together.
    return isTransposed() ? model()->index(column, row) : model()->index(row, column);
}

int DataGrid::rowOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    return isTransposed() ? index.column() : index.row();
}

int DataGrid::columnOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    return isTransposed() ? index.row() : index.column();
}

QHeaderView* DataGrid::columnHeader() const
{
    return isTransposed() ? verticalHeader() : horizontalHeader();
}

QList<int> DataGrid::visibleColumnsInOrder() const
{
    QList<int> columns;
    const QHeaderView* header = columnHeader();
    // The walk follows the order on screen, not the field numbers: with field 2 dragged in front
    // of 0 and 1, and field 1 hidden, the result is 2, 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column >= 0 && !isFieldHidden(column))
            columns << column;
    }
    return columns;
}

// --- Cells and rows ---

int DataGrid::currentRecord() const
{
    return rowOf(currentIndex());
}

int DataGrid::currentField() const
{
    return columnOf(currentIndex());
}

void DataGrid::setCurrentCell(int row, int column)
{
    setCurrentIndex(viewIndex(row, column));
}

QVariant DataGrid::cellValue(int row, int column) const
{
    // Positions outside the source's records, such as a row number equal to recordCount, give an
    // invalid QVariant without asking the adapter.
    if (row < 0 || row >= recordCount() || column < 0)
        return {};
    return m_adapter->index(row, column).data(Qt::EditRole);
}

GridValueKind DataGrid::valueKind(int row, int column) const
{
    const QVariant declared = m_adapter->headerData(column, Qt::Horizontal, GridRoles::ValueTypeRole);
    // "this->" is needed because the parameter named column hides the method of that name.
    return GridValueParser::kindFor(this->column(column).format, cellValue(row, column),
                                    declared.isValid() ? declared.toInt() : int(QMetaType::UnknownType));
}

QString DataGrid::cellText(int row, int column) const
{
    return GridNumberFormat::format(cellValue(row, column), this->column(column).format, locale());
}

bool DataGrid::setCellValue(int row, int column, const QVariant& value)
{
    return m_editing.writeCell(row, column, value);
}

bool DataGrid::commitEdits()
{
    return m_editing.commitAll();
}

void DataGrid::cancelRowChanges()
{
    m_editing.cancelRow();
    refreshFooter();
}

void DataGrid::deleteCurrentRow()
{
    m_editing.deleteRow(currentRecord());
    refreshFooter();
}

void DataGrid::showDataError(int number, const QString& description, int row, int column)
{
    // Number 0 means there is no error to show, so callers may pass a result on without testing
    // it.
    if (number == 0)
        return;
    // A caller that knows no cell passes a negative column, and the cell held in m_storingCell is
    // named instead. If that is no field either, the text is built without heading, kind or
    // length.
    if (column < 0) {
        row = m_storingCell.first;
        column = m_storingCell.second;
    }
    GridErrorColumn where;
    if (column >= 0 && column < fieldCount()) {
        where.heading = caption(column);
        where.kind = valueKind(row, column);
        where.maxLength = m_adapter->isUnbound(column)
            ? 0
            : m_adapter->headerData(column, Qt::Horizontal, GridRoles::MaxLengthRole).toInt();
    }
    const QString own = gridDataErrorDescription(number, where, locale(), description);
    const QString source = QStringLiteral("TDBGrid");
    // The errorText handler, when set, receives the finished description and its answer replaces
    // it in the message.
    const QString text = m_events.errorText ? m_events.errorText(number, source, own) : own;
    MessageBox::show(text, MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, this);
}

// --- The view's editing hooks ---

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // AllEditTriggers opens an editor whatever triggers are set; specialKey uses it to open a
    // drop-down list from the keyboard.
    const bool opens = trigger == AllEditTriggers || (editTriggers() & trigger);
    // Requests that would open nothing go straight to the view, so beforeCellEdit is not asked
    // about a trigger that is switched off or while a cell is already being edited.
    if (!index.isValid() || !opens || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    const int row = rowOf(index);
    const int column = columnOf(index);
    // A check box column gets no editor; its value changes through toggleCheck, on a click or the
    // space bar.
    if (this->column(column).checkBox || !m_editing.mayEdit(row, column))
        return false;
    if (m_events.beforeCellEdit && !m_events.beforeCellEdit(row, column))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DataGrid::editorCreated(QWidget* editor, const QModelIndex& index)
{
    m_editing.editorOpened(editor, index);
}

void DataGrid::closeEditorWidget(QWidget* editor)
{
    // The base method is called by name to pass by the override below, so this closing asks for no
    // refusal and does not call editorClosed.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::commitData(QWidget* editor)
{
    if (editor == m_editing.editor())
        m_editing.commitRequested(editor);
    else
        QTableView::commitData(editor);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // This must come before editorClosed: after a refusal the editor stays open with the focus,
    // and m_editing still has to know it.
    if (m_editing.takeRefusal(editor)) {
        editor->setFocus();
        return;
    }
    // Rows are stored and dropped by the grid's own rules, never by an editor closing.
    if (hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::RevertModelCache)
        hint = QAbstractItemDelegate::NoHint;
    m_editing.editorClosed(editor);
    QTableView::closeEditor(editor, hint);
}

void DataGrid::restoreCurrent(const QModelIndex& previous)
{
    // setCurrentIndex calls currentChanged again before it returns. The flag keeps that nested
    // call from storing the refused cell or row a second time and from emitting
    // currentCellChanged.
    m_restoringCurrent = true;
    selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
    m_restoringCurrent = false;
    if (QWidget* editor = m_editing.editor())
        editor->setFocus();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!m_restoringCurrent) {
        // Leaving a cell stores its editor; leaving a row stores the row. A refusal keeps
        // the cell current.
        if (m_editing.editor()) {
            // Storing applies to an editor that sits on the cell being left; one found elsewhere
            // is discarded without storing.
            if (m_editing.isEditorAt(previous) && !m_editing.commitEditor()) {
                restoreCurrent(previous);
                return;
            }
            m_editing.discardEditor();
        }
        const GridRowState& rows = m_editing.rowState();
        // The row comes after the cell, so that it is stored with the last typed value. With
        // changes in row 4, moving to another cell of row 4 stores nothing, while moving to row 5
        // calls storeRow. An invalid current index does not store the row either.
        if (current.isValid() && rows.isChanged() && rowOf(current) != rows.row() && !m_editing.storeRow()) {
            restoreCurrent(previous);
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    viewport()->update();
    if (m_frozen)
        m_frozen->viewport()->update();
    if (!m_restoringCurrent)
        emit currentCellChanged(rowOf(current), columnOf(current), rowOf(previous), columnOf(previous));
}

void DataGrid::clickButton(const QModelIndex& index)
{
    // The cell's typed text is stored before buttonClicked goes out, so its receiver sees the
    // current value. If the cell refuses the text, the click is dropped.
    if (m_editing.isEditorAt(index)) {
        if (!m_editing.commitEditor())
            return;
        m_editing.discardEditor();
    }
    emit buttonClicked(rowOf(index), columnOf(index));
}

// --- Keys and mouse ---

bool DataGrid::typeAhead(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys without text, such as the arrows, and combinations with Ctrl, Alt or Meta are left to
    // the other key handlers.
    if (!m_typeAheadEnabled || isTransposed() || text.isEmpty()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    int column = currentField();
    // With no current cell the search runs in the leftmost visible column, as the user has
    // arranged them.
    if (column < 0) {
        const QList<int> visible = visibleColumnsInOrder();
        column = visible.isEmpty() ? 0 : visible.first();
    }
    const GridTypeAhead::Result result = m_typeAhead.type(text.at(0), *m_adapter, column, recordCount());
    if (!result.handled)
        return false;
    if (result.row >= 0)
        setCurrentCell(result.row, column);
    emit typeAheadHintChanged(m_typeAhead.hint());
    if (!result.found)
        setFocus();
    return true;
}

bool DataGrid::specialKey(QKeyEvent* event)
{
    // The result tells keyPressEvent whether the key was used up; false passes it on to the view's
    // own handling.
    const GridColumn& setup = column(currentField());
    switch (event->key()) {
    case Qt::Key_Escape:
        // The first Esc closed the cell's editor; this one drops the row's changes.
        if (!isRowChanged() && !m_editing.modelRowPending(currentRecord()))
            return false;
        cancelRowChanges();
        return true;
    case Qt::Key_Delete:
        // Deleting a record takes Ctrl+Delete or a wholly selected row, so a plain Delete in a
        // cell does not remove it. When turned, Ctrl+Delete is the one way here.
        if (!(event->modifiers() & Qt::ControlModifier)
            && !(currentRecord() >= 0 && !isTransposed() && selectionModel()->isRowSelected(currentRecord(), QModelIndex())))
            return false;
        deleteCurrentRow();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!m_enterMovesToNextCell || isTransposed())
            return false;
        moveToNextCell();
        return true;
    }
    case Qt::Key_Space:
        if (!setup.checkBox)
            return false;
        m_editing.toggleCheck(currentRecord(), currentField());
        return true;
    case Qt::Key_F4:
    case Qt::Key_Down:
        // F4 and Alt+Down open the list, while Down alone still moves the cursor. A column without
        // a drop-down leaves both keys to the view.
        if (!setup.dropDown || (event->key() == Qt::Key_Down && !(event->modifiers() & Qt::AltModifier)))
            return false;
        if (edit(currentIndex(), AllEditTriggers, nullptr) && m_editing.editor())
            GridDelegate::openList(m_editing.editor());
        return true;
    default:
        return false;
    }
}

void DataGrid::moveToNextCell()
{
    // A made-up Tab lets the view choose the next cell by its own Tab rules. It goes directly to
    // the base handler, so type-ahead and the special keys do not see it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QTableView::keyPressEvent(&tab);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // Type-ahead is asked first, so a space that it takes as part of the searched text does not
    // also toggle a check box.
    if (typeAhead(event) || specialKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// With the fields as rows, Tab and Shift+Tab (and Enter) go through the fields of one record,
// down the view, and from its last field on to the next record's first: the record typed in
// stays the current one.
QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!isTransposed() || (action != MoveNext && action != MovePrevious) || !current.isValid())
        return QTableView::moveCursor(action, modifiers);
    const int rows = model()->rowCount(rootIndex());
    const int columns = model()->columnCount(rootIndex());
    const int step = action == MoveNext ? 1 : -1;
    int row = current.row();
    int column = current.column();
    // With 5 fields and 3 records, next from (4, 0) runs past the last field and lands on (0, 1);
    // from (4, 2) there is no further record and the cell stays. The count of tries bounds the
    // search by the number of cells, hidden ones included.
    for (int tries = rows * columns; tries > 0; --tries) {
        row += step;
        if (row < 0 || row >= rows) {
            column += step;
            if (column < 0 || column >= columns)
                return current;
            row = step > 0 ? 0 : rows - 1;
        }
        if (!isRowHidden(row) && !isColumnHidden(column))
            return model()->index(row, column, rootIndex());
    }
    return current;
}

void DataGrid::keyboardSearch(const QString& search)
{
    // The view's built-in letter search is switched off, so a key that typeAhead declined does not
    // move the current cell.
    Q_UNUSED(search);
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const bool left = event->button() == Qt::LeftButton;
    // An edge button answers when its cell was already current, so the first click on another cell
    // just goes there. The press is used up here and does not reach the view, which could open an
    // editor.
    if (index.isValid() && left && index == currentIndex() && column(columnOf(index)).button == GridButton::Edge
        && GridDelegate::edgeButtonRect(visualRect(index)).contains(pos)) {
        clickButton(index);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // The base call may have tried to leave a cell or row that refused to be stored, and then the
    // old cell is current again. The click must not act on a cell that was not reached.
    if (!index.isValid() || !left || currentIndex() != index)
        return;
    const GridColumn& setup = column(columnOf(index));
    if (setup.button == GridButton::Cell && !isAddRow(rowOf(index)))
        clickButton(index);
    else if (setup.checkBox)
        m_editing.toggleCheck(rowOf(index), columnOf(index));
}

// --- Geometry ---

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!m_frozen || m_frozenCount == 0 || isTransposed() || !index.isValid())
        return;
    // A column shown in the frozen pane is in sight already and needs no scrolling.
    if (!m_frozen->isColumnHidden(index.column()))
        return;
    const int frozenWidth = m_frozen->frozenWidth();
    const QRect cell = visualRect(index);
    // The pane covers the left part of the viewport. With a pane of 120 pixels and a cell starting
    // at 80, the bar goes back by 40 and the cell starts right beside the pane.
    if (cell.isValid() && cell.left() < frozenWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left() - frozenWidth);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layoutOverlays();
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!showGrid())
        return;
    // The colour the view would draw its lines in.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour =
        QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    // The lines are painted after the cells, and the event's region is passed along so that the
    // painting can keep to the part being refreshed.
    paintGridLines(*this, painter, event->region(), colour);
}

void DataGrid::updateGeometries()
{
    // The view sets its margins for the headings; the footer takes a bottom margin of its own.
    if (m_inGeometries)
        return;
    // Setting the viewport margins resizes the viewport, which can bring the view back into this
    // method; the flag ends that inner call at once.
    m_inGeometries = true;
    QTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    const int footer = isFooterVisible() && m_footer ? m_footer->preferredHeight() : 0;
    // The margins are touched just when the footer's height differs from the present one, which
    // spares a needless resize.
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    layoutOverlays();
    m_inGeometries = false;
}

void DataGrid::layoutOverlays()
{
    // The base class can ask for a layout while the constructor is still running, before the
    // footer is made.
    if (!m_footer)
        return;
    if (isFooterVisible()) {
        const QRect area = viewport()->geometry();
        // The footer begins under the row headings when they are shown. QRect's right and bottom
        // are the last pixels inside, hence the added ones: from left 30 to right 229 the width is
        // 200.
        const int left = verticalHeader()->isVisible() ? area.left() - verticalHeader()->width() : area.left();
        m_footer->setGeometry(left, area.bottom() + 1, area.right() - left + 1, m_footer->preferredHeight());
        m_footer->show();
        m_footer->update();
    } else {
        m_footer->hide();
    }
    if (m_frozen) {
        // When turned, the pane is given no columns, since fields are then rows; m_frozenCount
        // keeps the wanted number for the turn back.
        m_frozen->setFrozenCount(isTransposed() ? 0 : m_frozenCount);
        m_frozen->raise();
    }
}

} // namespace tarvix::ui
