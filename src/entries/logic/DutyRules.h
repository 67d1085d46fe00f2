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

// The tax kind of a tax code: its first two characters, outer blanks aside.
QString taxKindOf(const QString& taxCode);

// A tax the entry kind does not name is paid as the kind pays its duty; this mode when the kind
// names no duty mode either: "Plata in numerar", paid at customs on the declaration.
inline const QString kDefaultPaymentMode = QStringLiteral("A");

// How a tax of a line is paid and how much of it applies (Procent_Aplicare, 100 = whole).
struct TaxPayment {
    QVariant mode; // ModPlata_COD
    Decimal applies = 100;
};

// Where a tax's payment comes from, as read for one line and tax kind.
struct TaxPaymentSources {
    std::optional<TaxPayment> kind;              // the entry kind's tax row (FEL_INTRARI_CONTINUT)
    QVariant kindDutyMode;                       // the mode of the kind's duty row ("01"), if any
    std::optional<QVariant> additionalDefinite;  // the line's additional code: mode on release
    std::optional<QVariant> additionalSuspended; // … and under a suspensive operation
    std::optional<Decimal> additionalApplies;    // … and the percentage that applies
    bool suspensive = false;                     // the entry is under a suspensive operation
};

// Rule: a tax's payment mode and the part of it that applies. A line whose additional code has a
// rule for the tax takes its percentage, else the entry kind's tax row gives it, else the whole
// tax applies. The mode is the first one named (not blank) of: the additional code's rule (its
// mode under a suspensive operation when the entry is under one, else its mode on release), the
// kind's row for the tax, the kind's duty row, kDefaultPaymentMode; so every tax row has one.
TaxPayment taxPayment(const TaxPaymentSources& sources);

// Rule: the percentage written on a tax row = the line's rate x the part that applies / 100.
Decimal effectivePercent(const Decimal& rate, const Decimal& applies);

// Rule: a tax amount = base x percentage / 100, rounded to `decimals`.
Decimal taxAmount(const Decimal& base, const Decimal& percent, int decimals);

// Rule: an excise amount typed on a line (Valoare_Accize above 0) is the line's other taxes
// ("04") instead of its rate (Proc_Altele): the amount x the part that applies / 100, rounded to
// `decimals`; its row carries no percentage. nullopt when no amount above 0 is typed.
std::optional<Decimal> typedExcise(const std::optional<Decimal>& typed, const Decimal& applies, int decimals);

// Rule: the base of duty, commission and other taxes is the line's customs value in lei; the VAT
// base is that value plus the line's duty, commission and other taxes (excise included).
Decimal vatBase(const Decimal& value, const Decimal& duty, const Decimal& commission, const Decimal& other);

// Rule: the term in days = Termen - DV_Data in calendar days (negative when the term comes
// first); nullopt when it does not fit a 16-bit signed integer or a date is missing.
std::optional<qint16> termInDays(const QDate& declarationDate, const QDate& term);

// Rule: what one declaration article differs by = the sum of its lines' rounded amounts minus
// the article's amount rounded once, the sum of the exact amounts rounded to `decimals`.
Decimal roundingDifference(const QList<Decimal>& roundedParts, const QList<Decimal>& exactParts, int decimals);

// Rule: where a rounding difference goes: to the first of the amounts, in the order given, that
// is at least the difference (a missing amount never takes it); -1 for a difference of 0 or one
// that no amount reaches.
int differencePlacement(const QList<std::optional<Decimal>>& amounts, const Decimal& difference);

// One declaration article as the rounding adjustment reads it: its lines in the order of the line
// key, its tax rows in the order of the line key and the tax code.
struct ArticleLineFigures {
    std::optional<Decimal> exactValue; // currency value x its header's rate, when both are known
    std::optional<Decimal> value;      // Valoare_Lei as the value step wrote it
};
struct ArticleTaxRow {
    int line = 0; // index into the article's lines
    QString kind; // the first two characters of the tax code
    std::optional<Decimal> amount;
    Decimal percent;
};
struct ArticleDifferences {
    Decimal value, duty, commission, vat;
};

// Rule: the rounding differences of one declaration article, each worked out from the figures the
// differences before it leave (each placed by differencePlacement):
// - value: the lines' values rounded one by one against their exact sum rounded once (to the lei
//   decimals);
// - duty ("01"), then commission ("09"): the rows' amounts against the article's tax rounded once
//   (to the tax decimals) on its own customs value, the sum of each row's line value, as the
//   value difference leaves it, x the row's percentage;
// - VAT ("03"): the rows' amounts against the VAT rounded once on the article's VAT bases, each
//   line's value plus its duty, commission and other taxes as the differences before leave them.
// So, once placed, each of the four amounts of the article adds up to the figure rounded once on
// the bases the rows end with: Σ VAT rows = round(Σ VAT bases x rate, tax decimals).
ArticleDifferences articleDifferences(const QList<ArticleLineFigures>& lines, const QList<ArticleTaxRow>& rows,
                                      int leiDecimals, int taxDecimals);

// What a declaration article cumulates by: the lines of one article share their customs code,
// country of origin, preference, exemption and additional code (and their document, when the
// group's documents are kept apart). Texts compare without regard to case and outer blanks; a
// blank additional code is "000", the code of lines without one.
struct ArticleLine {
    QString document; // the entry key as text, empty when documents are not kept apart
    QString tariffCode;
    QString origin;
    QString preference;
    int exemption = 0;
    QString additionalCode;
};

// Rule: article numbering per declaration. Lines given in the order of their entry key and
// position get article numbers 1, 2, … in the order in which their article first appears; the
// lines of one article share its number.
QList<int> articleNumbers(const QList<ArticleLine>& lines);

// Rule: whether a declaration number counts as given: not Null, not empty, not blanks only.
bool declarationNumberGiven(const QVariant& number);

} // namespace tarvix::entries
