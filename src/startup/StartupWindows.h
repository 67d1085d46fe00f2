#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix::ui { class WindowRegistry; }

namespace tarvix {

// Registers the windows of the start-up and login: Frm_Configurare, Frm_Selectie_Firma, and the
// settings dialog Frm_Setari.
void registerStartupWindows(ui::WindowRegistry& registry);

// Shows "Aplicatia ruleaza deja !" and gives true when another copy of the program runs.
bool refuseSecondInstance(bool thisIsTheOnlyCopy);

// The start-up's entries of the main menu: the firm selection and the settings.
QList<MenuNode> startupMenuItems();

} // namespace tarvix
