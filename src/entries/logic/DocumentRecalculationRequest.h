#pragma once

#include "entries/logic/SelectedEntry.h"

namespace tarvix::entries {

// The value recalculation of one entry, with the transport costs to add: the entry list hands
// over its selected entry, once; the window works on that entry whatever the list selects later.
struct DocumentRecalculationRequest {
    static constexpr char window[] = "Frm_CalculeazaValuta";

    SelectedEntry entry;
};

} // namespace tarvix::entries
