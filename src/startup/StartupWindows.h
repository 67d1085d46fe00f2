#pragma once

namespace tarvix::ui { class WindowRegistry; }

namespace tarvix {

// Registers the windows of the start-up and login: Frm_Configurare, Frm_Selectie_Firma.
void registerStartupWindows(ui::WindowRegistry& registry);

// Shows "Aplicatia ruleaza deja !" and gives true when another copy of the program runs.
bool refuseSecondInstance(bool thisIsTheOnlyCopy);

} // namespace tarvix
