#pragma once

#include "core/Decimal.h"
#include "database/DocumentRecords.h"
#include "session/EditorMode.h"

#include <memory>

namespace tarvix::entries {

// The record sets of one import entry as its editor holds them (db::DocumentRecords): the
// header row of Magazie_Antet that the key names and its lines of Magazie_Continut in
// Document_Pozitia order, read-only in view mode.
struct EntryRecords : db::DocumentRecords<db::EntryKey> {
    static const db::DocumentTables& tables();
    // Throws DbError when either set cannot be read.
    static EntryRecords open(const db::Database& firm, const db::EntryKey& key, EditorMode mode);

    // Sums of the lines as the footers show them: quantity, currency value, packages, gross
    // and net weight (0 for an entry without lines).
    struct Totals {
        Decimal quantity, value, packages, gross, net;
    };
    static Totals totalsOf(const db::RecordSet* lines);
    Totals totals() const { return totalsOf(lines.get()); }
};

// The closing recalculation of an entry's currency and lei values (IMP_Calculeaza_Valuta),
// for the header as stored: its key, currency and exchange rate, with no added cost. It runs
// only when the editor was opened to modify or to add (the mode it was opened with), the
// header is stored with an exchange rate and the entry is not validated; true when it ran. A
// failing call throws.
bool recalculateOnClosing(const db::Database& firm, const db::RecordSet& header, EditorMode openedAs, int leiDecimals,
                          int currencyDecimals);

} // namespace tarvix::entries
