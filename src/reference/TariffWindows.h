#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the tariff windows: Frm_HS (loaded on the level the application state hands over)
// and Frm_IMP_Taxare_Tarif. The column search of Frm_HS is Frm_HS::onColumnSearch.
void registerTariffWindows(ui::WindowRegistry& registry);

} // namespace tarvix
