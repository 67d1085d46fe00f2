#pragma once

namespace tarvix::ui {

// The one row of a grid whose changes are not stored yet: which row, and whether the grid
// added it (typed into the empty bottom row). Stored or dropped as a whole.
class GridRowState {
public:
    bool isChanged() const { return m_row >= 0; }
    int row() const { return m_row; }
    bool isAdded() const { return m_added; }

    void markChanged(int row, bool added)
    {
        if (m_row != row)
            m_added = false;
        m_row = row;
        m_added = m_added || added;
    }
    void clear()
    {
        m_row = -1;
        m_added = false;
    }
    // Keeps the row number right when rows above it are inserted or removed; forgets the row
    // when it is removed itself.
    void rowsInserted(int first, int count)
    {
        if (m_row >= first)
            m_row += count;
    }
    void rowsRemoved(int first, int last)
    {
        if (m_row < first)
            return;
        if (m_row <= last)
            clear();
        else
            m_row -= last - first + 1;
    }

private:
    int m_row = -1;
    bool m_added = false;
};

} // namespace tarvix::ui
