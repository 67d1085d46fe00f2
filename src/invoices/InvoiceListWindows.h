#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The export invoices' list, header window and model picker.
void registerExportInvoiceWindows(ui::WindowRegistry& registry);

} // namespace tarvix
