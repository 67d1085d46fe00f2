#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The selection dialog and the list of deliveries.
void registerDeliveryListWindows(ui::WindowRegistry& registry);

} // namespace tarvix
