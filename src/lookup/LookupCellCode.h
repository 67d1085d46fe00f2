#pragma once

#include "lookup/logic/LookupRequest.h"

namespace tarvix::ui {
class DataGrid;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix::lookup {

// Checks a code typed into a document grid's cell (CellLookup): found, the row is copied into
// the request's target row, which gets the focus; not found, the box "NU GASESC : " and the
// code (title "Mesaj", error icon) and nothing is written. request.resultText holds the text
// the window shows ("VALOARE GASITA: …" / "VALOARE NEGASITA : …"). True when found. An error on
// the way passes to the caller.
bool LookupCellCode(LookupRequest& request);

// Opens the pick list (Frm_CautareTabele) modal on a request; when it closes it has copied its
// current row into the request's target row, unless its list was empty. True when a row was
// copied; request.resultText then holds its found text.
bool OpenPickList(LookupRequest& request);

// What a document grid does before it stores a code typed into a cell (its beforeCellUpdate):
// the lookup on `lookup`; when it finds nothing, the pick list on `pickList` (the list not
// narrowed to the code). Both requests take the typed code as their value (a tariff code as
// tariffLookupCode() gives it) and the grid's current row, with the edited cell, as their
// target: the cell takes the code as the list holds it. True when a row was found or picked;
// false when none was (an empty list) or an error was shown: the typed code is refused and
// never stored. `resultText` receives what the window's message label shows.
bool CheckTypedCode(ui::DataGrid& grid, ui::GridCellChange& change, LookupRequest lookup, LookupRequest pickList,
                    QString& resultText);

// CheckTypedCode on a code list's cell (codeListRequest of `table` for the edited column): the
// list narrowed to the typed code, then the whole list.
bool CheckTypedListCode(ui::DataGrid& grid, ui::GridCellChange& change, const db::Dialect& dialect,
                        const QString& table, const QString& code, const QString& description, const QString& typed,
                        QString& resultText);

} // namespace tarvix::lookup
