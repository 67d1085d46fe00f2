#pragma once

#include "ImportModel.h"
#include "ReaderSettings.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace tarvix::takeover {

// The layout that a text file's Schema.ini section gives: its format, header line and
// columns. Only what the readers act on is kept; unknown keys are ignored.
struct SchemaIniLayout {
    enum class Format { Delimited, Tab, CSV, FixedLength };
    struct Column {
        QString name;
        // Text, Long, Short, Byte, Integer, Double, Single, Float, Currency, Decimal, DateTime,
        // Date, Bit, Memo ... as written; empty when the line gives none.
        QString type;
        // FixedLength: the column's width in characters.
        std::optional<int> width;
        bool operator==(const Column&) const = default;
    };

    Format format = Format::CSV;
    // Delimited(x): the separator x.
    QString delimiter = QStringLiteral(",");
    bool columnNameHeader = false;
    QVector<Column> columns;
    bool operator==(const SchemaIniLayout&) const = default;

    // Whether the column's type holds numbers (Long, Short, Byte, Integer, Double, Single,
    // Float, Currency, Decimal).
    static bool isNumericType(const QString& type);

    // Reads a section body (the lines below its header line). Throws FileError naming the
    // line for a column line it cannot read or a FixedLength column without its width.
    static SchemaIniLayout parse(const QString& body);
};

// The lines of a Schema.ini with the section of `fileName` (compared without regard to case)
// replaced by "[fileName]" and `body`, or added at the end when there is none; every other
// section stays as it was.
QString ReplaceSchemaIniSection(const QString& schemaIni, const QString& fileName, const QString& body);

// Writes the section of the described file (its name in square brackets, then the model's
// SchemaIni_Name, then CR LF) into the Schema.ini of the file's folder, keeping the other
// sections; the file is replaced atomically.
void WriteSchemaIniSection(const QString& describedFilePath, const ImportModel& model, const ReaderSettings& settings);

// The body of the section of `fileName` in the Schema.ini of its folder; nullopt when there is
// none.
std::optional<QString> ReadSchemaIniSection(const QString& describedFilePath, const ReaderSettings& settings);

} // namespace tarvix::takeover
