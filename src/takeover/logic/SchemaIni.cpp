/*
 * Reads and rewrites the Schema.ini that lies beside a text file and describes its layout. Reading
 * takes two steps: ReadSchemaIniSection cuts out the body of the section headed by the file's
 * name, and SchemaIniLayout::parse turns such a body into format, delimiter, header flag and
 * columns. Writing goes through ReplaceSchemaIniSection, which works on text alone, while
 * WriteSchemaIniSection finds the path, loads the present content and stores the result. Section
 * names, keys and type names are compared without regard to case, and no state is kept between
 * calls.
 */
#include "SchemaIni.h"

#include "SourceText.h"
#include "Staging.h"

#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace tarvix::takeover {

namespace {

// The lines of a text, each with its own line end (CR LF, CR or LF; the last may have none).
QStringList linesWithEnds(const QString& text)
{
    // Joining the pieces gives back the text exactly, which lets a caller drop some lines and
    // leave the rest untouched. "a\r\nb" gives "a\r\n" and "b"; an empty text gives no lines.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            // CR LF counts as one end. Without this step over the LF, every such line would be
            // followed by a false line holding only "\n".
            if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The name of the section a line heads, or nullopt when the line heads none.
std::optional<QString> sectionName(const QString& line)
{
    // Trimming also removes the line end that linesWithEnds leaves on, which would otherwise hide
    // the closing bracket.
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return std::nullopt;
}

// The Schema.ini of a folder as it lies there (any letter case), or the one to create.
QString schemaIniPath(const QString& folder)
{
    const QDir dir(folder);
    // QDir matches name filters without regard to case unless told otherwise, so a file called
    // SCHEMA.INI is found on a case-sensitive file system too. Reusing its path avoids creating a
    // second file next to it.
    const QStringList found = dir.entryList({QStringLiteral("schema.ini")}, QDir::Files);
    for (const QString& name : found)
        if (name.compare(QLatin1String("Schema.ini"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(QStringLiteral("Schema.ini"));
}

// Gives the file's text with CR LF after each line, whatever ends it had before. A missing file
// gives an empty text, so a first write starts from nothing instead of failing.
QString readWhole(const QString& path, const ReaderSettings& settings)
{
    if (!QFileInfo(path).isFile())
        return {};
    QString text;
    const QStringList lines = ReadTextLines(path, settings).lines;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

} // namespace

// The type is compared as a whole word in any letter case. An empty type, as a column line without
// one leaves it, is not numeric.
bool SchemaIniLayout::isNumericType(const QString& type)
{
    static const QStringList numeric{QStringLiteral("Long"),    QStringLiteral("Short"),    QStringLiteral("Byte"),
                                     QStringLiteral("Integer"), QStringLiteral("Double"),   QStringLiteral("Single"),
                                     QStringLiteral("Float"),   QStringLiteral("Currency"), QStringLiteral("Decimal")};
    return numeric.contains(type, Qt::CaseInsensitive);
}

// Collects the columns by their number first and checks the widths only after the last line,
// because the Format line may stand below the Col lines. When a key is repeated, the later line
// wins. Lines that are blank, start with ";" or have no "=" are passed over.
SchemaIniLayout SchemaIniLayout::parse(const QString& body)
{
    SchemaIniLayout layout;
    // The map sorts by column number, so Col2 written before Col1 still comes second. Numbers only
    // give the order: Col1 and Col3 become entries 0 and 1 of the layout.
    QMap<int, Column> columns;
    static const QRegularExpression delimited(QStringLiteral("^Delimited\\((.+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colKey(QStringLiteral("^Col([0-9]{1,5})$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = linesWithEnds(body);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The first "=" divides key from value, so a later one stays part of the value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A Format value that matches none of these forms leaves format and delimiter as they
        // were, which is CSV with a comma unless an earlier line changed them.
        if (key.compare(QLatin1String("Format"), Qt::CaseInsensitive) == 0) {
            if (value.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0) {
                layout.format = Format::Tab;
                layout.delimiter = QStringLiteral("\t");
            } else if (value.compare(QLatin1String("CSVDelimited"), Qt::CaseInsensitive) == 0) {
                layout.format = Format::CSV;
                layout.delimiter = QStringLiteral(",");
            } else if (value.compare(QLatin1String("FixedLength"), Qt::CaseInsensitive) == 0) {
                layout.format = Format::FixedLength;
            } else if (const auto m = delimited.match(value); m.hasMatch()) {
                // "Delimited(;)" gives ";". The pattern wants at least one character between the
                // brackets, so "Delimited()" does not match.
                layout.format = Format::Delimited;
                layout.delimiter = m.captured(1);
            }
        } else if (key.compare(QLatin1String("ColNameHeader"), Qt::CaseInsensitive) == 0) {
            layout.columnNameHeader = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else if (const auto m = colKey.match(key); m.hasMatch()) {
            Column column;
            QString rest = value;
            // Quotes allow blanks in a name. Col1="Nume Client" Text Width 20 gives the name Nume
            // Client and leaves "Text Width 20" for the word loop; without quotes the name would
            // end at the first blank.
            if (rest.startsWith(QLatin1Char('"'))) {
                const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
                if (close < 0)
                    throw FileError(QStringLiteral("Schema.ini: linia %1 (\"%2\") are un nume fara ghilimele de inchidere.")
                                        .arg(i + 1)
                                        .arg(line));
                column.name = rest.mid(1, close - 1);
                rest = rest.mid(close + 1).trimmed();
            } else {
                const qsizetype blank = rest.indexOf(QLatin1Char(' '));
                column.name = blank < 0 ? rest : rest.left(blank);
                rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            }
            const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Width may stand before or after the type. The first other word becomes the type, and
            // further words are ignored.
            for (int w = 0; w < words.size(); ++w) {
                if (words.at(w).compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0) {
                    bool ok = false;
                    // value() gives an empty string past the end of the list, so a line that ends
                    // in "Width" fails the conversion and is reported like any bad width.
                    const int width = words.value(w + 1).toInt(&ok);
                    if (!ok || width < 1 || width > 65535)
                        throw FileError(QStringLiteral("Schema.ini: linia %1 (\"%2\") are o latime nevalida.").arg(i + 1).arg(line));
                    column.width = width;
                    // Steps over the number just used, or it would be taken for the type when none
                    // has been read yet.
                    ++w;
                } else if (column.type.isEmpty()) {
                    column.type = words.at(w);
                }
            }
            const int number = m.captured(1).toInt();
            if (number < 1)
                throw FileError(QStringLiteral("Schema.ini: linia %1 (\"%2\") nu numeste o coloana.").arg(i + 1).arg(line));
            columns.insert(number, column);
        }
    }
    // Only FixedLength needs widths, because nothing else tells where a column ends; in the other
    // formats a missing width is accepted.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (layout.format == Format::FixedLength && !it.value().width)
            throw FileError(QStringLiteral("Schema.ini: coloana Col%1 (%2) nu are latimea (Width).").arg(it.key()).arg(it.value().name));
        layout.columns << it.value();
    }
    if (layout.format == Format::FixedLength && layout.columns.isEmpty())
        throw FileError(QStringLiteral("Schema.ini: formatul FixedLength cere coloanele (Col1=...) cu latimea lor."));
    return layout;
}

// Copies the lines through and swaps the section where its header is met. Its old lines are
// dropped up to the next header, including comments and blank lines between them. If the name
// heads several sections, the new text goes in at the first and the others are left out.
QString ReplaceSchemaIniSection(const QString& schemaIni, const QString& fileName, const QString& body)
{
    const QString section = QLatin1Char('[') + fileName + QStringLiteral("]\r\n") + body + QStringLiteral("\r\n");
    const QStringList lines = linesWithEnds(schemaIni);
    QString result;
    bool placed = false;
    bool skipping = false;
    for (const QString& line : lines) {
        if (const auto name = sectionName(line)) {
            // Decided afresh at each header, so a section with another name ends the skipping and
            // its own header is copied below.
            skipping = name->compare(fileName, Qt::CaseInsensitive) == 0;
            if (skipping) {
                if (!placed)
                    result += section;
                placed = true;
                continue;
            }
        }
        if (!skipping)
            result += line;
    }
    if (!placed) {
        // A last line without an end gets one first; otherwise "Format=TabDelimited" and the new
        // "[b.txt]" would run together on one line and the header would be lost.
        if (!result.isEmpty() && !result.endsWith(QLatin1Char('\n')) && !result.endsWith(QLatin1Char('\r')))
            result += QStringLiteral("\r\n");
        result += section;
    }
    return result;
}

// The section is named by the file name alone, without its folder, and the Schema.ini is looked up
// in that same folder. The whole file is read, changed in memory and written back in the code page
// from the settings.
void WriteSchemaIniSection(const QString& describedFilePath, const ImportModel& model, const ReaderSettings& settings)
{
    const QFileInfo described(describedFilePath);
    const QString path = schemaIniPath(described.absolutePath());
    const QString text = ReplaceSchemaIniSection(readWhole(path, settings), described.fileName(), model.SchemaIni_Name);
    WriteTextFile(path, text, settings.codePage);
}

// Gives the lines of the first matching section joined by CR LF, with none after the last. A
// header with nothing below it gives an empty string, which differs from nullopt for a missing
// file or section.
std::optional<QString> ReadSchemaIniSection(const QString& describedFilePath, const ReaderSettings& settings)
{
    const QFileInfo described(describedFilePath);
    const QString path = schemaIniPath(described.absolutePath());
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QStringList lines = ReadTextLines(path, settings).lines;
    std::optional<QString> body;
    for (const QString& line : lines) {
        if (const auto name = sectionName(line)) {
            // The next header, whatever its name, ends the section being collected.
            if (body)
                break;
            if (name->compare(described.fileName(), Qt::CaseInsensitive) == 0)
                body = QString();
            continue;
        }
        // Blank lines directly below the header leave the body empty and so add nothing; later
        // ones are kept.
        if (body)
            *body += (body->isEmpty() ? QString() : QStringLiteral("\r\n")) + line;
    }
    return body;
}

} // namespace tarvix::takeover
