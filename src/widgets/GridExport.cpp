#include "GridExport.h"

#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridModelAdapter.h"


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
