#include "XlsxReader.h"

#include "FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>
#include <optional>

namespace tarvix {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw FileError(QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(QDir::toNativeSeparators(path), what));
}

ZipArchive openArchive(const QString& path)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        fail(path, text);
    }
    return ZipArchive(archive);
}

// The bytes of one member; an empty array when the member is absent and optional. The size
// the archive declares is only believed once the bytes are there: the member is read in
// pieces and refused as soon as it passes the size limit or unpacks out of proportion to its
// packed size (a compression bomb).
QByteArray readMember(zip_t* archive, const QString& path, const QString& member, bool required)
{
    const QByteArray name = member.toUtf8();
    const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
    if (index < 0) {
        if (required)
            fail(path, QStringLiteral("lipseste %1").arg(member));
        return {};
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || !(stat.valid & ZIP_STAT_COMP_SIZE))
        fail(path, QString::fromUtf8(zip_strerror(archive)));
    const auto tooLarge = [&] {
        fail(path, QStringLiteral("%1 are peste %2 MB despachetat").arg(member).arg(XlsxReader::MaxMemberBytes >> 20));
    };
    if (stat.size > zip_uint64_t(XlsxReader::MaxMemberBytes))
        tooLarge();
    const ZipFile file(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        fail(path, QStringLiteral("%1: %2").arg(member, QString::fromUtf8(zip_strerror(archive))));

    QByteArray data;
    data.reserve(qsizetype(std::min<zip_uint64_t>(stat.size, zip_uint64_t(1) << 24)));
    char piece[1 << 16];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), piece, sizeof piece);
        if (read < 0)
            fail(path, QStringLiteral("%1: %2").arg(member, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (read == 0)
            break;
        if (data.size() + read > XlsxReader::MaxMemberBytes)
            tooLarge();
        data.append(piece, qsizetype(read));
        if (data.size() > XlsxReader::RatioFreeBytes
            && zip_uint64_t(data.size()) > stat.comp_size * zip_uint64_t(XlsxReader::MaxUnpackRatio))
            fail(path, QStringLiteral("%1 se despacheteaza de peste %2 ori marimea lui").arg(member).arg(XlsxReader::MaxUnpackRatio));
    }
    if (zip_uint64_t(data.size()) != stat.size)
        fail(path, QStringLiteral("%1 nu are marimea declarata in arhiva").arg(member));
    return data;
}

struct SheetEntry {
    QString name;
    QString relationId;
};

QVector<SheetEntry> readSheetEntries(const QByteArray& workbookXml, const QString& path)
{
    QVector<SheetEntry> sheets;
    QXmlStreamReader xml(workbookXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        SheetEntry entry;
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            if (a.name() == QLatin1String("name"))
                entry.name = a.value().toString();
            else if (a.name() == QLatin1String("id"))
                entry.relationId = a.value().toString();
        }
        sheets.append(entry);
    }
    if (xml.hasError())
        fail(path, xml.errorString());
    return sheets;
}

QHash<QString, QString> readRelationships(const QByteArray& relsXml, const QString& path)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml(relsXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                           xml.attributes().value(QLatin1String("Target")).toString());
    }
    if (xml.hasError())
        fail(path, xml.errorString());
    return targets;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A text as the workbook stores it, with every "_xHHHH_" (a UTF-16 code unit in hexadecimal,
// how characters XML cannot carry are written) replaced by its character.
QString decodeEscapes(const QString& stored)
{
    if (!stored.contains(QLatin1String("_x")))
        return stored;
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) == u'_' && i + 6 < stored.size() && stored.at(i + 1) == u'x' && stored.at(i + 6) == u'_') {
            int code = 0;
            for (qsizetype k = i + 2; k < i + 6 && code >= 0; ++k) {
                const int digit = hexDigit(stored.at(k));
                code = digit < 0 ? -1 : code * 16 + digit;
            }
            if (code >= 0) {
                text += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        text += stored.at(i);
    }
    return text;
}

// The text of an <si> or <is> element: its <t> texts, phonetic runs left out.
QString readStringItem(QXmlStreamReader& xml)
{
    const QString endName = xml.name().toString();
    QString text;
    int phoneticDepth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                text += decodeEscapes(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray& sharedXml, const QString& path)
{
    QStringList strings;
    if (sharedXml.isEmpty()) // the workbook has no shared texts
        return strings;
    QXmlStreamReader xml(sharedXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
    }
    if (xml.hasError())
        fail(path, xml.errorString());
    return strings;
}

// A row number of the sheet grid (1..MaxRows) written in decimal; nullopt for anything else.
std::optional<int> rowNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 7 || digits.front() == u'0')
        return std::nullopt;
    int row = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c.unicode() - u'0');
    }
    if (row > XlsxReader::MaxRows)
        return std::nullopt;
    return row;
}

struct CellPosition {
    int column = 0; // 0-based
    int row = 0;    // 1-based
};

// A cell reference such as "AB12" within the sheet grid; nullopt for anything else.
std::optional<CellPosition> parseReference(QStringView ref)
{
    CellPosition position;
    qsizetype i = 0;
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t c = ref.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            position.column = position.column * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            position.column = position.column * 26 + (c - u'a' + 1);
        else
            break;
    }
    if (i == 0 || position.column > XlsxReader::MaxColumns)
        return std::nullopt;
    --position.column;
    const std::optional<int> row = rowNumber(ref.mid(i));
    if (!row)
        return std::nullopt;
    position.row = *row;
    return position;
}

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QVariant cellValue(const QString& type, const QString& raw, const QString& inlineText, const QStringList& shared)
{
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = raw.toInt(&ok);
        return ok && index >= 0 && index < shared.size() ? QVariant(shared.at(index)) : QVariant();
    }
    if (type == QLatin1String("str"))
        return decodeEscapes(raw);
    if (type == QLatin1String("e"))
        return raw;
    if (type == QLatin1String("b"))
        return raw.trimmed() == QLatin1String("1");
    bool ok = false;
    const double number = raw.toDouble(&ok);
    return ok && std::isfinite(number) ? QVariant(number) : QVariant(raw);
}

// Sheet rows built as the cells come, never holding more than the reader's cell limit.
class SheetGrid {
public:
    explicit SheetGrid(const QString& path) : m_path(path) {}

    void put(const CellPosition& at, const QVariant& value)
    {
        if (m_rows.size() < at.row)
            m_rows.resize(at.row);
        XlsxReader::Row& cells = m_rows[at.row - 1];
        if (cells.size() <= at.column) {
            m_slots += at.column + 1 - cells.size();
            if (m_slots > XlsxReader::MaxCells)
                fail(m_path, QStringLiteral("foaia are peste %1 celule de citit").arg(XlsxReader::MaxCells));
            cells.resize(at.column + 1);
        }
        cells[at.column] = value;
    }

    XlsxReader::Rows take() { return std::move(m_rows); }

private:
    QString m_path;
    XlsxReader::Rows m_rows;
    qint64 m_slots = 0;
};

XlsxReader::Rows readCells(const QByteArray& sheetXml, const QStringList& shared, const QString& path,
                           QStringList* uncalculatedCells)
{
    SheetGrid grid(path);
    QXmlStreamReader xml(sheetXml);
    int currentRow = 0;
    int lastColumn = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            // The row's number is optional: without it the row follows the one before.
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            const std::optional<int> row = r.isEmpty() ? std::optional<int>(currentRow + 1) : rowNumber(r);
            if (!row || *row > XlsxReader::MaxRows)
                fail(path, QStringLiteral("randul %1 este in afara foii").arg(r.isEmpty() ? QString::number(currentRow + 1) : r.toString()));
            currentRow = *row;
            lastColumn = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        // So is the cell's reference: without it the cell follows the one before in its row.
        const QStringView r = xml.attributes().value(QLatin1String("r"));
        CellPosition at{lastColumn + 1, currentRow};
        if (!r.isEmpty()) {
            const std::optional<CellPosition> parsed = parseReference(r);
            if (!parsed)
                fail(path, QStringLiteral("celula %1 este in afara foii").arg(r.toString()));
            at = *parsed;
        } else if (at.row < 1 || at.column >= XlsxReader::MaxColumns) {
            fail(path, QStringLiteral("o celula din randul %1 este in afara foii").arg(currentRow));
        }
        lastColumn = at.column;
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString raw;
        QString inlineText;
        bool hasValue = false;
        bool hasFormula = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                raw = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
                hasValue = true;
            } else if (xml.name() == QLatin1String("f")) {
                hasFormula = true;
            }
        }
        if (!hasValue) {
            // A formula the writing program never calculated: its text is no value.
            if (hasFormula && uncalculatedCells)
                uncalculatedCells->append(columnName(at.column) + QString::number(at.row));
            continue;
        }
        const QVariant value = cellValue(type, raw, inlineText, shared);
        if (value.isValid())
            grid.put(at, value);
    }
    if (xml.hasError())
        fail(path, xml.errorString());
    return grid.take();
}

// The member path of a relationship target given relative to xl/ (or absolute from the root).
QString memberOfTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

} // namespace

QStringList XlsxReader::sheetNames(const QString& path)
{
    const ZipArchive archive = openArchive(path);
    QStringList names;
    for (const SheetEntry& entry : readSheetEntries(readMember(archive.get(), path, QStringLiteral("xl/workbook.xml"), true), path))
        names << entry.name;
    return names;
}

XlsxReader::Rows XlsxReader::readSheet(const QString& path, const QString& sheetName, QStringList* uncalculatedCells)
{
    if (uncalculatedCells)
        uncalculatedCells->clear();
    const ZipArchive archive = openArchive(path);
    const QVector<SheetEntry> sheets =
        readSheetEntries(readMember(archive.get(), path, QStringLiteral("xl/workbook.xml"), true), path);
    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& entry : sheets) {
        if (sheetName.isEmpty() || entry.name.compare(sheetName, Qt::CaseInsensitive) == 0) {
            chosen = &entry;
            break;
        }
    }
    if (!chosen)
        fail(path, sheetName.isEmpty() ? QStringLiteral("nu are foi") : QStringLiteral("nu are foaia %1").arg(sheetName));

    const QHash<QString, QString> targets = readRelationships(
        readMember(archive.get(), path, QStringLiteral("xl/_rels/workbook.xml.rels"), true), path);
    const QString target = targets.value(chosen->relationId);
    if (target.isEmpty())
        fail(path, QStringLiteral("foaia %1 nu are continut").arg(chosen->name));

    const QStringList shared =
        readSharedStrings(readMember(archive.get(), path, QStringLiteral("xl/sharedStrings.xml"), false), path);
    return readCells(readMember(archive.get(), path, memberOfTarget(target), true), shared, path, uncalculatedCells);
}

} // namespace tarvix
