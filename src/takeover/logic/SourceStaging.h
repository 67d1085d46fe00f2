#pragma once

#include "ImportModel.h"
#include "ReaderSettings.h"
#include "SchemaIni.h"
#include "Staging.h"

#include <QString>

namespace tarvix::takeover {

// How a text file is cut into fields: by a separator (delimited; a trailing empty field after
// the last separator is not a field) or by the widths of the layout's columns (fixed width).
struct TextShape {
    bool fixedWidth = false;
    QString separator;
    bool headerLine = false;
    SchemaIniLayout layout;
    // Field positions (from 1) read as numbers besides those the layout types as numeric.
    QVector<int> numberFields;
};

// Stages a text file as table `table`. Fields: the layout's columns, else the header line's
// names, else F1...Fn for the widest line. Empty fields are Null; numeric fields are parsed in
// the workstation's notation (a field that is no number is a FileError naming file, line and
// field); the layout's date and yes/no columns become dates and flags. A delimited line with a
// non-blank field beyond the named fields (header line or layout) is a FileError naming the
// line. Gives the encoding the file was read in.
TextEncoding StageTextFile(StagedSource& staged, const QString& path, const QString& table, const TextShape& shape,
                           const ReaderSettings& settings);
// The same for the lines of a file already read (a normalised copy as it was written), and,
// when given, their fields as SplitLine cuts them (PrepareDelimitedFile's copyFields).
void StageTextLines(StagedSource& staged, const QString& path, const QString& table, const TextShape& shape,
                    const QStringList& lines, const ReaderSettings& settings,
                    const QVector<QStringList>* cutLines = nullptr);

// Stages the named sheet (compared without regard to case) of an .xls workbook as table
// "<sheet>$": its first row names the fields, the others are the rows; every cell as the
// spreadsheet program shows it (XlsBook), read in a child process. Throws FileError for a
// damaged file, a missing sheet, a formula whose result cannot be read (naming the cell) or a
// sheet whose cells reach past 1000 columns.
void StageXlsSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings);
// The same for an .xlsx workbook, values by their number formats (dates, zero-padded codes); a
// formula without a calculated result reads as an empty cell.
void StageXlsxSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings);

// The tables and the saved queries of an Access file. Throws FileError for a file that is none.
struct AccessCatalogue {
    QStringList tables;
    QStringList queries;
};
AccessCatalogue ReadAccessCatalogue(const QString& path, const ReaderSettings& settings);
// Stages the named tables of an Access file under their own names. Throws FileError for a
// damaged file, a missing table or a saved query (naming it).
void StageAccessTables(StagedSource& staged, const QString& path, const QStringList& tables,
                       const ReaderSettings& settings);

// Throws FileError naming the model column whose number lies beyond the source's fields.
void CheckModelColumns(const ImportModel& model, const StagedSource& staged);

} // namespace tarvix::takeover
