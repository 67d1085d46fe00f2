#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QString>
#include <QStringList>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::discharge {

// The consumption sheet of one DVOT ("Fisa Arad"): a report definition written for the run from
// the shipped template, printed as catalogue report 99997 or 99998.

// DVOT_Fisa: one row per line of the declaration's entries from which a closing consumed, in
// entry date, entry number and position order. Five fixed columns (Poz, Cod_MA_PF, Denumire, UM,
// Cantitate: the line's base quantity), then one column per closing operation that consumed from
// the declaration, by date then label: a numbered DVE "DVE_<number>_<ddmmyyyy>", a delivery not
// numbered yet "LIV_<document>_<ddmmyyyy>". Rule: a closing's cell is what its consumption rows
// took from the line, net and waste together, exactly; Null where it took nothing.
db::ResultSet dvotSheetRows(const db::Database& firm, const db::DeclarationKey& dvot);

// A variable column's heading: its name without the first four and the last nine characters,
// a line break, and the last eight characters ddmmyyyy as dd.mm.yyyy. A name shorter than 13
// characters has no date: its heading is the name without the first four characters, if any.
QString sheetHeading(const QString& columnName);

// The catalogue report of a sheet with that many variable columns: 99997 up to 13, else 99998.
qint32 sheetReportNumber(int variableColumns);

// Writes Fisa_DVOT.xml in `folder` from Fisa_DVOT_Sursa.xml there: the heading fields of the
// variable columns (from index 5 of `columns`) where "<###STRING_1###>" stands and their value
// fields, each under its heading, where "<###STRING_2###>" stands (markers found without regard
// to letter case, each place replaced). Names and headings are escaped for XML. The definition is
// written to a temporary file beside it and renamed over the old one, so a failure leaves the
// previous definition whole. Throws FileError naming the file that could not be read or written.
// Returns the definition's path.
QString writeSheetDefinition(const QString& folder, const QStringList& columns);

// The folder of the sheet's files: System/ReportDefinition under the installation folder.
QString sheetDefinitionFolder(const QString& installationFolder);

void registerSheetProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::discharge
