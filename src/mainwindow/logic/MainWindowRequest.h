#pragma once

#include <QString>

namespace tarvix {

// The main window after a firm was opened: the working module chosen at login. The footer is
// the session's (server, firm, user) as it stands when the window opens.
struct MainWindowRequest {
    static constexpr char window[] = "Frm_Meniu_Principal";

    QString module;
};

} // namespace tarvix
