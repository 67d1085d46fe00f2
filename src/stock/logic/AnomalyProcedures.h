#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::stock {

// The anomaly checks' procedures for callers that get a name from data, thin over the typed
// functions of AnomalyChecks.h:
// - Verificare_Scurta_Diferente (limit in, 16-bit number found out; 0: nothing found):
//   quickAnomalyCheck.
// - ReparaDateDiferenteConsum: repairConsumptionDifferences.
// - ReparaDateDifUM: repairUnitDifferences.
void registerAnomalyProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::stock
