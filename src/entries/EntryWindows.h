#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The windows of the import entries.
void registerEntryWindows(ui::WindowRegistry& registry);

} // namespace tarvix
