/*
 * Gives a lookup read and write access to one grid record, routing the cell under edit to the
 * pending change and other columns to the grid itself. Both directions check the column first, and
 * that check reaches the grid through an accessor that throws once the grid is destroyed. The
 * change is held by plain pointer, so it must outlive the target.
 */
#include "GridLookupTarget.h"

#include "widgets/DataGrid.h"
#include "widgets/GridEvents.h"

#include <stdexcept>

namespace tarvix::lookup {

GridLookupTarget::GridLookupTarget(ui::DataGrid& grid, ui::GridCellChange* editing) : m_grid(&grid), m_editing(editing)
{
}

ui::DataGrid& GridLookupTarget::grid() const
{
    if (!m_grid)
        throw std::runtime_error("the grid of the lookup is gone");
    return *m_grid;
}

void GridLookupTarget::requireColumn(int column) const
{
    if (column < 0 || column >= grid().fieldCount())
        throw std::out_of_range("the grid has no column " + std::to_string(column));
}

QVariant GridLookupTarget::value(int column) const
{
    requireColumn(column);
    if (m_editing && m_editing->column == column)
        return m_editing->newValue;
    return grid().cellValue(m_editing ? m_editing->row : grid().currentRecord(), column);
}

void GridLookupTarget::setValue(int column, const QVariant& value)
{
    requireColumn(column);
    // The edited cell is written only into the pending change; the grid's stored cell keeps its
    // old value here.
    if (m_editing && m_editing->column == column) {
        m_editing->newValue = value;
        return;
    }
    // Without a pending change the row is looked up at each call, so moving the current record
    // moves the target too. A negative row is refused before the grid is asked.
    const int row = m_editing ? m_editing->row : grid().currentRecord();
    if (row < 0 || !grid().setCellValue(row, column, value))
        throw std::runtime_error("the grid refused a value for column " + std::to_string(column));
}

void GridLookupTarget::takeFocus()
{
    if (m_grid)
        m_grid->setFocus();
}

} // namespace tarvix::lookup
