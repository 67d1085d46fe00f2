#pragma once

#include "database/Database.h"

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

} // namespace tarvix::db::procedures
