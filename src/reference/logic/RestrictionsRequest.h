#pragma once

#include <QString>

namespace tarvix {

// The import restrictions of one customs code, shown read-only.
struct RestrictionsRequest {
    static constexpr char window[] = "Frm_HS_Restrictii";

    QString customsCode;
};

} // namespace tarvix
