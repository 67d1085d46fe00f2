#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"
#include "session/EditorMode.h"

#include <memory>

namespace tarvix::entries {

// The record sets of one import entry as its editor holds them: the header row of
// Magazie_Antet that the key names (none for a new entry) and, following it, its lines of
// Magazie_Continut in Document_Pozitia order. In view mode both are read-only; otherwise both
// write back by their keys, a new line taking the header's four key values. Every value of
// the key travels as a bound parameter.
struct EntryRecords {
    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> lines;

    // Throws DbError when either set cannot be read.
    static EntryRecords open(const db::Database& firm, const db::EntryKey& key, EditorMode mode);

    // The key of the header's current row as stored (the key being typed does not count);
    // nothing when the header has no stored row.
    static std::optional<db::EntryKey> storedKey(const db::RecordSet& header);
    // The key the header's current row holds now, typed values included.
    static db::EntryKey currentKey(const db::RecordSet& header);

    // Sums of the lines as the footers show them: quantity, currency value, packages, gross
    // and net weight (0 for an entry without lines).
    struct Totals {
        Decimal quantity, value, packages, gross, net;
    };
    Totals totals() const;
};

// The closing recalculation of an entry's currency and lei values (IMP_Calculeaza_Valuta),
// for the header as stored: its key, currency and exchange rate, with no added cost. It runs
// only when the editor was opened to modify or to add (the mode it was opened with), the
// header is stored with an exchange rate and the entry is not validated; true when it ran. A
// failing call throws.
bool recalculateOnClosing(const db::Database& firm, const db::RecordSet& header, EditorMode openedAs, int leiDecimals,
                          int currencyDecimals);

} // namespace tarvix::entries
