#pragma once

#include <QString>

namespace tarvix {

// The declarations under the guarantee letters of one firm: what is shown ("TOATE": every
// declaration) and the firm's fiscal code.
struct GuaranteeDischargeRequest {
    static constexpr char window[] = "Frm_DVOT_Firma";

    QString viewMode;
    QString fiscalCode;
};

} // namespace tarvix
