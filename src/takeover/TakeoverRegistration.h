#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The take-overs' windows: the import model editor and picker, the help page and the buffer
// screen. Registering twice changes nothing.
void registerTakeover(ui::WindowRegistry& windows);

} // namespace tarvix
