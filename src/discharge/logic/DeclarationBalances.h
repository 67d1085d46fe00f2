#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tarvix::discharge {

// What the discharge registers are asked for: year and month of the declaration date (0: none)
// and the customs regime as stored (empty or one blank: none).
struct DischargeSelection {
    int year = 0;
    int month = 0;
    QString regime;
    // Only the declarations of suspensive kinds (OP_SUSPENSIVA set): the registers; the guarantee
    // coverage reads every numbered declaration.
    bool suspensiveOnly = true;
};

// The last selection the discharge selection dialog handed to a register in this session (none:
// every declaration), which the menu's "DVOT Termene" shows again.
DischargeSelection& lastDischargeSelection();

// The part of a tax row's amount a declaration keeps, by the row's payment mode (docs/rules.md,
// "Discharge: balances of a declaration"): the security modes of the ModPlata list (M, S, U)
// are guaranteed, the cash modes (A, C, H) paid, every other mode (or none) recorded.
enum class PaymentCategory { Guaranteed, Paid, Recorded };
PaymentCategory paymentCategory(const QString& mode);
// The SQL test of a tax row's mode column for the category (program constants only).
QString paymentCategoryTest(PaymentCategory category, const QString& modeColumn);

// The balance of one suspended import declaration (DVOT), all figures exact.
struct DeclarationBalance {
    db::DeclarationKey key;
    QString operation; // Fel_Op
    QString regime;
    QString letterNumber; // SG_Numar
    QDate letterDate;
    QString guarantorFiscalCode; // CF_Garant
    QString authorisation;       // Autorizatie_Nr
    QDate term;
    bool refundOnDischarge = false; // RESTITUIRE_TOTALA
    bool suspensive = false;
    QString registrationNumber; // Numar_Inreg_BV
    QDate registrationDate;
    QString requestRegistration; // Nefolosit_3

    Decimal initialQuantity;
    Decimal consumedQuantity;
    Decimal remainingQuantity; // 6 decimals, exact
    Decimal guaranteed;        // Garantie = Garantie initiala
    Decimal paid;
    Decimal recorded;
    Decimal guaranteeRemaining; // 2 decimals

    bool discharged() const { return remainingQuantity == 0; }
};

// Rule: what remains of a declaration is its initial quantity less what the closings consumed
// (net and waste), exactly, to the quantities' 6 decimals; nothing remaining is "LICHIDAT".
Decimal remainingQuantity(const Decimal& initial, const Decimal& consumed);
QString dischargeMark(const Decimal& remaining);
// Rule: the part of a line's tax that a quantity of it carries: the tax times the quantity over
// the line's base quantity, exactly (28 decimals), unrounded; a line of base quantity 0 carries none.
// The guarantee a line still holds is this part for its remaining quantity (base less consumed);
// what a DVE released of a line, this part for the quantity its consumption rows took.
Decimal linePart(const Decimal& tax, const Decimal& quantity, const Decimal& base);
// Rule: the guarantee still held is, per entry line, the line's guaranteed tax times its remaining
// quantity over its base quantity (a line of base quantity 0 holds none), summed over the
// declaration and rounded once, half away from zero, to 2 decimals.
Decimal remainingGuarantee(const Decimal& linePartsSum);
// Rule: days to the term (negative once passed; nullopt without a term) and whether the term has
// passed (the day after the term).
std::optional<int> daysToTerm(const QDate& term, const QDate& today);
bool termPassed(const QDate& term, const QDate& today);

// The balances of the numbered declarations (of suspensive kinds, unless told) that the selection
// names, or of the one declaration `only`, in the order of date, number and customs office: ONE
// set query over the entries, their lines, the consumption rows and the tax rows, one row per
// line; every product, quotient and sum over the lines is worked here as Decimal (docs/rules.md,
// "Exact numbers on both servers").
QList<DeclarationBalance> declarationBalances(const db::Database& firm, const DischargeSelection& selection,
                                              const std::optional<db::DeclarationKey>& only = std::nullopt);

// The register of suspended declarations (DVOT_TOATE): one row per balance, columns
// dvotRegisterFields() in order, the flags, days and expiry worked out for `today`.
const QStringList& dvotRegisterFields();
db::ResultSet dvotRegister(const QList<DeclarationBalance>& balances, const QDate& today);
db::ResultSet dvotRegister(const db::Database& firm, const DischargeSelection& selection, const QDate& today);

} // namespace tarvix::discharge
