#pragma once

#include "ImportModel.h"
#include "ReaderSettings.h"

#include "database/ResultSet.h"

#include <QString>
#include <QStringList>

namespace tarvix::takeover {

// The texts of the package queries, built from the model's column rows and the source's field
// names (field n - 1 names model column n), for the source written as the query names it
// ("[Sheet1$]", "Facturi_Nou.txt"). Each select item is "[field] AS Dest_ColumnName"; the
// header query groups by each distinct header column; the sheet's line query wraps a column
// that does not group in its FORMULA and groups by the GRUP columns; the text line query does
// not group. Throws FileError for a column beyond the source's fields, a Dest_ColumnName that
// is no plain identifier, a FORMULA outside SUM, MIN, MAX, AVG, COUNT, FIRST, LAST, or a
// model without the columns the query needs.
QString PackageHeaderQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source);
QString PackageSheetPositionQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source);
QString PackageTextPositionQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source);

// The package rows of a file: one row per document (header) and the position rows, their
// fields named by the model's Dest_ColumnName. A delimited text is prepared first
// (PrepareDelimitedFile) and its copy read; a fixed-width one gets its Schema.ini section.
// Throws FileError as readSource does.
db::ResultSet ReadPackageHeaderRows(const ImportModel& model, const QString& filePath, const QString& sheetName,
                                    const ReaderSettings& settings);
db::ResultSet ReadPackagePositionRows(const ImportModel& model, const QString& filePath, const QString& sheetName,
                                      const ReaderSettings& settings);

} // namespace tarvix::takeover
