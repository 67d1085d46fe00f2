#include "ReadOnlyList.h"

#include "DataGrid.h"

namespace tarvix::ui {

void ReadOnlyList(DataGrid& grid, ListTyping typing)
{
    grid.setAllowUpdate(false);
    grid.setAllowAddNew(false);
    grid.setAllowDelete(false);
    grid.setAlternatingRowColours(true);
    grid.setHeadingsBold(true);
    grid.setTypeAheadEnabled(typing == ListTyping::FindsRow);
}

} // namespace tarvix::ui
