#pragma once

#include <QTableView>

namespace tarvix::ui {

class DataGrid;

// The frozen left part of a grid: a view laid over the grid's left edge that shows the first
// columns in display order and scrolls only vertically, with the grid. It shares the grid's
// model and selection and draws like it, so clicks in it move the grid's current cell; it opens no
// editors of its own.
class GridFrozenView : public QTableView {
public:
    explicit GridFrozenView(DataGrid* grid);

    void setFrozenCount(int count);
    int frozenCount() const { return m_count; }
    // The width the frozen columns take, in pixels.
    int frozenWidth() const;
    // Follows the grid's model, columns, widths and geometry.
    void sync();

private:
    DataGrid* m_grid;
    int m_count = 0;
};

} // namespace tarvix::ui
