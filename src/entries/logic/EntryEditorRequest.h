#pragma once

#include "database/DocumentKeys.h"
#include "session/EditorMode.h"

namespace tarvix::entries {

// What opens the import entry editor: how (view, modify, add) and which entry. A new entry
// (EditorMode::Add) ignores the key: the editor starts an empty header.
struct EntryEditorRequest {
    static constexpr char window[] = "Frm_INTRARI";

    EditorMode mode = EditorMode::View;
    db::EntryKey key;
};

} // namespace tarvix::entries
