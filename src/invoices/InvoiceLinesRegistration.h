#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::invoices {

// The export invoices' lines: the take-over window (Frm_Fact_Exp_Preluare), the lines window
// (Frm_Factura_Export_Continut), the list's report picker (Frm_Export_Report) and the
// procedures of InvoiceTakeOverProcedures.h. Registering twice changes nothing.
void registerInvoiceLines(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);
// The three windows alone.
void registerInvoiceLineWindows(ui::WindowRegistry& windows);

} // namespace tarvix::invoices
