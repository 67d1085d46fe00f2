#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the administration windows: Frm_Creare_Firma, Frm_Users, Frm_ChangePass,
// FRM_About, Form1. The maintenance commands are the functions of admin::MaintenanceCommands.
void registerAdministrationWindows(ui::WindowRegistry& registry);

} // namespace tarvix
