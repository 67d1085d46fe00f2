/*
 * Turns what a grid shows into a result set and hands that to the Excel export. The list of bound
 * columns is fixed first, and captions, declarations and cell values all follow it, so that
 * position i means the same column in each of them.
 */
#include "GridExport.h"

#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridModelAdapter.h"
#include "GridRoles.h"


namespace tarvix::ui {

db::ResultSet GridExport::toResultSet(const DataGrid& grid)
{
    QList<int> columns;
    QStringList captions;
    for (const int column : grid.visibleColumnsInOrder()) {
        if (grid.adapter()->isUnbound(column))
            continue;
        columns << column;
        captions << grid.caption(column);
    }
    db::ResultSet rows(captions);
    // The columns as the grid's rows declare them, so that a cell's type follows its column.
    QVector<db::RecordSetColumn> declared;
    const QAbstractItemModel* source = grid.adapter()->sourceModel();
    // Declarations are all or nothing: the first column whose header gives none empties the list
    // and ends the loop. The list then holds either one entry for each caption or none at all,
    // which is also the outcome without a source model.
    for (int i = 0; i < columns.size() && source; ++i) {
        const QVariant column = source->headerData(columns.at(i), Qt::Horizontal, GridRoles::ColumnRole);
        if (!column.canConvert<db::RecordSetColumn>()) {
            declared.clear();
            break;
        }
        declared << column.value<db::RecordSetColumn>();
        // The declared name gives way to the caption, so both name the column alike.
        declared.last().name = captions.at(i);
    }
    rows.setColumns(std::move(declared));
    for (int row = 0; row < grid.recordCount(); ++row) {
        QVector<QVariant> values;
        values.reserve(columns.size());
        for (const int column : std::as_const(columns)) {
            values << grid.cellValue(row, column);
        }
        rows.appendRow(std::move(values));
    }
    return rows;
}

bool GridExport::toExcel(const DataGrid& grid, QWidget* parent)
{
    return ExportToExcel(toResultSet(grid), parent);
}

} // namespace tarvix::ui
