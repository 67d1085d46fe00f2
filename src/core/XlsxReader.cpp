#include "XlsxReader.h"

#include "CellFormat.h"
#include "FileHelpers.h"
#include "ValueHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// What a libzip error code means for the user.
QString zipProblem(int code)
{
    switch (code) {
    case ZIP_ER_NOENT:
        return QStringLiteral("fisierul nu exista");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("fisierul nu poate fi deschis sau citit");
    case ZIP_ER_NOZIP:
        return QStringLiteral("nu este un registru .xlsx intreg (arhiva lipseste sau este trunchiata)");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("arhiva este impartita pe mai multe discuri");
    case ZIP_ER_CRC:
        return QStringLiteral("datele arhivei sunt deteriorate (suma de control nu corespunde)");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
        return QStringLiteral("datele comprimate ale arhivei sunt deteriorate");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("arhiva foloseste o metoda de compresie necunoscuta");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("registrul este protejat cu parola");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria nu ajunge");
    default:
        return QStringLiteral("arhiva este deteriorata (eroarea zip %1)").arg(code);
    }
}

ZipArchive openArchive(const QString& path)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        fail(path, zipProblem(code));
    return ZipArchive(archive);
}

// Bytes a stretch of a part may run without a "<": the longest text a cell holds, each
// character written as a numeric reference, fits three times over. Longer stretches are
// no workbook's and would make the XML reader hold them whole.
constexpr qint64 MaxBytesWithoutMarkup = qint64(1) << 20;
// Elements inside one another: a sheet goes six deep, extensions some more. The XML reader
// keeps a record per open element, so a part of nothing but opening tags is refused here.
constexpr int MaxDepth = 256;

// One member of the archive as a stream, read as it unpacks. The size the archive declares
// is only believed as the bytes come: the stream stops at the first byte past it (or past
// MaxMemberBytes), at a stretch without markup longer than MaxBytesWithoutMarkup, or at a
// read error, and keeps the reason for the caller: the XML reader only sees the data end.
class MemberStream : public QIODevice {
public:
    MemberStream(zip_t* archive, zip_int64_t index, QString member, QString path)
        : m_member(std::move(member)), m_path(std::move(path))
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            fail(m_path, QStringLiteral("partea %1: %2").arg(m_member, zipProblem(zip_error_code_zip(zip_get_error(archive)))));
        if (stat.size > zip_uint64_t(XlsxReader::MaxMemberBytes))
            fail(m_path, tooLarge());
        m_declared = qint64(stat.size);
        m_file.reset(zip_fopen_index(archive, zip_uint64_t(index), 0));
        if (!m_file)
            fail(m_path, QStringLiteral("partea %1: %2").arg(m_member, zipProblem(zip_error_code_zip(zip_get_error(archive)))));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    const QString& damage() const { return m_damage; }
    const QString& member() const { return m_member; }

    // Reads what the XML reader left, so that size and checksum are checked to the end.
    void drain()
    {
        char chunk[1 << 16];
        while (readData(chunk, sizeof chunk) > 0) {
        }
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!m_damage.isEmpty() || m_ended)
            return -1;
        const zip_int64_t read = zip_fread(m_file.get(), data, zip_uint64_t(maxSize));
        if (read < 0)
            return damaged(QStringLiteral("partea %1: %2").arg(m_member, zipProblem(zip_error_code_zip(zip_file_get_error(m_file.get())))));
        m_total += read;
        if (m_total > m_declared)
            return damaged(wrongSize());
        if (read == 0) {
            m_ended = true;
            return m_total == m_declared ? 0 : damaged(wrongSize());
        }
        const char* const end = data + read;
        for (const char* at = data; at < end;) {
            const char* const markup = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
            m_withoutMarkup += (markup ? markup : end) - at;
            if (m_withoutMarkup > MaxBytesWithoutMarkup)
                return damaged(QStringLiteral("partea %1 are un text de peste %2 MB fara marcaje XML")
                                   .arg(m_member).arg(MaxBytesWithoutMarkup >> 20));
            if (!markup)
                break;
            m_withoutMarkup = 0;
            at = markup + 1;
        }
        return read;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 damaged(const QString& why)
    {
        m_damage = why;
        return -1;
    }
    QString tooLarge() const
    {
        return QStringLiteral("partea %1 are peste %2 MB despachetata").arg(m_member).arg(XlsxReader::MaxMemberBytes >> 20);
    }
    QString wrongSize() const { return QStringLiteral("partea %1 nu are marimea declarata in arhiva").arg(m_member); }

    QString m_member;
    QString m_path;
    ZipFile m_file;
    qint64 m_declared = 0;
    qint64 m_total = 0;
    qint64 m_withoutMarkup = 0;
    bool m_ended = false;
    QString m_damage;
};

// Walks the elements of an XML part one token at a time, never deeper than MaxDepth, and
// turns every problem (damaged data, XML that is not well-formed) into a Romanian refusal.
class XmlWalk {
public:
    XmlWalk(MemberStream& stream, const QString& path) : m_stream(stream), m_xml(&stream), m_path(path) {}

    // Places the walk on the root element, which must be `root`; `what` says what the part
    // should be, for the refusal.
    void enterRoot(QLatin1StringView root, const QString& what)
    {
        if (!child())
            check();
        if (m_xml.name() != root)
            fail(m_path, QStringLiteral("partea %1 nu este %2").arg(m_stream.member(), what));
    }

    // Moves to the next child element of the element the walk stands in; false at its end.
    bool child()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                enter();
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return false;
            default:
                break;
            }
        }
        check();
        return false;
    }

    // Leaves the element the walk stands in, whatever it holds.
    void skip()
    {
        while (child())
            skip();
    }

    // The text of the element the walk stands in (its child elements ignored), at most
    // MaxCellCharacters long.
    QString text()
    {
        QString text;
        int nested = 0;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                enter();
                ++nested;
            } else if (token == QXmlStreamReader::EndElement) {
                --m_depth;
                if (nested-- == 0)
                    return text;
            } else if (token == QXmlStreamReader::Characters && nested == 0) {
                text += m_xml.text();
                if (text.size() > XlsxReader::MaxCellCharacters)
                    fail(m_path, QStringLiteral("partea %1 are un text de peste %2 caractere")
                                     .arg(m_stream.member()).arg(XlsxReader::MaxCellCharacters));
            }
        }
        check();
        return text;
    }

    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    const QString& member() const { return m_stream.member(); }

    // Reads the part to its end and its data to the last byte: trailing damage refuses too.
    void finish()
    {
        while (!m_xml.atEnd())
            m_xml.readNext();
        check();
        m_stream.drain();
        check();
    }

private:
    void enter()
    {
        if (++m_depth > MaxDepth)
            fail(m_path, QStringLiteral("partea %1 are elemente XML unul in altul mai adanc de %2 niveluri")
                             .arg(m_stream.member()).arg(MaxDepth));
    }

    void check()
    {
        if (!m_stream.damage().isEmpty())
            fail(m_path, m_stream.damage());
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_path, QStringLiteral("partea %1 se termina inainte de vreme").arg(m_stream.member()));
        if (m_xml.hasError())
            fail(m_path, QStringLiteral("partea %1 nu este XML corect (linia %2, coloana %3)")
                             .arg(m_stream.member()).arg(m_xml.lineNumber()).arg(m_xml.columnNumber()));
    }

    MemberStream& m_stream;
    QXmlStreamReader m_xml;
    QString m_path;
    int m_depth = 0;
};

// Reads one XML member: `read` gets the walk placed on the root element `root` and reads
// what it needs; the rest of the part is still read to its end. False when the member is
// absent and optional; an absent required member refuses.
template <typename Read>
bool readPart(zip_t* archive, const QString& path, const QString& member, bool required, QLatin1StringView root,
              const QString& what, Read read)
{
    const zip_int64_t index = zip_name_locate(archive, member.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0) {
        if (required)
            fail(path, QStringLiteral("lipseste partea %1").arg(member));
        return false;
    }
    MemberStream stream(archive, index, member, path);
    XmlWalk walk(stream, path);
    walk.enterRoot(root, what);
    read(walk);
    walk.finish();
    return true;
}

struct SheetEntry {
    QString name;
    QString relationId;
};

QVector<SheetEntry> readSheetEntries(zip_t* archive, const QString& path)
{
    QVector<SheetEntry> sheets;
    readPart(archive, path, QStringLiteral("xl/workbook.xml"), true, QLatin1StringView("workbook"),
             QStringLiteral("un registru de calcul"), [&](XmlWalk& xml) {
                 while (xml.child()) {
                     if (xml.name() != QLatin1String("sheets")) {
                         xml.skip();
                         continue;
                     }
                     while (xml.child()) {
                         if (xml.name() == QLatin1String("sheet")) {
                             SheetEntry entry;
                             for (const QXmlStreamAttribute& a : xml.attributes()) {
                                 if (a.name() == QLatin1String("name"))
                                     entry.name = a.value().toString();
                                 else if (a.name() == QLatin1String("id"))
                                     entry.relationId = a.value().toString();
                             }
                             sheets.append(entry);
                         }
                         xml.skip();
                     }
                 }
             });
    return sheets;
}

QHash<QString, QString> readRelationships(zip_t* archive, const QString& path)
{
    QHash<QString, QString> targets;
    readPart(archive, path, QStringLiteral("xl/_rels/workbook.xml.rels"), true, QLatin1StringView("Relationships"),
             QStringLiteral("o lista de relatii"), [&](XmlWalk& xml) {
                 while (xml.child()) {
                     if (xml.name() == QLatin1String("Relationship"))
                         targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                                        xml.attributes().value(QLatin1String("Target")).toString());
                     xml.skip();
                 }
             });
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

// The characters of all texts held, against MaxTextCharacters.
class TextBudget {
public:
    explicit TextBudget(const QString& path) : m_path(path) {}

    void spend(qsizetype characters)
    {
        m_characters += characters;
        if (m_characters > XlsxReader::MaxTextCharacters)
            fail(m_path, QStringLiteral("textele registrului au peste %1 de caractere in total").arg(XlsxReader::MaxTextCharacters));
    }

private:
    QString m_path;
    qint64 m_characters = 0;
};

// The text of an <si> or <is> element: its <t> text or the <t> texts of its runs; phonetic
// runs left out.
QString readStringItem(XmlWalk& xml, const QString& path)
{
    QString text;
    while (xml.child()) {
        if (xml.name() == QLatin1String("t")) {
            text += decodeEscapes(xml.text());
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.child()) {
                if (xml.name() == QLatin1String("t"))
                    text += decodeEscapes(xml.text());
                else
                    xml.skip();
            }
        } else {
            xml.skip();
        }
        if (text.size() > XlsxReader::MaxCellCharacters)
            fail(path, QStringLiteral("partea %1 are un text de peste %2 caractere").arg(xml.member()).arg(XlsxReader::MaxCellCharacters));
    }
    return text;
}

// The shared texts; none when the workbook has no such part.
QStringList readSharedStrings(zip_t* archive, const QString& path, TextBudget& budget)
{
    QStringList strings;
    readPart(archive, path, QStringLiteral("xl/sharedStrings.xml"), false, QLatin1StringView("sst"),
             QStringLiteral("o lista de texte"), [&](XmlWalk& xml) {
                 while (xml.child()) {
                     if (xml.name() != QLatin1String("si")) {
                         xml.skip();
                         continue;
                     }
                     if (strings.size() == XlsxReader::MaxCells)
                         fail(path, QStringLiteral("registrul are peste %1 texte comune").arg(XlsxReader::MaxCells));
                     strings.append(readStringItem(xml, path));
                     budget.spend(strings.last().size());
                 }
             });
    return strings;
}

// For each cell style (the "s" of a cell), what its number format makes of a number.
QVector<NumberFormat> readStyleFormats(zip_t* archive, const QString& path)
{
    QHash<int, QString> codes;
    QVector<NumberFormat> formats;
    readPart(archive, path, QStringLiteral("xl/styles.xml"), false, QLatin1StringView("styleSheet"),
             QStringLiteral("o lista de stiluri"), [&](XmlWalk& xml) {
                 while (xml.child()) {
                     if (xml.name() == QLatin1String("numFmts")) {
                         while (xml.child()) {
                             if (xml.name() == QLatin1String("numFmt") && codes.size() < 65536)
                                 codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                              xml.attributes().value(QLatin1String("formatCode")).left(1024).toString());
                             xml.skip();
                         }
                     } else if (xml.name() == QLatin1String("cellXfs")) {
                         while (xml.child()) {
                             if (xml.name() == QLatin1String("xf")) {
                                 if (formats.size() >= 65536)
                                     fail(path, QStringLiteral("registrul are peste 65536 stiluri de celula"));
                                 const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                                 formats.append(NumberFormat::of(id, codes.value(id)));
                             }
                             xml.skip();
                         }
                     } else {
                         xml.skip();
                     }
                 }
             });
    return formats;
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
    if (ok && std::isfinite(number))
        return number;
    // A number past the double's range reads as an infinity (or zero), as LeadingNumber says.
    static const QRegularExpression numeric(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([Ee][+-]?[0-9]+)?$"));
    if (numeric.match(raw).hasMatch())
        return LeadingNumber(raw);
    return raw;
}

// The filled cells of a sheet as they come, no more than MaxCells of them.
class SheetCells {
public:
    explicit SheetCells(const QString& path) : m_path(path) {}

    void put(const CellPosition& at, QVariant value)
    {
        if (m_cells.size() == XlsxReader::MaxCells)
            fail(m_path, QStringLiteral("foaia are peste %1 celule completate").arg(XlsxReader::MaxCells));
        m_cells.append({at.row - 1, at.column, std::move(value)});
    }

    XlsxReader::Rows take() { return XlsxReader::Rows::fromCells(std::move(m_cells)); }

private:
    QString m_path;
    QVector<XlsxReader::Rows::Cell> m_cells;
};

// One <c> element: where it stands and its value; cells without a value are left out.
void readCell(XmlWalk& xml, const QString& path, CellPosition at, const QStringList& shared, TextBudget& budget,
              SheetCells& cells, QStringList* uncalculatedCells, const QVector<NumberFormat>* styleFormats)
{
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    const QStringView styleText = xml.attributes().value(QLatin1String("s"));
    const int style = styleText.isEmpty() ? -1 : styleText.toInt();
    QString raw;
    QString inlineText;
    bool hasValue = false;
    bool hasFormula = false;
    while (xml.child()) {
        if (xml.name() == QLatin1String("v")) {
            raw = xml.text();
            hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = readStringItem(xml, path);
            hasValue = true;
        } else {
            hasFormula = hasFormula || xml.name() == QLatin1String("f");
            xml.skip();
        }
    }
    // A formula whose stored result is empty ("<v></v>") counts as not calculated, as one
    // without a result: no program is told apart by it.
    if (hasFormula && hasValue && raw.isEmpty() && type != QLatin1String("inlineStr"))
        hasValue = false;
    if (!hasValue) {
        // A formula the writing program never calculated: its text is no value.
        if (hasFormula && uncalculatedCells)
            uncalculatedCells->append(CellReference(at.row - 1, at.column));
        return;
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = raw.toInt(&ok);
        if (!ok || index < 0 || index >= shared.size())
            fail(path, QStringLiteral("celula %1 cere textul comun \"%2\", pe care registrul nu il are")
                           .arg(CellReference(at.row - 1, at.column), raw));
    }
    QVariant value = cellValue(type, raw, inlineText, shared);
    if (!value.isValid())
        return;
    if (value.typeId() == QMetaType::QString && type != QLatin1String("s"))
        budget.spend(value.toString().size());
    if (styleFormats && value.typeId() == QMetaType::Double && style >= 0 && style < styleFormats->size())
        value = FormattedNumber(value.toDouble(), styleFormats->at(style));
    cells.put(at, std::move(value));
}

XlsxReader::Rows readCells(zip_t* archive, const QString& path, const QString& member, const QStringList& shared,
                           TextBudget& budget, QStringList* uncalculatedCells, const QVector<NumberFormat>* styleFormats)
{
    SheetCells cells(path);
    bool hasData = false;
    readPart(archive, path, member, true, QLatin1StringView("worksheet"), QStringLiteral("o foaie de calcul"), [&](XmlWalk& xml) {
        while (xml.child()) {
            if (xml.name() != QLatin1String("sheetData")) {
                xml.skip();
                continue;
            }
            hasData = true;
            int currentRow = 0;
            while (xml.child()) {
                if (xml.name() != QLatin1String("row")) {
                    xml.skip();
                    continue;
                }
                // The row's number is optional: without it the row follows the one before.
                const QString r = xml.attributes().value(QLatin1String("r")).toString();
                const std::optional<int> row = r.isEmpty() ? std::optional<int>(currentRow + 1) : rowNumber(r);
                if (!row || *row > XlsxReader::MaxRows)
                    fail(path, QStringLiteral("randul %1 este in afara foii").arg(r.isEmpty() ? QString::number(currentRow + 1) : r));
                currentRow = *row;
                int lastColumn = -1;
                while (xml.child()) {
                    if (xml.name() != QLatin1String("c")) {
                        xml.skip();
                        continue;
                    }
                    // So is the cell's reference: without it the cell follows the one before in its row.
                    const QString ref = xml.attributes().value(QLatin1String("r")).toString();
                    CellPosition at{lastColumn + 1, currentRow};
                    if (!ref.isEmpty()) {
                        const std::optional<CellPosition> parsed = parseReference(ref);
                        if (!parsed)
                            fail(path, QStringLiteral("celula %1 este in afara foii").arg(ref));
                        at = *parsed;
                    } else if (at.column >= XlsxReader::MaxColumns) {
                        fail(path, QStringLiteral("o celula din randul %1 este in afara foii").arg(currentRow));
                    }
                    lastColumn = at.column;
                    readCell(xml, path, at, shared, budget, cells, uncalculatedCells, styleFormats);
                }
            }
        }
    });
    if (!hasData)
        fail(path, QStringLiteral("partea %1 nu are datele foii (<sheetData>)").arg(member));
    return cells.take();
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
    for (const SheetEntry& entry : readSheetEntries(archive.get(), path))
        names << entry.name;
    return names;
}

XlsxReader::Rows XlsxReader::readSheet(const QString& path, const QString& sheetName, QStringList* uncalculatedCells,
                                       bool valuesFromFormats)
{
    if (uncalculatedCells)
        uncalculatedCells->clear();
    const ZipArchive archive = openArchive(path);
    const QVector<SheetEntry> sheets = readSheetEntries(archive.get(), path);
    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& entry : sheets) {
        if (sheetName.isEmpty() || entry.name.compare(sheetName, Qt::CaseInsensitive) == 0) {
            chosen = &entry;
            break;
        }
    }
    if (!chosen)
        fail(path, sheetName.isEmpty() ? QStringLiteral("nu are foi") : QStringLiteral("nu are foaia %1").arg(sheetName));

    const QHash<QString, QString> targets = readRelationships(archive.get(), path);
    const QString target = targets.value(chosen->relationId);
    if (target.isEmpty())
        fail(path, QStringLiteral("foaia %1 nu are continut").arg(chosen->name));

    TextBudget budget(path);
    const QStringList shared = readSharedStrings(archive.get(), path, budget);
    const QVector<NumberFormat> styleFormats = valuesFromFormats ? readStyleFormats(archive.get(), path) : QVector<NumberFormat>();
    return readCells(archive.get(), path, memberOfTarget(target), shared, budget, uncalculatedCells,
                     valuesFromFormats ? &styleFormats : nullptr);
}

XlsxReader::Rows::Rows(std::initializer_list<Row> rows)
{
    for (const Row& row : rows)
        append(row);
}

XlsxReader::Rows XlsxReader::Rows::fromCells(QVector<Cell> cells)
{
    const auto before = [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; };
    // Writers put cells in order; only a file out of order pays for the sort.
    if (!std::is_sorted(cells.cbegin(), cells.cend(), before))
        std::stable_sort(cells.begin(), cells.end(), before);
    // Of cells at one place the last one read holds, as a later value overwrites an earlier one.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (kept > 0 && cells[kept - 1].row == cells[i].row && cells[kept - 1].column == cells[i].column)
            --kept;
        if (kept != i)
            cells[kept] = std::move(cells[i]);
        ++kept;
    }
    cells.resize(kept);
    Rows rows;
    rows.m_height = cells.isEmpty() ? 0 : cells.last().row + 1;
    rows.m_cells = std::move(cells);
    return rows;
}

XlsxReader::Row XlsxReader::Rows::at(qsizetype i) const
{
    const auto first = std::lower_bound(m_cells.cbegin(), m_cells.cend(), i, [](const Cell& c, qsizetype row) { return c.row < row; });
    auto end = first;
    while (end != m_cells.cend() && end->row == i)
        ++end;
    if (first == end)
        return {};
    Row row((end - 1)->column + 1);
    for (auto c = first; c != end; ++c)
        row[c->column] = c->value;
    return row;
}

void XlsxReader::Rows::append(const Row& row)
{
    for (qsizetype column = 0; column < row.size(); ++column)
        if (row.at(column).isValid())
            m_cells.append({int(m_height), int(column), row.at(column)});
    ++m_height;
}

} // namespace tarvix
