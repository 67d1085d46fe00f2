#pragma once

#include "core/XlsxReader.h"

#include <QByteArray>
#include <QString>

namespace tarvix::takeover {

// One worksheet of an .xls workbook (the binary workbook of spreadsheet programs since 1997,
// records in the "Workbook" stream of a compound file), read from the file's bytes.
// Every cell reads as the program shows its value: texts, numbers (dates and zero-padded codes
// by their number format, FormattedNumber), yes/no cells as bool, error cells as their text
// ("#DIV/0!"); a formula cell as the result the file stores, of any of those kinds. A formula
// whose result cannot be read, a damaged or encrypted file, an older format or one past the
// limits throws FileError in Romanian naming the file (and the cell or the limit).
// What it costs is bounded by the file: the cells it holds, never the grid they span.
struct XlsSheet {
    QString name; // as the workbook spells it
    XlsxReader::Rows rows;
};

class XlsBook {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    // Filled cells and shared texts, each: as many as an .xlsx sheet may hold.
    static constexpr qint64 MaxCells = XlsxReader::MaxCells;

    // The named worksheet (letter case aside) of the workbook whose bytes are `file`.
    static XlsSheet readSheet(const QByteArray& file, const QString& path, const QString& sheet);
};

} // namespace tarvix::takeover
