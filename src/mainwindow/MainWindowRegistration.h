#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Makes the main window "Frm_Meniu_Principal" loadable through the registry, and has a saved
// settings dialog recolour the grids and the main window's menus. The menu's entries are each
// subsystem's (MainMenuTable.cpp places them).
void registerMainWindow(tarvix::ui::WindowRegistry& registry);

} // namespace tarvix
