#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the tariff windows: Frm_HS (opened with a TariffBrowserRequest) and
// Frm_IMP_Taxare_Tarif (opened with a TariffTaxRequest). The column search of Frm_HS is wired
// by the window catalogue to its columnSearchRequested signal.
void registerTariffWindows(ui::WindowRegistry& registry);

} // namespace tarvix
