#pragma once

#include "entries/logic/SelectedEntry.h"

namespace tarvix::discharge {

// "Cerere IMP" of the entry list: the import request of the selected entry's declaration.
struct ImportCustomsRequest {
    static constexpr char window[] = "Frm_Cerere_IMP";

    entries::SelectedEntry entry;
};

} // namespace tarvix::discharge
