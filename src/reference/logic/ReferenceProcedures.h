#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The reference data's procedures for callers that get a name from data, thin over the typed
// functions of reference data, writing their contract's texts:
// - IMP_Tarif_Vamal (code, date, only this code, query in/out): with "only this code" 1 the
//   rows of the code at the date (none when it is not in force then), otherwise every code in
//   force at the date (the code does not narrow the list), as tariffListStatement gives them;
//   `query` receives the text of that SELECT. DbError for a date that is no date.
// - Return_Tarif_Taxe (customs code, date, preference, out: "duty|commission|VAT|other" in
//   point notation without trailing zeros): tariffTaxRates; Null when it gives none.
// - Return_UM_Supl (article code, unit in/out): the unit an article's base unit must be
//   (ArticleUnits::baseUnit), "0" when the article may take any unit.
// - Return_restrictii (customs code): the restrictions in force today (importRestrictions).
void registerReferenceProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix
