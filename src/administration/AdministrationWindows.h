#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the administration windows: Frm_Creare_Firma, Frm_Users, Frm_ChangePass,
// FRM_About, Form1. The maintenance commands are the functions of admin::MaintenanceCommands.
void registerAdministrationWindows(ui::WindowRegistry& registry);

// The administration's entries of the main menu: the firm's data, the logins and firms, the
// maintenance commands ("Intretinere") and "Despre program".
QList<MenuNode> administrationMenuItems();

} // namespace tarvix
