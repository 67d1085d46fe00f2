/*
 * Registers the stock card and anomaly windows and, through the fuller of its two functions, the
 * procedures that go with them, so a caller without a procedure registry can still register the
 * windows alone.
 */
#include "StockCardRegistration.h"

#include "Frm_Anomalii.h"
#include "Frm_Fisa_Magazie.h"
#include "stock/logic/AnomalyProcedures.h"
#include "stock/logic/StockCard.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerStockCardWindows(ui::WindowRegistry& windows)
{
    windows.registerFactory(QStringLiteral("Frm_Fisa_Magazie"), [] { return new Frm_Fisa_Magazie; });
    windows.registerWindow<Frm_Anomalii>();
}

void registerStockCard(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerStockCardWindows(windows);
    stock::registerStockCardProcedures(procedures);
    stock::registerAnomalyProcedures(procedures);
}

} // namespace tarvix
