#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QDate>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::entries {

// Registers the import entry procedures (IMP_Calculeaza_Valuta in its document and its group
// form, IMP_Redistribuie, SG_Return_Valabile, IMP_Verificare_DV_Numar, IMP_Setare_DvNumar, and
// those of the duty chains, validation and consumed checks, DutyProcedures.h) into the
// registry under their names. The programs call it at start-up next to the window catalogue, the
// tests through their entry fixture; calling it again changes nothing. Each procedure reads its
// rows, applies its rule (EntryValues.h, DeclarationNumbering.h) and writes the rows inside the
// one transaction the registry opens for a call.
void registerEntryProcedures(db::ProcedureRegistry& registry);

// What recalculating an entry's values needs besides its key.
struct EntryValueInputs {
    Decimal rate;            // the entry's exchange rate
    Decimal addedAmount;     // an added cost to spread over the lines (0: none)
    Decimal addedAmountRate; // the exchange rate of the added cost's currency
    int leiDecimals = 2;
    int currencyDecimals = 2;
};

// IMP_Calculeaza_Valuta, document form: every line of the entry gets its currency value from its
// quantity and unit price (a line without a unit price keeps its value) and its lei value from
// that at the rate, plus its share of the added cost in lei; the header takes the rate, all in one
// transaction. Nothing happens for an entry without lines. Throws DbError, changing nothing, for a
// validated entry, a rate that is not above 0, an added cost without a rate above 0, or decimals
// outside 0..6.
void recalculateEntryValues(const db::Database& firm, const db::EntryKey& key, const EntryValueInputs& inputs);

// How IMP_Redistribuie shares the total net weight.
enum class RedistributionBasis { Quantity, Value };

// IMP_Redistribuie: the lines' Net share the total in proportion to their base quantity
// (Cantitate) or their currency value (Valoare_Valuta), to the gram; Net_Unitar follows; in one
// transaction. Throws DbError, changing nothing, when the entry is not saved, is validated, the
// total is negative, or the lines give no proportion (none, all 0, or a negative one).
void redistributeNetWeight(const db::Database& firm, const db::EntryKey& key, RedistributionBasis basis,
                           const Decimal& totalNet);

// SG_Return_Valabile: the guarantee letters of the common database that the firm may use on
// `today`: its own and the brokers' letters, not cancelled and not expired, brokers' last, each
// group by expiry. Columns by position: SG_Nr, the guarantor's fiscal code, the sum, the expiry,
// the bank, the broker flag (true/false), the letter's date.
db::ResultSet usableGuaranteeLetters(const db::Database& common, const QString& fiscalCode, const QDate& today);

// Whether goods were consumed from any line of the entry (the firm database's view
// Intrari_Linii_Consumate, the one test of consumption).
bool entryConsumed(const db::Database& firm, const db::EntryKey& key);

// Whether the entry is validated (Validat non-zero); false for an entry that is not saved.
bool entryValidated(const db::Database& firm, const db::EntryKey& key);

// Whether a header row with this key is saved.
bool entrySaved(const db::Database& firm, const db::EntryKey& key);

} // namespace tarvix::entries
