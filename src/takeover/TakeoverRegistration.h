#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The take-overs' windows: the import model editor and picker, the help page, the buffer
// screen, the two take-over windows and the two package windows. Registering twice changes nothing.
void registerTakeover(ui::WindowRegistry& windows);

} // namespace tarvix
