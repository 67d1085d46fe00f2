#pragma once

#include "DutyChains.h"
#include "SelectedEntry.h"

#include "core/Decimal.h"
#include "database/Database.h"

#include <optional>

namespace tarvix::entries {

// What the value recalculation of one entry takes besides the entry, as the user gave it; nullopt
// (or an empty currency) where a box was left empty.
struct DocumentRecalculationValues {
    std::optional<Decimal> rate;        // the entry's exchange rate
    std::optional<Decimal> addedAmount; // the transport costs to add, in their currency
    QString addedCurrency;
    std::optional<Decimal> addedRate; // the exchange rate of the costs' currency
};

// Rule: an entry whose origin is "IM" (in any case) is recalculated the import way: its lines'
// values only, its tax rows untouched (its declaration group's duties are the group chain's);
// any other origin runs the whole chain of one document, values and tax rows.
bool recalculatedAsImport(const SelectedEntry& entry);

// Rule: a box left empty counts as 0 for the rate, the costs and their rate, and as "EUR" for the
// costs' currency. A rate of 0 is then refused by the calculation, and costs above 0 need their
// own rate above 0; the costs in lei are shared over the lines by their currency value
// (addedAmountInLei, shareByWeight).
DocumentDutyRun documentRecalculationRun(const db::EntryKey& key, const DocumentRecalculationValues& values,
                                         int leiDecimals, int currencyDecimals);

// Recalculates the entry the way its origin says: IMP_Calculeaza_Valuta in its document form, or
// calculateDocumentDuties. One transaction either way: a refusal (a validated entry, a rate not
// above 0, costs without a rate) throws DbError and leaves the entry as it was.
void recalculateDocument(const db::Database& firm, const SelectedEntry& entry,
                         const DocumentRecalculationValues& values, int leiDecimals, int currencyDecimals);

} // namespace tarvix::entries
