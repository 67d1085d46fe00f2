#pragma once

#include "takeover/logic/ImportModel.h"

#include "database/RecordSet.h"

namespace tarvix {

// What the buffer screen hands to the take-over window of its model's destination: the chosen
// model and the buffer's rows. The buffer stays the screen's: the screen is open under the
// modal window for as long as the window is.
struct EntryTakeOverRequest {
    static constexpr char window[] = "Frm_INTRARI_Tampon";

    takeover::ImportModel model;
    const db::RecordSet* buffer = nullptr;
};

struct DeliveryTakeOverRequest {
    static constexpr char window[] = "Frm_Iesiri_Tampon";

    takeover::ImportModel model;
    const db::RecordSet* buffer = nullptr;
};

} // namespace tarvix
