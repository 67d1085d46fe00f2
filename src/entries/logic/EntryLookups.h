#pragma once

#include "lookup/logic/LookupRequest.h"

namespace tarvix::entries {

// The lookups of an entry line's cells. Each is narrowed to the typed code (a bound value) for
// the lookup and the whole list for the pick list.
//
// The article: an article of the entry's goods kind `kind` (Grupa), its code, name, unit,
// customs code, net weight, price, origin and foreign name copied into the line; the pick list
// may add an article, which takes the goods kind.
lookup::LookupRequest entryArticleLookup(const db::Dialect& dialect, const QString& kind, const QString& typed,
                                         bool narrowed);
// The customs code: the tariff in force at the entry's `date`, with the rates of the code's row
// (the duty, commission, VAT and excise rates and the additional code).
lookup::LookupRequest entryTariffLookup(const QDate& date);
// The exemption invoice an exempted line was imported under: the number names a stored invoice
// and brings its date, the two parts of the invoice's key that the exemption check reads.
lookup::LookupRequest exemptionInvoiceLookup(const db::Dialect& dialect, const QString& typed, bool narrowed);

} // namespace tarvix::entries
