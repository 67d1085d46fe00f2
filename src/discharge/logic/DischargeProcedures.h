#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::discharge {

// The procedures of the discharge, each over its typed function, for the callers that get a
// procedure's name from data: DVOT_TOATE, DVE_TOATE, DVE_Return_Cantitate, DVE_Return_Taxare,
// Iesiri_Setare_DVNumar, DVOT_Setare_Nr_Inreg_BV, DVE_Setare_Nr_Inreg_BV, DVOT_Return_Lista_DVE,
// DVE_Return_Lista_DVOT, the guarantee procedures (DVOT_Garantate_Firma, DVOT_Garantate_Firma_SG,
// DVOT_Garantate_Comisionar_SG, SG_Return_Toate_Valabile_Firma, SG_Return_Valabila_Firma_Selectie,
// SG_Return_Toate_firma_Comisionar, SG_Inlocuire: the rows, the output parameter the row count
// + 1, SG_Inlocuire's the rows changed) and the expiry lists (Expirate_DVOT, Expirate_SG,
// Expirate_Autorizatii). Registering twice changes nothing.
void registerDischargeProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::discharge
