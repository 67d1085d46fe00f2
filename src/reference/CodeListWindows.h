#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Makes the code list window (Frm_Lista_tabele) and the link trees window (FRM_Altele) known
// to the window registry, so that the menu's "Tabele Referinta" commands can open them.
void registerCodeListWindows(ui::WindowRegistry& registry);

} // namespace tarvix
