#pragma once

#include "database/Database.h"
#include "database/RecordSetSql.h"

#include <QDate>
#include <optional>

namespace tarvix::db::procedures {

// SP_IMP_Taxare_Tarif: the tax rates of one customs code in one year, one row per way the
// duty is levied: first the conventional duty (preference code 100), then each preference
// that the tariff lists for the code, by preference code. The row of HS_8 whose period of
// validity holds the year gives the rates.
// Columns: HS11_COD, DESCRIERE, AN_START, AN_END, Pref_COD, Pref_DESC, Taxa_Vamala (text: the
// rate in point notation or "EX" for exempt), Comision, TVA, Accize (numbers), Aditional_ASY.
// No rows when the tariff has no row of the code for that year. Throws DbError for a missing
// code or a year that is not a four-digit number.
ResultSet SP_IMP_Taxare_Tarif(const Database& common, const QVariant& code, const QVariant& year);

// The customs tariff at a date as the lookups of the document grids read it: the SELECT and its
// bound values. One row per customs code, ordered by code, whose HS_8 row's years AN_START..AN_END
// (open when AN_END is Null) hold the date's year; with a code, only the row of that code.
// Columns: 0 HS11_COD, 1 AN_START, 2 AN_END, 3 DESCRIERE, then the rates as texts in point
// notation: "100" the conventional duty ("EX" when exempt), one column named by each other
// preference code of Preferinte, in the order of the codes, with the duty under that preference
// ("EX", a rate, or Null when the tariff lists none for the code: the conventional duty
// applies), "Comision", "TVA", "ACCIZE"; then "Aditional_ASY". The statement holds no value
// from outside: the preference codes, the year and the code are its bound values.
RecordSetStatement TariffAtDate(const Database& common, const QDate& date,
                                const std::optional<QString>& code = std::nullopt);

// IMP_Tarif_Vamal (code, date, only this code, query): with `onlyCode` 1 the rows of the code at
// the date (none when it is not in force then), otherwise every code in force at the date (the
// code does not narrow the list). `query` receives the text of the SELECT of those rows (its
// bound values are those TariffAtDate gives). Throws DbError for a date that is no date.
ResultSet IMP_Tarif_Vamal(const Database& common, const QVariant& code, const QVariant& date, const QVariant& onlyCode,
                          QVariant& query);

} // namespace tarvix::db::procedures
