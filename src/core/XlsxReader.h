#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvix {

// Reads the cell values of an .xlsx workbook. Texts (shared or inline) come back as QString,
// with the workbook's "_xHHHH_" character escapes decoded; numbers as double (dates stay the
// serial numbers they are stored as), booleans as bool; empty cells are invalid QVariants.
// Rows and cells without their optional reference follow the one before.
//
// Whatever a file claims, the reader stays within the format's grid and the limits below;
// a file beyond them, damaged or not a workbook throws FileError.
class XlsxReader {
public:
    using Row = QVector<QVariant>;
    using Rows = QVector<Row>;

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // Bytes one member of the archive may unpack to.
    static constexpr qint64 MaxMemberBytes = qint64(256) << 20;
    // A member larger than RatioFreeBytes may unpack to at most MaxUnpackRatio times its
    // packed size (real sheets stay far below; a compression bomb does not).
    static constexpr qint64 RatioFreeBytes = qint64(1) << 20;
    static constexpr int MaxUnpackRatio = 100;
    // Cells the result may hold, empty ones before the last filled cell of a row included.
    static constexpr qint64 MaxCells = qint64(1) << 24;

    // The worksheet names in workbook order.
    static QStringList sheetNames(const QString& path);
    // The rows of the named worksheet (the first one when sheetName is empty). Row i of the
    // result is sheet row i + 1; each row is as long as its last filled cell.
    // A formula cell without a calculated result (a workbook written by a program that does
    // not calculate) reads as empty: its formula text is no value. Its reference ("B3") is
    // listed in *uncalculatedCells, so that the caller can tell the user to open and save
    // the workbook in a spreadsheet program first.
    static Rows readSheet(const QString& path, const QString& sheetName = QString(),
                          QStringList* uncalculatedCells = nullptr);
};

} // namespace tarvix
