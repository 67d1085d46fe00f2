#include "XlsxReader.h"

#include "FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace tarvix {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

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

// The bytes of one member; an empty array when the member is absent and optional.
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
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(path, QString::fromUtf8(zip_strerror(archive)));
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        fail(path, QString::fromUtf8(zip_strerror(archive)));
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        fail(path, QStringLiteral("%1 este incomplet").arg(member));
    return data;
}

struct SheetEntry {
    QString name;
    QString relationId;
};

QVector<SheetEntry> readSheetEntries(const QByteArray& workbookXml)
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
    return sheets;
}

QHash<QString, QString> readRelationships(const QByteArray& relsXml)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml(relsXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                           xml.attributes().value(QLatin1String("Target")).toString());
    }
    return targets;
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
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray& sharedXml)
{
    QStringList strings;
    QXmlStreamReader xml(sharedXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
    }
    return strings;
}

// Column (0-based) and row (1-based) of a reference such as "AB12"; row 0 when it has none.
void parseReference(QStringView ref, int& column, int& row)
{
    column = 0;
    row = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i)
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
    --column;
    for (; i < ref.size() && ref.at(i).isDigit(); ++i)
        row = row * 10 + (ref.at(i).unicode() - '0');
}

QVariant cellValue(const QString& type, const QString& raw, const QString& inlineText, const QStringList& shared,
                   bool hasValue)
{
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (!hasValue)
        return {};
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = raw.toInt(&ok);
        return ok && index >= 0 && index < shared.size() ? QVariant(shared.at(index)) : QVariant();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return raw;
    if (type == QLatin1String("b"))
        return raw.trimmed() == QLatin1String("1");
    bool ok = false;
    const double number = raw.toDouble(&ok);
    return ok ? QVariant(number) : QVariant(raw);
}

XlsxReader::Rows readCells(const QByteArray& sheetXml, const QStringList& shared, const QString& path)
{
    XlsxReader::Rows rows;
    QXmlStreamReader xml(sheetXml);
    int currentRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            currentRow = ok ? r : currentRow + 1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        int column = 0;
        int row = 0;
        parseReference(xml.attributes().value(QLatin1String("r")), column, row);
        if (row == 0)
            row = currentRow;
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString raw;
        QString inlineText;
        bool hasValue = false;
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
            }
        }
        const QVariant value = cellValue(type, raw, inlineText, shared, hasValue);
        if (!value.isValid() || row < 1 || column < 0)
            continue;
        if (rows.size() < row)
            rows.resize(row);
        XlsxReader::Row& cells = rows[row - 1];
        if (cells.size() <= column)
            cells.resize(column + 1);
        cells[column] = value;
    }
    if (xml.hasError())
        fail(path, xml.errorString());
    return rows;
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
    for (const SheetEntry& entry : readSheetEntries(readMember(archive.get(), path, QStringLiteral("xl/workbook.xml"), true)))
        names << entry.name;
    return names;
}

XlsxReader::Rows XlsxReader::readSheet(const QString& path, const QString& sheetName)
{
    const ZipArchive archive = openArchive(path);
    const QVector<SheetEntry> sheets =
        readSheetEntries(readMember(archive.get(), path, QStringLiteral("xl/workbook.xml"), true));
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
        readMember(archive.get(), path, QStringLiteral("xl/_rels/workbook.xml.rels"), true));
    const QString target = targets.value(chosen->relationId);
    if (target.isEmpty())
        fail(path, QStringLiteral("foaia %1 nu are continut").arg(chosen->name));

    const QStringList shared =
        readSharedStrings(readMember(archive.get(), path, QStringLiteral("xl/sharedStrings.xml"), false));
    return readCells(readMember(archive.get(), path, memberOfTarget(target), true), shared, path);
}

} // namespace tarvix
