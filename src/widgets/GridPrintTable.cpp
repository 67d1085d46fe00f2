/*
 * Copies a grid into plain lists that no longer depend on it: one pass over the visible columns
 * fixes which are printed and how, and a second reads every record for just those columns.
 */
#include "GridPrintTable.h"

#include "DataGrid.h"
#include "GridDelegate.h"
#include "GridModelAdapter.h"

namespace tarvix::ui {

GridPrintTable GridPrintTable::fromGrid(const DataGrid& grid)
{
    GridPrintTable table;
    QList<int> columns;
    for (const int column : grid.visibleColumnsInOrder()) {
        const GridColumn& setup = grid.column(column);
        // Skipped before anything is appended, so captions, widths, alignments, check boxes and
        // the texts of each row keep the same column index.
        if (grid.adapter()->isUnbound(column) && setup.button == GridButton::Cell)
            continue;
        columns << column;
        table.captions << grid.caption(column);
        table.widthsTwips << grid.columnWidthTwips(column);
        table.alignments << (setup.alignment & Qt::AlignHorizontal_Mask);
        table.checkBoxes << setup.checkBox;
    }
    for (int row = 0; row < grid.recordCount(); ++row) {
        QStringList texts;
        for (const int column : std::as_const(columns)) {
            if (grid.column(column).checkBox)
                texts << (GridDelegate::isTicked(grid.cellValue(row, column)) ? QStringLiteral("1") : QString());
            else
                texts << grid.cellText(row, column);
        }
        table.rows << texts;
    }
    return table;
}

} // namespace tarvix::ui
