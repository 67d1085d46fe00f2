#pragma once

#include "core/DecimalFwd.h"
#include "database/Database.h"
#include "database/ResultSet.h"
#include "reports/logic/ReportDefinition.h"
#include "reports/logic/ReportLayout.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace tarvix::declarations {

// One of the value declaration's two forms, ready to lay out: its definition (the shipped
// Rep_DVV_pag_1.xml or Rep_DVV_pag_restul_Mod_2.xml of the definition folder) and its rows.
struct DvvPrintout {
    reports::ReportDefinition definition;
    reports::ReportData data;
};

// The first page (form D.V.1) from the row of Pag_1: the bound boxes print its columns, the
// date as dd.mm.yyyy, and each answer box prints "X" only where its answer is ticked. Nullopt
// when Pag_1 has no row ("Nimic de tiparit"). Throws DbError or ReportDefinitionError.
std::optional<DvvPrintout> firstPagePrintout(const db::Database& workFile, const QString& definitionFolder);

// The complementary pages (form D.V.1 BIS): one page for each row of Articole_3 in the order of
// Ordonare, "M2" at the bottom right of each, and after the last the total value in customs
// (declarationTotalCaption). Nullopt when Articole_3 has no row ("Nimic de tiparit -
// Complementare").
std::optional<DvvPrintout> otherPagesPrintout(const db::Database& workFile, const QString& definitionFolder,
                                              const QLocale& locale);

// Rule: the declaration's total value in customs is the sum of Valoare_Statistica_1, _2 and _3
// of every sheet, an empty value counting as 0, kept with all its decimals.
// Example: 1500, 2500.5 and an empty one on one sheet and 0.004 on a second give 4000.504.
Decimal declarationTotal(const db::ResultSet& sheets);
// "TOTAL DVV IN LEI : " and the total in the pattern "##,##0.00" of `locale`: 4000.504 prints
// "TOTAL DVV IN LEI : 4,000.50" with "," grouping and "." decimals.
QString declarationTotalCaption(const Decimal& total, const QLocale& locale);

// The definition files of the two forms.
inline constexpr char kFirstPageDefinition[] = "Rep_DVV_pag_1.xml";
inline constexpr char kOtherPagesDefinition[] = "Rep_DVV_pag_restul_Mod_2.xml";

} // namespace tarvix::declarations
