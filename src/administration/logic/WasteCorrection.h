#pragma once

#include "database/Database.h"

namespace tarvix::admin {

// The one-client waste correction: for each row of the list Sheet3 (an import entry line with
// a negative remaining quantity), waste is taken back from the consumption rows of that line
// (Iesiri_Consum, matched on document number, the day of the document date, line position
// and material) until the negative remainder is made up. Consumption rows are taken in the
// order of their key (ID) and written back by it.
//
// Rows already marked (scazut not 0), rows whose remainder is not negative and rows with a
// Null in the values matched are left alone; consumption rows without waste are passed over.
// What was taken back earlier (scazut_cant) counts as taken, so a second run takes nothing
// twice. scazut_cant grows by the sum of what a run takes back; scazut becomes 1 when the
// remainder is wholly made up. Each list row is corrected in one transaction, which writes a
// row only while it still holds the value read: when another user saved one of its rows
// meanwhile, the list row is corrected again from the values saved.
class WasteCorrection {
public:
    struct Outcome {
        int rowsCorrected = 0; // list rows from which something was taken back
        int rowsCovered = 0;   // of those, the ones marked as wholly made up
    };
    // Throws db::DbError; the list rows corrected before the failure stay corrected.
    static Outcome run(const db::Database& firm);
};

} // namespace tarvix::admin
