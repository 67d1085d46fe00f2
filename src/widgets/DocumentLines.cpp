/*
 * Runs the shared rules of a lines grid by hooking into its edit events. A typed value passes
 * through beforeCellUpdate, which sends lookup columns to the kind's checkCode, fills in the ratio
 * for an article or a unit, and leaves other columns to beforeOtherCellUpdate. The unit list is a
 * single drop-down for the whole grid, so its rows are those of the last article asked for. The
 * lines themselves belong to the caller of bind, which has to unbind them before they are
 * destroyed.
 */
#include "DocumentLines.h"

#include "DataGrid.h"
#include "DocumentLinesGrid.h"
#include "GridEvents.h"
#include "Guarded.h"
#include "RecordSetModel.h"

#include "core/ValueHelpers.h"
#include "database/Database.h"
#include "database/RecordSet.h"

#include <QEvent>

namespace tarvix::ui {

DocumentLines::DocumentLines(QWidget* window, Context context, Columns columns, const QRect& twips)
    : QObject(window), m_context(std::move(context)), m_columns(std::move(columns))
{
    // The constructor's parameters have been moved from by now, so the members are read instead.
    const LinesGridParts parts =
        placeLinesGrid(window, this, m_context.common, twips.x(), twips.y(), twips.width(), twips.height());
    m_grid = parts.grid;
    m_model = parts.model;
    // A line is typed from the keyboard as the header is: Enter moves on as Tab does.
    m_grid->setEnterMovesToNextCell(true);
    // The second column of the unit list, which is hidden, carries the ratio that goes with each
    // unit.
    m_units = new ResultSetDropDown(this, {QStringLiteral("UM"), QString()}, {1100}, 1100, {1});

    GridEvents& events = m_grid->events();
    events.beforeCellEdit = [this](int row, int column) { return beforeCellEdit(row, column); };
    events.beforeCellUpdate = [this](GridCellChange& change) { return beforeCellUpdate(change); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    connect(m_grid, &DataGrid::cellUpdated, this, [this](int row, int column) { afterCellUpdate(row, column); });
    // A row picked from the list gives the ratio by its own index, with no search for the unit's
    // code.
    connect(m_grid, &DataGrid::dropDownRowChosen, this, [this](int row, int column, int listRow) {
        if (column == m_columns.unit)
            m_grid->setCellValue(row, m_columns.ratio, m_units->field(listRow, 1));
    });
    connect(m_grid, &DataGrid::rowUpdated, this, &DocumentLines::linesChanged);
    connect(m_grid, &DataGrid::rowDeleted, this, &DocumentLines::linesChanged);
    connect(m_grid, &DataGrid::buttonClicked, this, &DocumentLines::buttonClicked);
    m_grid->installEventFilter(this);
}

DocumentLines::~DocumentLines() = default;

db::RecordSet* DocumentLines::lines() const
{
    return m_model->recordSet();
}

void DocumentLines::bind(db::RecordSet* lines)
{
    m_model->setRecordSet(lines);
}

LineCells DocumentLines::readLine(int row) const
{
    LineCells cells(m_grid->fieldCount());
    for (int column = 0; column < cells.size(); ++column)
        cells[column] = m_grid->cellValue(row, column);
    return cells;
}

// The Null test is separate because a typed Null can compare equal to an empty or zero value.
// Unchanged cells are skipped, so they cause no needless edits in the row.
void DocumentLines::writeLine(int row, const LineCells& before, const LineCells& after)
{
    for (int column = 0; column < after.size(); ++column) {
        const QVariant& was = before.value(column);
        if (after[column] != was || after[column].isNull() != was.isNull())
            m_grid->setCellValue(row, column, after[column]);
    }
}

bool DocumentLines::beforeOtherCellUpdate(GridCellChange&)
{
    return true;
}

void DocumentLines::afterCellUpdate(int, int) {}

bool DocumentLines::beforeRowUpdate(int)
{
    return true;
}

void DocumentLines::headerNotStored() {}

bool DocumentLines::missing(const QVariant& value)
{
    return isMissing(value);
}

void DocumentLines::readFreeUnits()
{
    silently([&] {
        m_units->setRows(m_context.units(std::nullopt));
    });
}

// The header is stored only when a document is being added, has no lines yet and its record set
// still needs a header row. The focus event goes on to the grid even when storing is refused;
// headerNotStored is where a kind reacts.
bool DocumentLines::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_context.adding()) {
        db::RecordSet* rows = lines();
        if (rows && rows->rowCount() == 0 && rows->needsHeaderRow() && !m_context.saveHeader())
            headerNotStored();
    }
    return QObject::eventFilter(watched, event);
}

// The units are read again before each edit of a unit cell, since the shared list may still hold
// those of another line's article. Without an article the edit is refused.
bool DocumentLines::beforeCellEdit(int row, int column)
{
    if (column != m_columns.unit)
        return true;
    const QVariant article = m_grid->cellValue(row, m_columns.article);
    if (missing(article))
        return false;
    return guarded([&] {
        m_units->setRows(m_context.units(article.toString()));
    });
}

// Clearing a lookup cell is accepted without a lookup, and clearing the article leaves the ratio
// as it was.
bool DocumentLines::beforeCellUpdate(GridCellChange& change)
{
    if (change.column == m_columns.article) {
        if (missing(change.newValue))
            return true;
        m_grid->setCellValue(change.row, m_columns.ratio, 1);
        return checkCode(change);
    }
    if (m_columns.lookups.contains(change.column))
        return missing(change.newValue) || checkCode(change);
    // Choosing a unit whose list row holds 12 sets the line's ratio to 12. A unit not found gives
    // -1 and the ratio stays.
    if (change.column == m_columns.unit) {
        // The list has checked the unit; its ratio goes with it.
        const int listRow = m_units->findCode(change.newValue.toString());
        if (listRow >= 0)
            m_grid->setCellValue(change.row, m_columns.ratio, m_units->field(listRow, 1));
        return true;
    }
    return beforeOtherCellUpdate(change);
}

// The cell button opens the pick list on the whole list.
void DocumentLines::buttonClicked(int row, int column)
{
    if (!m_columns.lookups.contains(column))
        return;
    // Old and new value start out the same; checkCode puts the picked code into newValue, so only
    // a real change is written back.
    GridCellChange change{row, column, m_grid->cellValue(row, column), m_grid->cellValue(row, column)};
    if (checkCode(change) && change.newValue != m_grid->cellValue(row, column))
        m_grid->setCellValue(row, column, change.newValue);
    if (column == m_columns.article)
        afterCellUpdate(row, column);
}

// Acts as if the present code had just been typed: the cell is written only when the check accepts
// it and replaces it with another value.
void DocumentLines::recheckTariff(int row)
{
    const QVariant code = m_grid->cellValue(row, m_columns.tariff);
    GridCellChange change{row, m_columns.tariff, code, code};
    if (checkCode(change) && change.newValue != code)
        m_grid->setCellValue(row, m_columns.tariff, change.newValue);
}

} // namespace tarvix::ui
