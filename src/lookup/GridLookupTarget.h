#pragma once

#include "lookup/logic/LookupTarget.h"

#include <QPointer>

namespace tarvix::ui {
class DataGrid;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix::lookup {

// The current row of a document grid as a lookup's target. While the grid asks about a cell
// being edited (its before-update event), that cell is `editing`: a lookup writes the code it
// found into the change, so that the code as the list holds it replaces the typed text when
// the grid stores the cell.
class GridLookupTarget : public LookupTarget {
public:
    explicit GridLookupTarget(ui::DataGrid& grid, ui::GridCellChange* editing = nullptr);

    QVariant value(int column) const override;
    void setValue(int column, const QVariant& value) override;
    void takeFocus() override;

private:
    void requireColumn(int column) const;
    ui::DataGrid& grid() const;

    QPointer<ui::DataGrid> m_grid;
    ui::GridCellChange* m_editing = nullptr;
};

} // namespace tarvix::lookup
