#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The stock card's and the anomaly list's registration: the windows Frm_Fisa_Magazie and
// Frm_Anomalii (opened by AnomaliesRequest), the procedure Fisa_Magazie_Stoc_Final and the
// anomaly checks' procedures (stock::registerAnomalyProcedures). The printout "FISA_MAGAZIE" is
// the entries' (entries::registerStockPrintouts). Registering twice changes nothing.
void registerStockCard(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);
// The two windows alone.
void registerStockCardWindows(ui::WindowRegistry& windows);

} // namespace tarvix
