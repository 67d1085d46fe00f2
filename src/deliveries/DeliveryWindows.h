#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the delivery windows.
void registerDeliveryWindows(ui::WindowRegistry& registry);

} // namespace tarvix
