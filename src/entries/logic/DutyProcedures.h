#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"
#include "reference/logic/TariffRates.h"

#include <QDate>
#include <optional>

namespace tarvix::db {
class ProcedureParameters;
class ProcedureRegistry;
} // namespace tarvix::db

namespace tarvix::entries {

// Registers the procedures of the duty chains, the rounding adjustment, validation, the
// cumulation mode and the consumed checks (DutyChains.h tells what each does).
// registerEntryProcedures calls it.
void registerDutyProcedures(db::ProcedureRegistry& registry);

// IMP_Calculeaza_Valuta in its group form: the declaration group in positions 1 to 6, then the
// exchange rate, the amount to add, its currency, its rate, the lei and the currency decimals.
// The procedure's document form hands a call over to it when position 12 is given.
db::ResultSet groupValuesProcedure(const db::Database& firm, db::ProcedureParameters& params);

// IMP_Validare_Import: validates the group's entries not validated yet (all seven parts of the
// key: a group without DV_Numar is the entries without one), under the group's duty lock, in one transaction. Validation is one-way;
// DbError when the group has nothing left to validate.
void validateGroup(const db::Database& firm, const db::DvGroupKey& group);
// IMP_Validare_Import_RO: the same for one document; DbError when it is missing or validated.
void validateDocument(const db::Database& firm, const db::EntryKey& key);

// IMP_Setare_ModCumul: the cumulation mode of the group's entries (all seven parts, as validation
// takes them; CumulPeDoc: articles per document). DbError when the group has no entries.
void setGroupCumulationMode(const db::Database& firm, const db::DvGroupKey& group, bool perDocument);

// IMP_Fel_Import_Modificat: whether goods were consumed from an entry of the declaration with
// this number and date at that office (nullopt: at any office with that number and date).
// DbError when the number is empty.
bool declarationGoodsConsumed(const db::Database& firm, const QString& number, const QDate& date,
                              const std::optional<QString>& office);

// The four rates of a line from the tariff at a date (Return_Tarif_Taxe), as reference data
// gives them in numbers.
using tarvix::TariffTaxRates;
using tarvix::tariffTaxRates;

// The declaration group that a procedure takes in positions 1 to 6 (Cod_Vama, Cod_Furnizor,
// Fel_Import, DV_Data, Moneda, Doc_Transport), with DV_Numar from position `numberAt` when given.
db::DvGroupKey groupKeyParameters(const db::ProcedureParameters& params, int numberAt = -1);

} // namespace tarvix::entries
