#pragma once

#include "lookup/logic/LookupRequest.h"

namespace tarvix {

// The lookup of a material typed into a grid (a technological sheet's line, a need row): the
// articles that are not finished products, code, name and unit copied into the three columns
// given. Narrowed, the typed code is its one bound value; otherwise the whole list (the pick list).
lookup::LookupRequest materialLookup(const db::Dialect& dialect, const QString& typed, bool narrowed, int codeColumn,
                                     int nameColumn, int unitColumn);

} // namespace tarvix
