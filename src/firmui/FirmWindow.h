#pragma once

#include "database/Database.h"

#include <QString>

namespace tarvix {

struct AppState;

// What a window of the open firm (or a part of one: a panel, a grid, its commands) reads of the
// program's session: the session itself, the firm's and the common database, the login. A
// window derives from it beside its Qt class (`class Frm_X : public QDialog, private
// FirmWindow`) and asks these in place of naming the process-wide state; each is read when
// asked, so a firm chosen again is the one the window sees. Code outside a window class (a menu
// command built ahead) asks `FirmWindow::firmFiscalCode()` and the like.
class FirmWindow {
public:
    // The program's session (connections, current firm, settings copies, machine facts).
    static AppState& session();
    // The open firm's database.
    static const db::Database& firmDatabase();
    // The common database of the server (code lists, the firms, the tariff).
    static const db::Database& commonDatabase();
    // The login the session runs as.
    static const QString& loginUser();
    // The fiscal code of the open firm.
    static const QString& firmFiscalCode();
};

} // namespace tarvix
