#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/RecordSetSql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace tarvix {

// A duty of the tariff: exempt, a rate, or none given (neither).
struct TariffDuty {
    bool exempt = false;
    std::optional<Decimal> rate;

    bool given() const { return exempt || rate.has_value(); }
};

// A customs code's tariff row at a date, its rates as numbers (written without trailing zeros,
// as the tariff gives them: 12.8, not 12.800000).
struct TariffRow {
    QString code;
    int start = 0;
    std::optional<int> end;
    QVariant description;
    TariffDuty conventional; // preference "100"
    // Every preference of Preferinte that has a column in the tariff's lists (tariffPreferences),
    // in their order, with the duty the tariff gives under it for this row (none when it lists
    // none for the code and period).
    QList<std::pair<QString, TariffDuty>> preferences;
    std::optional<Decimal> commission;
    std::optional<Decimal> vat;
    std::optional<Decimal> excise;
    QVariant additionalCode; // as the tariff holds it (a code keeps its zeros)

    // The duty under a preference code, found without regard to case; nullptr for a code the
    // row has no column for ("100" is the conventional duty).
    const TariffDuty* duty(const QString& preference) const;
};

// The preference code of the conventional duty, levied when no preference applies.
inline const QString kConventionalPreference = QStringLiteral("100");

// Rule: a code is in force at a date when its HS_8 row's years AN_START..AN_END (open when
// AN_END is Null) hold the date's year; that row gives the description and the rates. The duty
// under a preference is the HS_8_Pref row of the code, the same period and that preference;
// a preference the tariff does not list for the code gives none, and the conventional duty then
// applies. The first such row of the code (by AN_START), or nothing when the code is not in
// force at the date. Throws DbError for a date that is no date or a stored rate that is no number.
std::optional<TariffRow> tariffRowAt(const db::Database& common, const QString& code, const QDate& date);

// The preference codes that get a column of their own in the tariff's lists: those of
// Preferinte but "100", by code, leaving out the empty one and any that would name a fixed
// column twice.
QStringList tariffPreferences(const db::Database& common);

// The customs tariff at a date as its lists show it (the pick list of the document grids and
// IMP_Tarif_Vamal): the SELECT and its bound values. One row per customs code in force at the
// date (tariffRowAt's rule), ordered by code; with a code, only the row of that code.
// Columns: 0 HS11_COD, 1 AN_START, 2 AN_END, 3 DESCRIERE, then the rates as texts in point
// notation: "100" the conventional duty ("EX" when exempt), one column named by each code of
// tariffPreferences with the duty under it ("EX", a rate, or Null when none is given),
// "Comision", "TVA", "ACCIZE"; then "Aditional_ASY". The statement holds no value from outside:
// the preference codes, the year and the code are its bound values. DbError for an invalid date.
db::RecordSetStatement tariffListStatement(const db::Database& common, const QDate& date,
                                           const std::optional<QString>& code = std::nullopt);

} // namespace tarvix
