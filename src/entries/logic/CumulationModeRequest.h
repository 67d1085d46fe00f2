#pragma once

#include "database/DocumentKeys.h"

namespace tarvix::entries {

// The cumulation mode of one customs declaration group (its number included when it has one).
struct CumulationModeRequest {
    static constexpr char window[] = "Frm_Mod_Cumulare";

    db::DvGroupKey group;
};

} // namespace tarvix::entries
