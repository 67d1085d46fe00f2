#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::invoices {

// Registers the procedures of the export invoices' lines under their names, each over its typed
// function: Fact_Exp_Return_Iesiri (offeredDeliveries), Fact_EXP_Generare_Continut (1 number,
// 2 date, 3 the deliveries as a list of [number, date, warehouse, goods kind] lists:
// generateInvoiceLines), Fact_Exp_Calcul_Valori (1 number, 2 date, 3 materials with waste, 4 mode
// code; the session's currency decimals: valueInvoiceLines), Fact_EXP_Return_Lista_DVOT (1 number,
// 2 date, 3 output: invoiceDvotList) and the invoice printout's data, Fact_EXP_Raport (1 number,
// 2 date: invoicePrintRows). Registering twice changes nothing.
void registerInvoiceLineProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::invoices
