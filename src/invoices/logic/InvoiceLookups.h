#pragma once

#include "lookup/logic/LookupRequest.h"

namespace tarvix::invoices {

// The lookup of an export invoice line's article: any article of MA_PF, its code, names, unit,
// customs code, unit price and net weight copied into the line (a missing text as empty, a
// missing number as 0). Narrowed to the typed code (a bound value) for the lookup, the whole
// list for the pick list.
lookup::LookupRequest invoiceArticleLookup(const db::Dialect& dialect, const QString& typed, bool narrowed);

} // namespace tarvix::invoices
