#pragma once

#include "entries/logic/SelectedEntry.h"

namespace tarvix::discharge {

// "Adm TMP" of the entry list: the temporary admission request for the goods of the selected
// entry's declaration group (regime 53.. or 54..). Opened again for another group while the
// window is open, it asks before it fills the window anew; for the same group it only comes
// forward.
struct TemporaryAdmissionRequest {
    static constexpr char window[] = "FRM_Cerere_ATMP";

    entries::SelectedEntry entry;
};

} // namespace tarvix::discharge
