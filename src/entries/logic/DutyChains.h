#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QDate>
#include <QString>

namespace tarvix::entries {

// The values and duties of import entries, worked out by two chains of the duty steps below
// (each step is also registered alone as the firm's procedure by registerDutyProcedures; the
// chains read their group or document once, work the steps over its rows in memory,
// DutyGroupRows.h, and write what changed in a few statements):
// - per declaration group (the six parts of DvGroupKey; DV_Numar is passed on): delete the tax
//   rows, recalculate the lines' values, write the tax rows, number the articles (when asked),
//   the lines' positions in the Rovev office's parcel, the rounding adjustment, the taxable bases, drop the zero tax rows;
// - per document of domestic origin (EntryKey): delete the tax rows, values, tax rows, drop
//   the zero ones.
// Each run is one transaction, with the group's (or document's) lock on a server that locks by
// name: a step that fails rolls the whole run back, leaving the values and tax rows of before,
// and the run throws DbError. A validated group or document is refused before any step.
// The rules are in DutyRules.h and docs/rules.md.

struct GroupDutyRun {
    db::DvGroupKey group; // DV_Numar: the declaration number, passed on (nullopt: none)
    QDate term;           // Termen
    Decimal rate;         // the group's exchange rate
    Decimal addedAmount;  // an amount added to the group's value (0: none)
    QString addedCurrency = QStringLiteral("EUR");
    Decimal addedRate;
    bool perDocument = false; // number the articles of each document apart
    bool renumber = false;    // run the article numbering
    int leiDecimals = 2;
    int currencyDecimals = 2;
    int taxDecimals = 0; // the declaration's taxes, per article
};
void calculateGroupDuties(const db::Database& firm, const GroupDutyRun& run);
namespace duty {
class PaymentSources;
}
// The same in the caller's transaction (a batch's), with the payment rules read once for the
// batch: an error leaves the group's rows half done, for the caller to roll back.
void calculateGroupDuties(const db::Database& firm, const GroupDutyRun& run, duty::PaymentSources& payments);
// Several groups so (a batch's chunk): all locked at once, each worked as the chain works it, and
// what they change written together (the tax rows of before deleted and the new ones inserted by
// statements of many rows), so that a group costs about one read of its own.
void calculateGroupsDuties(const db::Database& firm, const QList<GroupDutyRun>& runs,
                           duty::PaymentSources& payments);

struct DocumentDutyRun {
    db::EntryKey key;
    Decimal rate;
    Decimal addedAmount;
    QString addedCurrency = QStringLiteral("EUR");
    Decimal addedRate;
    int leiDecimals = 2;
    int currencyDecimals = 2;
};
void calculateDocumentDuties(const db::Database& firm, const DocumentDutyRun& run);

// The rounding adjustment of a group: for every declaration article, the differences of the
// source procedure (IMP_Sursa_Calcul_VAL_LEI_Rot, or …_DVNR when the number is given) are
// subtracted (differencePlacement), the value's from the first line of the article, in the order
// of the line key, whose value is at least the difference, each tax's from the first such tax row
// of its kind (duty "01", commission "09", VAT "03"), in the order of the line key and then the
// tax code. A difference of 0 or one that fits no line is not placed. Errors are the caller's.
void applyRoundingDifferences(const db::Database& firm, const db::DvGroupKey& group, int leiDecimals, int taxDecimals);

// Whether any entry of the group (or the entry) is validated.
bool groupValidated(const db::Database& firm, const db::DvGroupKey& group);

// The lock kind of the declaration groups and documents whose duties are calculated.
inline constexpr int kDutyLockKind = 13;

// The bodies of the chains' procedures, the group or document given by its header condition
// (over the alias "a" of Magazie_Antet).
namespace duty {

struct Scope {
    db::SqlCondition headers; // over alias "a"
    QString lockName;
    QString lockWhat; // what the lock guards, as a message names it
};
// Takes the scope's lock (kDutyLockKind) until the transaction ends.
void lockScope(const db::Database& firm, const Scope& scope);
// A declaration group's headers as DvGroupKey::condition selects them (its six parts; DV_Numar
// does not narrow a run), locked by DvGroupKey::identity.
Scope groupScope(const db::Database& firm, const db::DvGroupKey& group);
Scope documentScope(const db::EntryKey& key);

struct ValueInputs {
    Decimal rate;
    Decimal addedAmount;
    Decimal addedRate;
    int leiDecimals = 2;
    int currencyDecimals = 2;
};

// Refuses (DbError) when an entry of the scope is validated.
void refuseValidated(const db::Database& firm, const Scope& scope, const QString& procedure);
void deleteTaxRows(const db::Database& firm, const Scope& scope, bool zeroOnly);
// Currency and lei values of the scope's lines; the added amount shared over all of them. The
// headers take the rate. Throws for a rate not above 0 or an added amount without a rate.
void recalculateValues(const db::Database& firm, const Scope& scope, const ValueInputs& inputs,
                       const QString& procedure);
// Writes the tax rows of the scope's lines from their values and rates.
void writeTaxRows(const db::Database& firm, const Scope& scope, int leiDecimals);
// Numbers the declaration articles (Art_DV) of the scope's lines.
void numberArticles(const db::Database& firm, const Scope& scope, bool perDocument);
// Numbers the scope's lines for the Rovev office's parcel (Nr_LUGO): 1, 2, … by line key.
void numberParcelLines(const db::Database& firm, const Scope& scope);
// Sets the taxable bases of the scope's tax rows from the lines' values and taxes.
void setTaxableBases(const db::Database& firm, const Scope& scope, int leiDecimals);
// The differences set: Art_DV, DIF_Valoare, DIF_Taxa, DIF_Comision, DIF_TVA, one row per
// declaration article of the group, by article number (articleDifferences: each worked out on
// what placing the ones before it leaves, the VAT on the bases the taxes end with).
db::ResultSet roundingDifferences(const db::Database& firm, const db::DvGroupKey& group, int leiDecimals,
                                  int taxDecimals);

} // namespace duty

} // namespace tarvix::entries
