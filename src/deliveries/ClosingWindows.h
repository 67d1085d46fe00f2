#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the windows of consumption and closing: the technological sheets, the filter and
// need editors, the closing console and the windows it opens.
void registerClosingWindows(ui::WindowRegistry& registry);

} // namespace tarvix
