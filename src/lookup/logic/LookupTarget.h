#pragma once

#include <QVariant>

namespace tarvix::lookup {

// The row of a document grid that a lookup or the pick list fills: the current row of the
// grid whose cell the user typed into. Columns are the grid's column positions.
class LookupTarget {
public:
    virtual ~LookupTarget() = default;

    // The value of a cell of the row; throws std::out_of_range for a column the grid lacks.
    virtual QVariant value(int column) const = 0;
    // Writes a cell of the row as the program's own change (a Null empties it); throws
    // std::out_of_range for a column the grid lacks and std::runtime_error when the grid
    // refuses the value.
    virtual void setValue(int column, const QVariant& value) = 0;
    // Gives the grid the input focus.
    virtual void takeFocus() = 0;
};

} // namespace tarvix::lookup
