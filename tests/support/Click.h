#pragma once

#include <QString>

class QWidget;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix::test {

// Clicks the button of `window` with this object name with the mouse, as the user does; a
// missing button fails the running test (look at QTest::currentTestFailed()).
void click(const QWidget* window, const QString& name);
inline void click(const QWidget& window, const QString& name) { click(&window, name); }
// Clicks a cell of a grid with the mouse, scrolled into view first, as the user picks a cell.
void clickGridCell(ui::DataGrid* grid, int row, int column);

} // namespace tarvix::test
