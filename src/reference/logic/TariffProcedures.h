#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The tariff's procedures for callers that get a name from data, thin over the typed functions
// of TariffAtDate and TariffRates, writing their contract's texts:
// - IMP_Tarif_Vamal (code, date, only this code, query in/out): with "only this code" 1 the
//   rows of the code at the date (none when it is not in force then), otherwise every code in
//   force at the date (the code does not narrow the list), as tariffListStatement gives them;
//   `query` receives the text of that SELECT. DbError for a date that is no date.
// - Return_Tarif_Taxe (customs code, date, preference, out: "duty|commission|VAT|other" in
//   point notation without trailing zeros): tariffTaxRates; Null when it gives none.
void registerTariffProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix
