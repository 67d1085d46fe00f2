#pragma once

#include "widgets/DataGrid.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace tarvix::test {

// What a document list's grid shows and how a user moves in it.

// The document numbers (column 0) of the rows shown, in their order.
inline QStringList documentNumbersShown(const ui::DataGrid* grid)
{
    QStringList numbers;
    for (int row = 0; grid && row < grid->recordCount(); ++row)
        numbers << grid->cellValue(row, 0).toString();
    return numbers;
}

// Makes the row showing that document number current, as a click on it does.
inline bool selectDocumentRow(ui::DataGrid* grid, const QString& number)
{
    const int row = documentNumbersShown(grid).indexOf(number);
    if (row < 0)
        return false;
    grid->setCurrentCell(row, 2);
    return grid->currentRecord() == row;
}

// Clicks a column's heading in the pane that shows it (the frozen pane is "<list>_Frozen").
inline void clickListHeading(QWidget* list, ui::DataGrid* grid, int column)
{
    auto* frozen = list->findChild<QTableView*>(grid->objectName() + QStringLiteral("_Frozen"));
    QHeaderView* header =
        frozen && !frozen->isColumnHidden(column) ? frozen->horizontalHeader() : grid->horizontalHeader();
    if (header == grid->horizontalHeader())
        grid->scrollTo(grid->viewIndex(0, column));
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace tarvix::test
