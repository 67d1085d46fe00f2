#pragma once

#include <QString>

namespace tarvix {

// The firm selection opened by the server configuration's "OK": the user name and password
// typed there, which its login boxes take over (none when the operating-system login is used).
struct FirmSelectionRequest {
    static constexpr char window[] = "Frm_Selectie_Firma";

    QString user;
    QString password;
};

} // namespace tarvix
