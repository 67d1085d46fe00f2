#include "GridExport.h"

#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridModelAdapter.h"

#include "core/Decimal.h"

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
            const QVariant value = grid.cellValue(row, column);
            // The workbook takes numbers as doubles.
            if (value.metaType() == QMetaType::fromType<Decimal>() && !value.isNull())
                values << value.value<Decimal>().toDouble();
            else
                values << value;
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
