/*
 * Makes the windows and procedures for export invoice lines known to their registries. The
 * combined function calls the windows-only one, so a window added there is covered by both entry
 * points.
 */
#include "InvoiceLinesRegistration.h"

#include "Frm_Fact_Exp_Preluare.h"
#include "Frm_Factura_Export_Continut.h"
#include "InvoiceLinesReportPicker.h"

#include "invoices/logic/InvoiceTakeOverProcedures.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::invoices {

void registerInvoiceLineWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Fact_Exp_Preluare>();
    windows.registerWindow<Frm_Factura_Export_Continut>();
    windows.registerWindow<Frm_Export_Report>();
}

void registerInvoiceLines(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerInvoiceLineWindows(windows);
    registerInvoiceLineProcedures(procedures);
}

} // namespace tarvix::invoices
