#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

namespace tarvix::db {
class ProcedureParameters;
class ProcedureRegistry;
} // namespace tarvix::db

namespace tarvix::entries {

// Registers the procedures of the duty chains, the rounding adjustment, validation, the
// cumulation mode, the consumed checks and the tariff's tax rates (DutyChains.h tells what each
// does). registerEntryProcedures calls it.
void registerDutyProcedures(db::ProcedureRegistry& registry);

// IMP_Calculeaza_Valuta in its group form: the declaration group in positions 1 to 6, then the
// exchange rate, the amount to add, its currency, its rate, the lei and the currency decimals.
// The procedure's document form hands a call over to it when position 12 is given.
db::ResultSet groupValuesProcedure(const db::Database& firm, db::ProcedureParameters& params);

// The declaration group that a procedure takes in positions 1 to 6 (Cod_Vama, Cod_Furnizor,
// Fel_Import, DV_Data, Moneda, Doc_Transport), with DV_Numar from position `numberAt` when given.
db::DvGroupKey groupKeyParameters(const db::ProcedureParameters& params, int numberAt = -1);

} // namespace tarvix::entries
