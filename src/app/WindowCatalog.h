#pragma once

namespace tarvix::ui { class WindowRegistry; }

namespace tarvix::app {

// Registers every window of the program with the registry and wires the subsystems that
// meet through hooks (the firm opening shows the main window; a saved settings dialog
// recolours its menus).
void registerAllWindows(ui::WindowRegistry& registry);

} // namespace tarvix::app
