#pragma once

#include "database/RecordSetColumn.h"
#include "database/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class QWidget;

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {

// Writes the rows of `records` under a header row of its field names into a new workbook in the
// export folder (excelExportFolder) and opens it with the desktop's program for .xlsx files.
// The workbook is "<baseName>_dd.MM.yyyy.xlsx" (the base made fit for a file name; the same
// export on the same day replaces it), or a new "Export_XXXXXX.xlsx" without a base name; its
// path goes to *writtenPath. When no program opens it, the user is told so under "MESAJ" with
// the path (DesktopService::notOpenedText), and the export still counts as done. A cell's type
// follows its column's type where the rows tell it (a record set's columns, the columns an
// in-memory result declares: its query's, a grid's, its producer's), never the look of a
// text: a text column's "2024-02-29" stays a text cell, a date column's values are Excel dates,
// an exact number column's values numbers shown with all the column's decimals ("0.0000"), a
// number of more digits than the writer prints included.
// Otherwise (kind Other, or rows that do not tell kinds) the value's own type decides, an ISO
// date text ("yyyy-MM-dd", as SQLite gives a date) being a date. Numbers become numbers written exactly (a double as
// the shortest text that reads back the same, a Decimal or an integer with all its digits),
// flags booleans, dates Excel dates, Null empty cells, everything else text (kept as typed,
// "_x0041_" included). NaN and infinities, which a workbook cannot hold, are left empty and the user is
// told which cells they were (a warning under "MESAJ"). On an error the user sees
// the error number and description under "EROARE" and the result is false. The caller's data
// is only read.
bool ExportToExcel(const db::ResultSet& records, QWidget* parent = nullptr, const QString& baseName = QString(),
                   QString* writtenPath = nullptr);
// The same for rows still to be read: `readRows` runs inside the export's own error handling,
// so a failed read (a page of a large record set, say) is shown like a failed write, with the
// error number, CR LF and the description under "EROARE", and the result is false.
bool ExportToExcel(const std::function<db::ResultSet()>& readRows, QWidget* parent = nullptr,
                   const QString& baseName = QString(), QString* writtenPath = nullptr);
// Every row of a record set (whatever the grid shows of it); its cursor does not move.
bool ExportToExcel(const db::RecordSet& records, QWidget* parent = nullptr, const QString& baseName = QString(),
                   QString* writtenPath = nullptr);

// Where the workbooks go: System/Rapoarte/Excel/ of the data folder, beside the HTML and PDF
// exports.
QString excelExportFolder();

// The rows a workbook is written from: the field names of its header row, a reader that
// hands the rows over one after another, in order, until told to stop (false), and, when they
// are known, the columns' kinds and scales, which type the cells.
struct WorkbookRows {
    QStringList fieldNames;
    std::function<void(const std::function<bool(const QVector<QVariant>& values)>& visit)> forEach;
    QVector<db::RecordSetColumn> columns;
};

// The workbook writer behind ExportToExcel: writes the rows to `path` as they are read (a read
// that throws leaves no file and the error goes on to the caller). Returns an empty text on
// success, otherwise the message (error number, CR LF, description) to show. On success *note
// holds what the user should be told about the values written (cells left empty), or nothing.
QString writeWorkbook(const WorkbookRows& rows, const QString& path, QString* note = nullptr);
// The same for the rows of an in-memory result.
QString writeWorkbook(const db::ResultSet& records, const QString& path, QString* note = nullptr);

} // namespace tarvix::ui
