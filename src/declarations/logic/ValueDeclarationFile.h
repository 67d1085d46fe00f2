#pragma once

#include "database/Database.h"
#include "database/RecordSet.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tarvix::declarations {

// The customs value declaration work file (DVV): a local SQLite file of the installation,
// System/DVV/DVV_Date.sqlite, holding the first page (form D.V.1) in Pag_1 and the complementary
// sheets (form D.V.1 BIS, three articles a sheet) in Articole_3. It belongs to the installation,
// not to a firm, and holds the declaration filled last with the user's corrections. Each table
// has a row identity `Id` besides the declaration's columns: the sheets are read in the order
// they were added (Id), the printout orders them by Ordonare.
namespace dvv {

// The file's place under the installation's data folder.
QString workFilePath();

// Opens the work file at `path`, creating it with its two tables when it or they are missing
// (the file stands in for the template the installation ships). Throws DbError.
db::Database openWorkFile(const QString& path = workFilePath());

// The work file's first page (Pag_1) and its complementary sheets (Articole_3) as the pages'
// editors change them: every row by Id, written back by Id. Throw DbError.
std::unique_ptr<db::RecordSet> openFirstPage(const db::Database& file);
std::unique_ptr<db::RecordSet> openSheets(const db::Database& file);

// The seven questions' answer columns of Pag_1: "Optiunea_<k>_DA" / "Optiunea_<k>_NU", k 1..7.
QString answerColumn(int question, bool yes);

// The article columns of Articole_3 without their place (1, 2, 3), in the form's order; a
// column of an article is the prefix followed by the place ("Val_Fact_Curs_" + "2").
const QStringList& articlePrefixes();

// Limits the file holds its columns to (the file refuses a longer or wrong value).
inline constexpr int kInvoiceListLength = 255;

} // namespace dvv
} // namespace tarvix::declarations
