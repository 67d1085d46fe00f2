#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QDate>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

// The data procedures of the built-in printouts, registered under the names the printouts call.
void registerPrintoutProcedures(db::ProcedureRegistry& registry);

inline constexpr char kDeclarationTaxTotals[] = "REP_Taxare_Total_DV";

// Rule: the tax totals of one import declaration (number, date, customs office) are the sums of
// the tax rows of every line of the entries that carry it, one row per tax code and payment mode
// (no mode counts as an empty one), ordered by code and mode: Cod_Taxa, Modalitate_Plata,
// Baza_Impozitare (the sum of the bases), Valoare_Taxa (the sum of the amounts) and Total_Taxe
// (the sum of every amount of the declaration, the same on each row). Sums are exact decimals.
// Example: the worked declaration group of the duty rules numbered 10234 gives 01/A 8785.22 and
// 253.52, 01/E 782.85 and 14.48, 03/G 9889.29 and 1879, 04 without mode 521.9 and 5.22, 09/A
// 9568.07 and 48; Total_Taxe 2200.22.
db::ResultSet declarationTaxTotals(const db::Database& firm, const QString& number, const QDate& date,
                                   const QString& customsOffice);

} // namespace tarvix::reports
