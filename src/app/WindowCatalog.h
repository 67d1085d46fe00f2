#pragma once

namespace tarvix::ui { class WindowRegistry; }

namespace tarvix::app {

// Registers every subsystem of the program through its one registration entry: its windows
// with the registry, and the procedures and printouts a subsystem has into the program's
// procedure registry and built-in printouts; then wires the subsystems that meet through hooks
// (the firm opening shows the main window; a saved settings dialog recolours its menus).
void registerAllWindows(ui::WindowRegistry& registry);

} // namespace tarvix::app
