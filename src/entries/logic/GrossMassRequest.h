#pragma once

#include "database/DocumentKeys.h"

namespace tarvix {

// "Greutate bruta" for the lines of one import declaration group (the declaration window's
// group), validated entries included.
struct GrossMassRequest {
    static constexpr char window[] = "Frm_Greutate_Bruta";

    db::DvGroupKey group;
};

} // namespace tarvix
