#pragma once

#include "GridColumn.h"

#include <QVector>

namespace tarvix::ui {

class DataGrid;
class GridModelAdapter;

// The column set-ups of a grid and their application to its view: captions, widths (twips),
// hidden columns (a width of 0 hides as well). Set-ups are kept by position, so they stay when
// the grid is bound to another model with the same columns. A width the user drags in the
// normal view becomes the column's width.
class GridColumnSet {
public:
    GridColumnSet(DataGrid& grid, GridModelAdapter& adapter);

    const GridColumn& at(int column) const;
    void set(int column, const GridColumn& setup);
    void setWidthTwips(int column, int widthTwips);
    void setHidden(int column, bool hidden);
    bool isHidden(int column) const;
    // The width on screen in the normal view, else the set-up's (or the default) width.
    int widthTwips(int column) const;

    // Applies every set-up to the view as it is now (normal or transposed).
    void applyAll();
    // Sets every section of the view's headers back to the default size.
    void resetSections();
    // The header reports a resized section.
    void sectionResized(int column, int size);

private:
    void apply(int column);
    GridColumn& ensure(int column);

    DataGrid& m_grid;
    GridModelAdapter& m_adapter;
    QVector<GridColumn> m_columns;
    bool m_applying = false;
};

} // namespace tarvix::ui
