#pragma once

#include "lookup/logic/LookupRequest.h"

#include <QStringList>

namespace tarvix::deliveries {

// The lookup of a material typed into a grid (a technological sheet's line, a need row): the
// articles that are not finished products, code, name and unit copied into the three columns
// given. Narrowed, the typed code is its one bound value; otherwise the whole list (the pick list).
lookup::LookupRequest materialLookup(const db::Dialect& dialect, const QString& typed, bool narrowed, int codeColumn,
                                     int nameColumn, int unitColumn);

// The lookup of a delivery line's article: a finished product when the delivery yields them
// (`finishedProducts`); otherwise a stock article (MA_PF_Stoc) of one of `regimes` (none: of any
// regime), each regime a bound value. Narrowed to the typed code for the lookup, the whole list
// for the pick list; code, names, unit and customs code go into the line.
lookup::LookupRequest deliveryArticleLookup(const db::Dialect& dialect, bool finishedProducts,
                                            const QStringList& regimes, const QString& typed, bool narrowed);

} // namespace tarvix::deliveries
