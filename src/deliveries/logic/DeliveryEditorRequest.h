#pragma once

#include "database/DocumentKeys.h"
#include "session/EditorMode.h"

namespace tarvix::deliveries {

// What opens the delivery editor: how (view, modify, add, modify a closed delivery) and which
// delivery. A new delivery (EditorMode::Add) ignores the key: the editor starts an empty header.
struct DeliveryEditorRequest {
    static constexpr char window[] = "Frm_Iesiri";

    EditorMode mode = EditorMode::View;
    db::DeliveryKey key;
};

} // namespace tarvix::deliveries
