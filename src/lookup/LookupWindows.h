#pragma once

#include "firmui/MenuCommand.h"

#include "ColumnSearchRequest.h"

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class DataGrid;
class WindowRegistry;
}

namespace tarvix::lookup {

// Registers the lookup windows: the column search FRM_cautare, the pick list Frm_CautareTabele
// and the query builder Frm_Cautare_Selectie.
void registerLookupWindows(ui::WindowRegistry& registry);

// Opens the column search dialog modal on a request, captioned "Caut in coloana: [column]"
// and centred on the grid's window. True when it closed after binding the request's grid to
// the search result (ColumnSearchResult); false after "Renunta" or the close box.
bool OpenColumnSearch(const ColumnSearchRequest& request);

// The column search of a browsing grid (its "Cautare" button or Ctrl+F): searches the field of
// `records` under the grid's current column, on the rows `records` shows. This is the one place
// that checks the column: a column known to hold no text gets the warning "In aceasta coloana
// cautarea nu se poate realiza, rezultate obtinute inexacte" first (callers do not warn
// themselves); the search then compares its values as text. A column whose type the driver
// does not report (an SQLite expression without a declared type) may well hold text and gets
// no warning. The result of OpenColumnSearch.
bool SearchGridColumn(ui::DataGrid& grid, const db::RecordSet& records, bool onCommonDatabase);

// The query builder's entries of the main menu ("Cautare Intrari", "Cautare Iesiri", "Rapoarte
// Dinamice").
QList<MenuNode> lookupMenuItems();

} // namespace tarvix::lookup
