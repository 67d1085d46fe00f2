#pragma once

#include "database/DocumentKeys.h"
#include "session/EditorMode.h"

namespace tarvix::entries {

// The tax rows of one import entry's lines: View shows them read-only (a validated entry),
// any other mode lets the user correct and delete them.
struct TaxLinesRequest {
    static constexpr char window[] = "Frm_Intrari_Taxare";

    EditorMode mode = EditorMode::View;
    db::EntryKey key;
};

} // namespace tarvix::entries
