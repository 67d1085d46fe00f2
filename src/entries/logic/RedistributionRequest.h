#pragma once

#include "database/DocumentKeys.h"

namespace tarvix {

// The net-weight redistribution of one import entry. The editor hands over the key under which
// the entry is saved (not what its header shows while a change is unsaved) and whether it opened
// the entry only to view it.
struct RedistributionRequest {
    static constexpr char window[] = "Frm_Redistribuire";

    db::EntryKey entry;
    bool viewOnly = false;
};

} // namespace tarvix
