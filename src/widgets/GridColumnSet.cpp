/*
 * Keeps the column set-ups in a list that grows on demand and carries each change to the adapter
 * and the view through apply. The setters store first and apply second, so a set-up for a column
 * beyond the model's count is kept until applyAll runs with a model that has it. Widths are stored
 * in twips, 15 to the pixel. m_applying is raised while this class resizes sections, so that
 * sectionResized does not record those sizes as the user's.
 */
#include "GridColumnSet.h"

#include "DataGrid.h"
#include "GridColumnFit.h"
#include "GridModelAdapter.h"
#include "PlaceTwips.h"

#include <QHeaderView>

namespace tarvix::ui {

GridColumnSet::GridColumnSet(DataGrid& grid, GridModelAdapter& adapter) : m_grid(grid), m_adapter(adapter) {}

GridColumn& GridColumnSet::ensure(int column)
{
    // Positions skipped by the growth get default set-ups. Growing can move the list, so a
    // reference returned earlier must not be kept across another call.
    if (column >= m_columns.size())
        m_columns.resize(column + 1);
    return m_columns[column];
}

const GridColumn& GridColumnSet::at(int column) const
{
    // One shared default answers for positions outside the list, so reading does not grow it.
    static const GridColumn none;
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : none;
}

void GridColumnSet::set(int column, const GridColumn& setup)
{
    if (column < 0)
        return;
    ensure(column) = setup;
    apply(column);
}

void GridColumnSet::setWidthTwips(int column, int widthTwips)
{
    if (column < 0)
        return;
    ensure(column).widthTwips = widthTwips;
    apply(column);
}

void GridColumnSet::setHidden(int column, bool hidden)
{
    if (column < 0)
        return;
    ensure(column).hidden = hidden;
    apply(column);
}

bool GridColumnSet::isHidden(int column) const
{
    const GridColumn& setup = at(column);
    return setup.hidden || setup.widthTwips == 0;
}

int GridColumnSet::widthTwips(int column) const
{
    // The view is asked first because apply may have made the column wider than its set-up says;
    // 100 px reads as 1500.
    if (!m_grid.isTransposed() && column < m_adapter.columnCount() && !isHidden(column))
        return m_grid.columnWidth(column) * 15;
    const int width = at(column).widthTwips;
    return width >= 0 ? width : m_grid.horizontalHeader()->defaultSectionSize() * 15;
}

void GridColumnSet::apply(int column)
{
    const GridColumn& setup = ensure(column);
    // The caption is handed over even when the model lacks the column; the view's sections are
    // touched only after the check below.
    m_adapter.setCaption(column, setup.caption);
    if (column >= m_adapter.columnCount())
        return;
    const bool hidden = isHidden(column);
    // Restored at the end instead of cleared, so an apply inside another leaves the outer one's
    // flag raised.
    const bool wasApplying = m_applying;
    m_applying = true;
    // Columns are the view's rows here, so only hiding applies and the width is left alone.
    if (m_grid.isTransposed()) {
        m_grid.setRowHidden(column, hidden);
    } else {
        // The designed width, widened where the heading or the widest value would be cut.
        if (!hidden) {
            // A width of 0 counts as hidden and does not get here, so the default size stands for
            // negative widths. A designed 60 px where 80 are needed becomes 80.
            const int designed = setup.widthTwips > 0 ? twips(setup.widthTwips)
                                                      : m_grid.horizontalHeader()->defaultSectionSize();
            m_grid.setColumnWidth(column, qMax(designed, GridColumnFit::neededWidth(m_grid, column)));
        }
        m_grid.setColumnHidden(column, hidden);
    }
    m_applying = wasApplying;
}

void GridColumnSet::applyAll()
{
    for (int column = 0; column < m_adapter.columnCount(); ++column)
        apply(column);
}

void GridColumnSet::resetSections()
{
    m_applying = true;
    for (QHeaderView* header : {m_grid.horizontalHeader(), m_grid.verticalHeader()}) {
        for (int section = 0; section < header->count(); ++section)
            header->resizeSection(section, header->defaultSectionSize());
    }
    m_applying = false;
}

void GridColumnSet::sectionResized(int column, int size)
{
    // In the transposed view a horizontal section is not a column of the set, so its size must not
    // be stored as one.
    if (m_applying || m_grid.isTransposed() || column >= m_columns.size()
        || m_grid.horizontalHeader()->isSectionHidden(column))
        return;
    m_columns[column].widthTwips = size * 15;
}

} // namespace tarvix::ui
