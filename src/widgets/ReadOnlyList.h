#pragma once

namespace tarvix::ui {

class DataGrid;

// Whether typing in a read-only list finds a row (GridTypeAhead) or does nothing.
enum class ListTyping { FindsRow, Ignored };

// Sets a grid up as a list that only reads: no row may be changed, added or deleted; rows
// alternate their colours under bold headings; typing finds a row in the current column
// unless the window says otherwise.
void ReadOnlyList(DataGrid& grid, ListTyping typing = ListTyping::FindsRow);

} // namespace tarvix::ui
