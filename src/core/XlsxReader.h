#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvix {

// Reads the cell values of an .xlsx workbook. Texts (shared or inline) come back as QString,
// numbers as double (dates stay the serial numbers they are stored as), booleans as bool;
// empty cells are invalid QVariants. Throws FileError when the file cannot be read.
class XlsxReader {
public:
    using Row = QVector<QVariant>;
    using Rows = QVector<Row>;

    // The worksheet names in workbook order.
    static QStringList sheetNames(const QString& path);
    // The rows of the named worksheet (the first one when sheetName is empty). Row i of the
    // result is sheet row i + 1; each row is as long as its last filled cell.
    static Rows readSheet(const QString& path, const QString& sheetName = QString());
};

} // namespace tarvix
