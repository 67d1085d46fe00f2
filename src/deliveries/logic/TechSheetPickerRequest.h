#pragma once

namespace tarvix {

// The list of finished products' technical sheets, picking one to open ("Deschide") or to
// delete ("Sterge").
struct TechSheetPickerRequest {
    static constexpr char window[] = "Frm_Selectie_Fisa";

    bool forDelete = false;
};

} // namespace tarvix
