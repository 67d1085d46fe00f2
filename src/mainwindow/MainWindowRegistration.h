#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Makes the main window "Frm_Meniu_Principal" loadable through the registry.
void registerMainWindow(tarvix::ui::WindowRegistry& registry);

} // namespace tarvix
