#pragma once

namespace tarvix {

// The general reference table editor on one of its tables (0 to 13, in the order of the
// "Actualizari Generale" menu's numbering).
struct ReferenceTableRequest {
    static constexpr char window[] = "Frm_Actualizari_Generale";

    int table = 0;
};

} // namespace tarvix
