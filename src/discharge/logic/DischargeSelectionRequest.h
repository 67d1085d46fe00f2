#pragma once

namespace tarvix {

// The discharge list: the import declarations (DVOT) or the closing operations of exports.
struct DischargeSelectionRequest {
    static constexpr char window[] = "Frm_Selectie_Deblocari";

    bool imports = true;
};

} // namespace tarvix
