#pragma once

#include <QString>

class QWidget;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix::test {

// Types into a cell of a grid as the user does: moves to the cell, opens its editor with F2,
// replaces the editor's text by typing; returns the editor (nullptr when none opened).
QWidget* typeIntoCell(ui::DataGrid& grid, int row, int column, const QString& text);
// Presses Enter in an editor and lets the events it posted run.
void pressEnter(QWidget* editor);
// typeIntoCell, then Enter: true when the grid accepted the value (the editor closed).
bool enterIntoCell(ui::DataGrid& grid, int row, int column, const QString& text);
// Ticks or clears a check-box cell with the space bar.
void toggleCell(ui::DataGrid& grid, int row, int column);

} // namespace tarvix::test
