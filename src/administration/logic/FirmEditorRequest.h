#pragma once

namespace tarvix {

// The firm window creates a firm (with its database and an administrator's login) or edits the
// current firm's row.
struct FirmEditorRequest {
    static constexpr char window[] = "Frm_Creare_Firma";

    bool create = true;
};

} // namespace tarvix
