#pragma once

#include "BufferRecordset.h"
#include "ImportModel.h"
#include "ReaderSettings.h"

#include <QString>

#include <optional>

namespace tarvix::takeover {

// Reads an external file by its import model into a new buffer (the "Citeste Date" reading):
// - TEXT / DELIMITATA: the normalised copy and its Schema.ini section are written beside the
//   file (PrepareDelimitedFile), then the copy is read;
// - TEXT / FIXA: the file's Schema.ini section is written (WriteSchemaIniSection), then the
//   file itself is read by that layout;
// - EXCEL: the sheet `sheetName` of an .xls or .xlsx workbook (by the file's extension);
// - DATABASE / ACCESS: the table, or the SELECT, that TableName names, of an .mdb file.
// The source is staged in a private in-memory database under the name the query texts use
// ("Facturi_Nou.txt", "[Sheet1$]", the table's name), and the whole-source query with the
// model's Sort_Order runs there read-only, with a time-out.
//
// Throws FileError (its message in Romanian, naming the file, and the limit, line or column
// when one is at fault) when the file cannot be read, is damaged, passes a limit, does not
// fit the model or the model's query text is refused; never anything else for a bad file.
// For a text file, `textEncoding` (when given) learns the encoding its bytes were read in; it
// is left empty for other sources.
BufferRecordset readSource(const ImportModel& model, const QString& filePath, const QString& sheetName,
                           const ReaderSettings& settings, std::optional<TextEncoding>* textEncoding = nullptr);

} // namespace tarvix::takeover
