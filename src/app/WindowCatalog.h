#pragma once

namespace tarvix::ui { class WindowRegistry; }

namespace tarvix::app {

// Registers every subsystem of the program through its one registration entry: its windows
// with the registry, the procedures and printouts a subsystem has into the program's procedure
// registry and built-in printouts, and the hooks through which its windows meet another
// subsystem's (the reference lists' column search, the settings dialog recolouring the main
// window's menus). The main menu's entries come from each subsystem's menu function.
void registerAllWindows(ui::WindowRegistry& registry);

} // namespace tarvix::app
