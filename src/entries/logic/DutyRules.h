#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::entries {

// The duty rules of an import declaration group, each in one function; docs/rules.md tells them
// with the worked declaration group the tests use ("Import entries: duties, rounding adjustment,
// validation"). Amounts are rounded half away from zero.

// The tax kinds of the tax rows (Taxe_Cod of the common database).
inline const QString kDutyTax = QStringLiteral("01");
inline const QString kVatTax = QStringLiteral("03");
inline const QString kOtherTax = QStringLiteral("04");
inline const QString kCommissionTax = QStringLiteral("09");

// How a tax of a line is paid and how much of it applies (Procent_Aplicare, 100 = whole).
struct TaxPayment {
    QVariant mode; // ModPlata_COD; Null when nothing names one
    Decimal applies = 100;
};

// Where a tax's payment comes from, as read for one line and tax kind.
struct TaxPaymentSources {
    std::optional<TaxPayment> kind;              // the entry kind's tax row (FEL_INTRARI_CONTINUT)
    std::optional<QVariant> additionalDefinite;  // the line's additional code: mode on release
    std::optional<QVariant> additionalSuspended; // … and under a suspensive operation
    std::optional<Decimal> additionalApplies;    // … and the percentage that applies
    bool suspensive = false;                     // the entry is under a suspensive operation
};

// Rule: a tax's payment mode and the part of it that applies. A line whose additional code has a
// rule for the tax takes that rule: its mode under a suspensive operation when the entry is under
// one, else its mode on release, and its percentage. Otherwise the entry kind's tax row gives
// both; a tax the kind does not name is paid in no named mode and applies whole.
TaxPayment taxPayment(const TaxPaymentSources& sources);

// Rule: the percentage written on a tax row = the line's rate x the part that applies / 100.
Decimal effectivePercent(const Decimal& rate, const Decimal& applies);

// Rule: a tax amount = base x percentage / 100, rounded to `decimals`.
Decimal taxAmount(const Decimal& base, const Decimal& percent, int decimals);

// Rule: the base of duty, commission and other taxes is the line's customs value in lei; the VAT
// base is that value plus the line's duty, commission and other taxes.
Decimal vatBase(const Decimal& value, const Decimal& duty, const Decimal& commission, const Decimal& other);

// Rule: the term in days = Termen - DV_Data in calendar days (negative when the term comes
// first); nullopt when it does not fit a 16-bit signed integer or a date is missing.
std::optional<qint16> termInDays(const QDate& declarationDate, const QDate& term);

// Rule: what one declaration article differs by = the sum of its lines' rounded amounts minus
// the article's amount rounded once, the sum of the exact amounts rounded to `decimals`.
Decimal roundingDifference(const QList<Decimal>& roundedParts, const QList<Decimal>& exactParts, int decimals);

// What a declaration article cumulates by: the lines of one article share their customs code,
// country of origin, preference and exemption (and their document, when the group's documents
// are kept apart). Texts compare without regard to case and outer blanks.
struct ArticleLine {
    QString document; // the entry key as text, empty when documents are not kept apart
    QString tariffCode;
    QString origin;
    QString preference;
    int exemption = 0;
};

// Rule: article numbering per declaration. Lines given in the order of their entry key and
// position get article numbers 1, 2, … in the order in which their article first appears; the
// lines of one article share its number.
QList<int> articleNumbers(const QList<ArticleLine>& lines);

// Rule: whether a declaration number counts as given: not Null, not empty, not blanks only.
bool declarationNumberGiven(const QVariant& number);

} // namespace tarvix::entries
