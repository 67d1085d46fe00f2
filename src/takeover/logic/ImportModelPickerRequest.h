#pragma once

namespace tarvix {

// The import model list, picking a model to change ("Modifica") or to delete ("Sterge").
struct ImportModelPickerRequest {
    static constexpr char window[] = "Frm_Selectie_Mod_Preluare";

    bool forDelete = false;
};

} // namespace tarvix
