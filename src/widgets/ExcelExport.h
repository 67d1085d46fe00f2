#pragma once

#include "database/ResultSet.h"

#include <QString>
#include <functional>

class QWidget;

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {

// Writes the rows of `records` under a header row of its field names into a new workbook in
// the temporary folder and opens it with the desktop's program for .xlsx files. Numbers become
// numbers, dates Excel dates, Null empty cells, everything else text (kept as typed, "_x0041_"
// included). NaN and infinities, which a workbook cannot hold, are left empty and the user is
// told which cells they were (a warning under "MESAJ"). On an error the user sees
// the error number and description under "EROARE" and the result is false. The caller's data
// is only read.
bool ExportToExcel(const db::ResultSet& records, QWidget* parent = nullptr);
// The same for rows still to be read: `readRows` runs inside the export's own error handling,
// so a failed read (a page of a large record set, say) is shown like a failed write, with the
// error number, CR LF and the description under "EROARE", and the result is false.
bool ExportToExcel(const std::function<db::ResultSet()>& readRows, QWidget* parent = nullptr);
// Every row of a record set (whatever the grid shows of it); its cursor does not move.
bool ExportToExcel(const db::RecordSet& records, QWidget* parent = nullptr);

// The workbook writer behind ExportToExcel: writes `records` to `path`. Returns an empty text on
// success, otherwise the message (error number, CR LF, description) to show. On success *note
// holds what the user should be told about the values written (cells left empty), or nothing.
QString writeWorkbook(const db::ResultSet& records, const QString& path, QString* note = nullptr);

} // namespace tarvix::ui
