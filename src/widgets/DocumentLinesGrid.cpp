/*
 * Creates the lines grid with its model and sets up its columns, footer totals and drop-down
 * lists. The grid must be bound to a record set before setUpLinesColumns can succeed, and the
 * columns must be set up before setFooterTotals, which takes each total's format from its column.
 */
#include "DocumentLinesGrid.h"

#include "DataGrid.h"
#include "GridBinding.h"
#include "GridDropDown.h"
#include "GridNumberFormat.h"
#include "PlaceTwips.h"
#include "RecordSetModel.h"
#include "ResultSetModel.h"

#include "database/Database.h"

#include <QLocale>

namespace tarvix::ui {

// The window owns the grid and `owner` owns the model, so the two may be destroyed at different
// times.
LinesGridParts placeLinesGrid(QWidget* window, QObject* owner, const std::function<db::Database()>& common, int left,
                              int top, int width, int height)
{
    LinesGridParts parts;
    parts.grid = placeTwips(new DataGrid(window), QStringLiteral("GridContinut"), left, top, width, height);
    parts.model = new RecordSetModel(owner);
    BindGridToRecordSet(*parts.grid, *parts.model, common);
    return parts;
}

bool setUpLinesColumns(DataGrid& grid, int count, std::span<const LinesGridColumn> columns,
                       const std::function<void(const LinesGridColumn&, GridColumn&)>& finish)
{
    grid.setHeadingsBold(true);
    grid.setHeadingAlignment(Qt::AlignHCenter);
    if (grid.fieldCount() < count)
        return false;
    // Starting from hidden and locked clears earlier settings and keeps fields that `columns` does
    // not list out of sight and out of reach.
    for (int column = 0; column < count; ++column) {
        GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        hidden.locked = true;
        grid.setColumn(column, hidden);
    }
    for (const LinesGridColumn& c : columns) {
        GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.widthTwips;
        column.alignment = c.alignment;
        column.format = c.format ? QString::fromLatin1(c.format) : QString();
        column.hidden = c.hidden;
        // `finish` has the last word on a column, so it runs before the column is handed to the
        // grid.
        if (finish)
            finish(c, column);
        grid.setColumn(c.column, column);
    }
    grid.setFooterVisible(true);
    return true;
}

void setFooterTotals(DataGrid& grid, std::initializer_list<std::pair<int, Decimal>> totals)
{
    for (const auto& [column, total] : totals)
        grid.setFooterValue(column, GridNumberFormat::format(total.toVariant(), grid.column(column).format, QLocale()));
}

// The list is built on m_rows, with column 0 as its code, so m_rows has to be initialised first;
// the order of declaration in the class decides this.
ResultSetDropDown::ResultSetDropDown(QObject* owner, const QStringList& captions, const QList<int>& widthsTwips,
                                     int listWidthTwips, const QSet<int>& hidden)
    : QObject(owner),
      m_rows(new ResultSetModel(this)),
      m_list(std::make_shared<GridDropDown>(m_rows, 0))
{
    m_list->captions = captions;
    m_list->widthsTwips = widthsTwips;
    m_list->hiddenColumns = hidden;
    m_list->listWidthTwips = listWidthTwips;
}

void ResultSetDropDown::setRows(const db::ResultSet& rows)
{
    m_rows->setResultSet(rows);
}

// Reads the edit role, the value itself rather than its display text, so a ratio can go straight
// into a cell.
QVariant ResultSetDropDown::field(int row, int column) const
{
    return m_rows->index(row, column).data(Qt::EditRole);
}

int ResultSetDropDown::findCode(const QString& code) const
{
    return m_list->findCode(code);
}

} // namespace tarvix::ui
