/*
 * Builds small workbooks as ZIP archives from XML strings, reads them through XlsxReader and
 * compares the cells, the sheet names or the message of the FileError. The helpers form a chain:
 * workbookParts() maps part names to their XML, writeArchive() packs them with libzip, and
 * patchMember() can then alter the header fields of a packed member. initTestCase() has to come
 * first, because it writes the book.xlsx that the plain reading tests and errors() open. The other
 * tests write files of their own in the same temporary directory, and their table rows overwrite
 * one another's file.
 */
#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <zip.h>

#include <tuple>

using namespace tarvix;

namespace {

// A workbook as other programs write it: two sheets, shared strings with rich-text runs and a
// phonetic run, an inline string, a boolean, a gap between cells and a row left out.
const char* const kWorkbook =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"
    " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
    "<sheets><sheet name='Intrari' sheetId='1' r:id='rId2'/><sheet name='Coduri' sheetId='2' r:id='rId1'/></sheets>"
    "</workbook>";

// The order and the numbers are crossed on purpose of the lookup: "Intrari" has rId2, which leads
// to sheet1.xml, and "Coduri" has rId1, which leads to sheet2.xml. Pairing sheets with files by
// position would read the wrong one. The target with a leading slash counts from the root of the
// archive, the other from the folder xl.
const char* const kRels =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
    "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='/xl/worksheets/sheet2.xml'/>"
    "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='worksheets/sheet1.xml'/>"
    "</Relationships>";

// Cells name these texts by position from 0. Text 0 keeps its blanks at both ends; text 1 is
// joined from its two runs, and the "x" of the phonetic run must not get into it.
const char* const kShared =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main' count='2' uniqueCount='2'>"
    "<si><t xml:space='preserve'> Cod </t></si>"
    "<si><r><t>Ţesă</t></r><r><rPr><b/></rPr><t>tură</t></r><rPh sb='0' eb='1'><t>x</t></rPh></si>"
    "</sst>";

// B1 is a gap and row 2 is absent, yet both must keep their places in the result. D3 has a style
// but no value, so it must not make row 3 longer.
const char* const kSheet1 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='C1' t='s'><v>1</v></c></row>"
    "<row r='3'><c r='A3'><v>12.5</v></c><c r='B3' t='inlineStr'><is><t>O&apos;Hara</t></is></c><c r='C3' t='b'><v>1</v></c><c r='D3' s='1'/></row>"
    "</sheetData></worksheet>";

// The one cell stands in column B, so column A has to be filled up; the number has no style and
// must come back as a plain double.
const char* const kSheet2 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='B1'><v>45292</v></c></row>"
    "</sheetData></worksheet>";

// Adds one member to the open archive. The bytes are not copied, so they have to live until
// zip_close() has packed them.
bool addMember(zip_t* archive, const char* name, const QByteArray& bytes)
{
    // The last argument 0 tells libzip not to free the buffer, which stays the QByteArray's.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when adding succeeds; after a failure it still
        // belongs to this function.
        zip_source_free(source);
        return false;
    }
    return true;
}

// The parts of a workbook whose first sheet ("Intrari") is `sheet1`.
QMap<QByteArray, QByteArray> workbookParts(const QByteArray& sheet1 = kSheet1, const QByteArray& shared = kShared)
{
    return {{"xl/workbook.xml", kWorkbook},        {"xl/_rels/workbook.xml.rels", kRels}, {"xl/sharedStrings.xml", shared},
            {"xl/worksheets/sheet1.xml", sheet1}, {"xl/worksheets/sheet2.xml", kSheet2}};
}

// Writes all parts as one archive and reports whether that worked. The map must outlive the call
// to zip_close(), which it does as the caller's argument.
bool writeArchive(const QString& path, const QMap<QByteArray, QByteArray>& parts)
{
    int code = 0;
    // ZIP_TRUNCATE drops what an earlier table row wrote under the same name, so no old member is
    // left in the archive.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        if (!addMember(archive, part.key().constData(), part.value())) {
            // Gives up the archive without writing it, which also releases the members added so
            // far.
            zip_discard(archive);
            return false;
        }
    }
    // libzip reads the buffers, packs them and writes the file only here, so an error in writing
    // shows up in this result.
    return zip_close(archive) == 0;
}

// Replaces the first sheet and the shared texts; the second sheet, the sheet list and the
// relationships stay as they are above.
bool writeWorkbook(const QString& path, const QByteArray& sheet1 = kSheet1, const QByteArray& shared = kShared)
{
    return writeArchive(path, workbookParts(sheet1, shared));
}

// The argument goes in as it is, without escaping or checking, so a test can pass broken XML as
// well.
QByteArray sheetWith(const QByteArray& sheetData)
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
           + sheetData + "</sheetData></worksheet>";
}

QByteArray sharedWith(const QByteArray& items)
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>" + items + "</sst>";
}

// Lowest byte first, as ZIP headers store numbers: 0x12345678 becomes 78 56 34 12. The caller has
// to make sure that four bytes exist from `at` on.
void putLittleEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// Writes `value` into the directory record (at `centralAt`) and the local header (at `localAt`)
// of the member `name` of the archive at `path`.
bool patchMember(const QString& path, const QByteArray& name, quint32 value, int centralAt, int localAt)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    int patched = 0;
    // For each kind of record: its signature, the field to change, where the two-byte length of
    // the name stands and where the name begins, all counted from the signature.
    for (const auto& [signature, fieldAt, nameLengthAt, nameAt] :
         {std::tuple{QByteArray("PK\x01\x02", 4), centralAt, 28, 46}, std::tuple{QByteArray("PK\x03\x04", 4), localAt, 26, 30}}) {
        // The signature may also turn up by chance within packed data, so a hit counts only when
        // the member's name follows at its place.
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            // Two bytes, low one first: 0f 00 is 15, the length of "xl/workbook.xml". Without
            // quint8 a byte from 0x80 on could be taken as negative where char is signed.
            const int nameLength = quint8(bytes[at + nameLengthAt]) | quint8(bytes[at + nameLengthAt + 1]) << 8;
            if (bytes.mid(at + nameAt, nameLength) != name)
                continue;
            putLittleEndian32(bytes, at + fieldAt, value);
            ++patched;
        }
    }
    // readAll() left the position at the end. The patched bytes have the old length, so writing
    // from the start replaces the whole file.
    file.seek(0);
    // One hit in the directory and one local header are expected. Any other count means the member
    // was not found in both, and the caller's QVERIFY stops the test.
    return patched == 2 && file.write(bytes) == bytes.size();
}

// Makes the archive claim `size` uncompressed bytes for the member `name`.
bool claimSize(const QString& path, const QByteArray& name, quint32 size)
{
    // 24 and 22 are the places of the uncompressed size in the two records. The packed data and
    // the checksum stay as they were.
    return patchMember(path, name, size, 24, 22);
}

// The file error reading the first sheet of `path` gives; empty when there is none.
QString refusal(const QString& path)
{
    try {
        XlsxReader::readSheet(path);
    } catch (const FileError& e) {
        // Just FileError is turned into text; any other exception leaves the function and fails
        // the test.
        return e.message();
    }
    return {};
}

} // namespace

class TestXlsxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase(); the tests read this workbook and do not change it.
    QString m_path;

private slots:
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(writeWorkbook(m_path));
    }

    void listsSheetsInWorkbookOrder()
    {
        // The relationships name the file of "Coduri" first, so this order can come only from the
        // sheet list.
        QCOMPARE(XlsxReader::sheetNames(m_path), (QStringList{QStringLiteral("Intrari"), QStringLiteral("Coduri")}));
    }

    void readsFirstSheetCells()
    {
        // Without a sheet name the first sheet of the workbook's list is read.
        const XlsxReader::Rows rows = XlsxReader::readSheet(m_path);
        // Three, not two: the absent row 2 counts, since a row's index is its number less one.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (XlsxReader::Row{QStringLiteral(" Cod "), QVariant(), QStringLiteral("Ţesătură")}));
        QVERIFY(rows.at(1).isEmpty());
        // Three values, although the file has a D3: a cell without a value adds nothing. The
        // boolean comes back as true, not as the number 1.
        QCOMPARE(rows.at(2), (XlsxReader::Row{12.5, QStringLiteral("O'Hara"), true}));
    }

    void readsNamedSheet()
    {
        // The name is found without regard to case; the workbook says "Coduri".
        const XlsxReader::Rows rows = XlsxReader::readSheet(m_path, QStringLiteral("coduri"));
        QCOMPARE(rows, (XlsxReader::Rows{{QVariant(), 45292.0}}));
    }

    // What the format allows beyond what the first writer wrote: cells and rows without their
    // optional reference, escaped characters, formula results.
    void readsWhatTheFormatAllows_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<XlsxReader::Rows>("expected");
        // The references of the formula cells for which the file holds no result.
        QTest::addColumn<QStringList>("uncalculated");
        // The first two cells become A2 and B2. E2 then sets the place, C2 and D2 stay empty, and
        // the last cell becomes F2. The row without a number follows row 2 and is row 3; row 1 is
        // empty.
        QTest::newRow("cells without reference follow the one before")
            << QByteArray("<row r='2'><c><v>1</v></c><c t='inlineStr'><is><t>x</t></is></c><c r='E2'><v>5</v></c><c><v>6</v></c></row>"
                          "<row><c><v>7</v></c></row>")
            << XlsxReader::Rows{{}, {1.0, QStringLiteral("x"), QVariant(), QVariant(), 5.0, 6.0}, {7.0}} << QStringList();
        // An escape is _x, four hex digits and _. In the shared text _x005F_ gives an underscore,
        // and the x0041_ after it is plain text and is not decoded a second time. _x00G1_ and
        // _x41_ do not have four hex digits and stay as they are.
        QTest::newRow("escaped characters")
            << QByteArray("<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='inlineStr'><is><t>x_x0009_y</t></is></c>"
                          "<c r='C1' t='str'><f>\"_x0041_\"</f><v>_x0041__x00e9_</v></c></row>")
            << XlsxReader::Rows{{QStringLiteral("a\r\nb _x0041_ _x00G1_ _x41_"), QStringLiteral("x\ty"), QStringLiteral("A\u00e9")}}
            << QStringList();
        // Row 2 comes before row 1 and then once more: C2 is first 2, then 3, and the 3 stays. A1
        // is never given, so it is an empty value.
        QTest::newRow("cells out of order, the later of two at one place holds")
            << QByteArray("<row r='2'><c r='C2'><v>2</v></c><c r='A2'><v>1</v></c></row><row r='1'><c r='B1'><v>0</v></c></row>"
                          "<row r='2'><c r='C2'><v>3</v></c></row>")
            << XlsxReader::Rows{{QVariant(), 0.0}, {1.0, QVariant(), 3.0}} << QStringList();
        // A1 has no result and C1 an empty one, so both are gaps and both are reported. AB2 is
        // reported too, but without a value it adds no second row.
        QTest::newRow("formula results, cached or not")
            << QByteArray("<row r='1'><c r='A1'><f>B1*2</f></c><c r='B1'><v>2</v></c><c r='C1' t='str'><f>T(A1)</f><v></v></c>"
                          "<c r='D1' t='str'><f>\"a\"&amp;\"b\"</f><v>ab</v></c></row>"
                          "<row r='2'><c r='AB2' t='str'><f>UPPER(A1)</f></c></row>")
            << XlsxReader::Rows{{QVariant(), 2.0, QVariant(), QStringLiteral("ab")}} << QStringList{"A1", "C1", "AB2"};
        // An empty result of a number formula is no 0: the cell stays empty and is reported.
        QTest::newRow("an empty number result")
            << QByteArray("<row r='1'><c r='A1'><f>B1*2</f><v></v></c><c r='B1'><v>2</v></c></row>")
            << XlsxReader::Rows{{QVariant(), 2.0}} << QStringList{"A1"};
        // 400 nines pass the range of a double and give infinity with their sign, while 1e-400 is
        // too small and gives 0. Neither is an error.
        QTest::newRow("a number past the double's range")
            << (QByteArray("<row r='1'><c r='A1'><v>") + QByteArray(400, '9') + "</v></c><c r='B1'><v>-" + QByteArray(400, '9')
                + "</v></c><c r='C1'><v>1e-400</v></c></row>")
            << XlsxReader::Rows{{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0.0}}
            << QStringList();
    }
    void readsWhatTheFormatAllows()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(XlsxReader::Rows, expected);
        QFETCH(QStringList, uncalculated);
        const QString path = m_dir.filePath(QStringLiteral("allowed.xlsx"));
        // Only the row with escaped characters refers to this shared text; the others carry their
        // values themselves.
        QVERIFY(writeWorkbook(path, sheetWith(sheetData),
                              sharedWith("<si><t>a_x000D__x000a_b _x005F_x0041_ _x00G1_ _x41_</t></si>")));
        // The entry put in beforehand must be gone after the call, even when no formula lacks its
        // result.
        QStringList found{QStringLiteral("left over")};
        QCOMPARE(XlsxReader::readSheet(path, QString(), &found), expected);
        QCOMPARE(found, uncalculated);
    }

    void readsTheLastCellOfTheGrid()
    {
        const QString path = m_dir.filePath(QStringLiteral("corner.xlsx"));
        // XFD is column 24 * 676 + 6 * 26 + 4 = 16384, and 1048576 is the last row, so this cell
        // lies exactly on both limits and must still be accepted.
        QVERIFY(writeWorkbook(path, sheetWith("<row r='1048576'><c r='XFD1048576'><v>9</v></c></row>")));
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), 1048576);
        QCOMPARE(rows.last().size(), 16384);
        QCOMPARE(rows.last().last(), QVariant(9.0));
    }

    // A sheet costs what it holds: a thousand cells in the last column are a thousand cells,
    // not a grid of millions; each row is made when asked for.
    void holdsOnlyTheFilledCells()
    {
        QByteArray farColumn;
        for (int row = 1; row <= 1024; ++row)
            farColumn += "<row r='" + QByteArray::number(row) + "'><c r='XFD" + QByteArray::number(row) + "'><v>" + QByteArray::number(row) + "</v></c></row>";
        const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith(farColumn)));
        // The small file spans 1024 * 16384 places, some 16.8 million, of which 1024 are filled.
        QVERIFY(QFileInfo(path).size() < 16 * 1024);
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), 1024);
        QCOMPARE(rows.cells().size(), 1024);
        // Cells count rows and columns from 0: XFD1024 is row 1023, column 16383.
        QCOMPARE(rows.cells().last(), (XlsxReader::Rows::Cell{1023, XlsxReader::MaxColumns - 1, 1024.0}));
        // Asking for the row spreads its one cell over the full width, with empty values in front.
        // It is kept in a variable so that this happens once.
        const XlsxReader::Row last = rows.last();
        QCOMPARE(last.size(), XlsxReader::MaxColumns);
        QCOMPARE(last.last(), QVariant(1024.0));
        QCOMPARE(last.first(), QVariant());
    }

    // Exports of real programs are repetitive: thousands of like rows pack to a few kilobytes,
    // more than a hundred times smaller, and still read.
    void readsRepetitiveExports()
    {
        const QString path = m_dir.filePath(QStringLiteral("repetitive.xlsx"));
        // Neither rows nor cells carry a reference, so all 25000 copies are equal and pack very
        // tightly; their places follow from counting.
        const QByteArray sheet = sheetWith(QByteArray("<row><c t='s'><v>0</v></c><c><v>1</v></c></row>").repeated(25000));
        QVERIFY(writeWorkbook(path, sheet));
        // Makes sure that the sheet alone is over a hundred times larger than the whole file, or
        // the test would not show that such a ratio is accepted.
        QVERIFY(QFileInfo(path).size() * 100 < sheet.size());
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), 25000);
        QCOMPARE(rows.last(), (XlsxReader::Row{QStringLiteral(" Cod "), 1.0}));
    }

    // A workbook that is damaged or incomplete is refused, saying which part and how, never
    // read as an empty sheet. Each case replaces one part (or removes it, an empty name), or
    // damages the written archive.
    void refusesBrokenWorkbooks_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("says");
        const QByteArray sheet = "xl/worksheets/sheet1.xml";
        // A sound sheet whose one cell needs shared text 0; the cases below cut it short or damage
        // the archive around it.
        const QByteArray cell = sheetWith("<row r='1'><c r='A1' t='s'><v>0</v></c></row>");
        // QByteArray() is null and removes the part, whereas QByteArray("") further down is empty
        // but not null and stores a part of no bytes.
        QTest::newRow("workbook part missing") << QByteArray("xl/workbook.xml") << QByteArray() << "" << "lipseste partea xl/workbook.xml";
        QTest::newRow("workbook part no workbook") << QByteArray("xl/workbook.xml") << QByteArray("<html/>") << ""
                                                   << "partea xl/workbook.xml nu este un registru de calcul";
        QTest::newRow("relationships not well-formed") << QByteArray("xl/_rels/workbook.xml.rels")
                                                       << QByteArray(kRels).replace("</Relationships>", "") << ""
                                                       << "partea xl/_rels/workbook.xml.rels se termina inainte de vreme";
        // The name in the message must come from the relationship, which now leads to a file the
        // archive does not hold.
        QTest::newRow("sheet reference pointing nowhere")
            << QByteArray("xl/_rels/workbook.xml.rels") << QByteArray(kRels).replace("sheet1.xml", "sheet9.xml") << ""
            << "lipseste partea xl/worksheets/sheet9.xml";
        QTest::newRow("sheet part missing") << sheet << QByteArray() << "" << "lipseste partea xl/worksheets/sheet1.xml";
        QTest::newRow("sheet part empty") << sheet << QByteArray("") << "" << "partea xl/worksheets/sheet1.xml se termina inainte de vreme";
        // The last 30 bytes are exactly the closing tags of row, sheetData and worksheet (6 + 12 +
        // 12). The cell itself is complete, and the sheet must still be refused.
        QTest::newRow("sheet part cut short") << sheet << cell.left(cell.size() - 30) << "" << "se termina inainte de vreme";
        QTest::newRow("sheet part no sheet") << sheet << QByteArray("<?xml version='1.0'?><html><body/></html>") << ""
                                             << "partea xl/worksheets/sheet1.xml nu este o foaie de calcul";
        // Without its <sheetData> a sheet is refused; with one that holds no values it is read as
        // empty, as readsAnEmptySheet() shows.
        QTest::newRow("sheet without its data") << sheet << QByteArray("<worksheet><sheetViews/></worksheet>") << ""
                                                << "nu are datele foii (<sheetData>)";
        QTest::newRow("sheet not well-formed") << sheet << sheetWith("<row r='1'><c r='A1'><v>1</v></row>") << ""
                                               << "partea xl/worksheets/sheet1.xml nu este XML corect (linia 1";
        QTest::newRow("content after the sheet") << sheet << sheetWith("") + "<worksheet/>" << "" << "nu este XML corect";
        // With worksheet, sheetData and row around them the 300 elements reach level 303, past the
        // limit of 256. That must be reported before the missing end tags are.
        QTest::newRow("elements nested without end") << sheet << sheetWith("<row r='1'>" + QByteArray("<x>").repeated(300)) << ""
                                                     << "mai adanc de 256 niveluri";
        // The workbook has the texts 0 and 1, so 2 is the first index beyond the list.
        QTest::newRow("shared text beyond the list") << sheet << sheetWith("<row r='2'><c r='B2' t='s'><v>2</v></c></row>") << ""
                                                     << "celula B2 cere textul comun \"2\", pe care registrul nu il are";
        QTest::newRow("shared text no number") << sheet << sheetWith("<row r='1'><c r='A1' t='s'><v>x</v></c></row>") << ""
                                               << "celula A1 cere textul comun \"x\"";
        // The sheet is the usual one here, and its A1 is the first cell to ask for a shared text,
        // so the message names that cell.
        QTest::newRow("shared texts part missing") << QByteArray("xl/sharedStrings.xml") << QByteArray() << ""
                                                   << "celula A1 cere textul comun \"0\"";
        QTest::newRow("shared texts no list") << QByteArray("xl/sharedStrings.xml") << QByteArray("<sheetData/>") << ""
                                              << "partea xl/sharedStrings.xml nu este o lista de texte";
        QTest::newRow("member fails its checksum") << sheet << cell << "checksum" << "suma de control nu corespunde";
        QTest::newRow("file cut short") << sheet << cell << "cut" << "arhiva lipseste sau este trunchiata";
    }
    void refusesBrokenWorkbooks()
    {
        QFETCH(QByteArray, part);
        QFETCH(QByteArray, content);
        QFETCH(QString, damage);
        QFETCH(QString, says);
        // Starts from the complete workbook for each table row, so that one part at most differs.
        QMap<QByteArray, QByteArray> parts = workbookParts();
        if (content.isNull())
            parts.remove(part);
        else
            parts.insert(part, content);
        const QString path = m_dir.filePath(QStringLiteral("broken.xlsx"));
        QVERIFY(writeArchive(path, parts));
        if (damage == u"checksum") {
            // 16 and 14 are the places of the checksum in the two records. The content stays right
            // and only the stored sum no longer fits it.
            QVERIFY(patchMember(path, part, 0x12345678u, 16, 14));
        } else if (damage == u"cut") {
            QFile file(path);
            // The directory of a ZIP archive stands at its end, so cutting off the second half
            // takes it away.
            QVERIFY(file.resize(file.size() / 2));
        }
        const QString message = refusal(path);
        // If the workbook were read without an error, the message would be empty and fail at the
        // first condition.
        QVERIFY2(message.startsWith(QStringLiteral("Fisierul ")) && message.contains(says), qPrintable(message));
    }

    // A sheet without cells is no damage.
    void readsAnEmptySheet()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.xlsx"));
        // One row has no cells and the other only a styled cell without a value, so nothing counts
        // as filled. The list of shared texts is empty as well.
        QVERIFY(writeWorkbook(path, sheetWith("<row r='1'/><row r='2'><c r='A2' s='1'/></row>"), sharedWith("")));
        QCOMPARE(XlsxReader::readSheet(path), XlsxReader::Rows());
    }

    // A small file never makes the reader ask for more than the format's limits: every damaged
    // or hostile part is a file error.
    void refusesWhatTheFormatForbids_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QString>("says");
        // XFE is column 16385, one past the last.
        QTest::newRow("column beyond XFD") << QByteArray("<row r='1'><c r='XFE1'><v>1</v></c></row>") << "celula XFE1";
        QTest::newRow("column ZZZZZZ") << QByteArray("<row r='1'><c r='ZZZZZZ1'><v>1</v></c></row>") << "celula ZZZZZZ1";
        // Fourteen letters give a column number near 6.7e19, more than 64 bits hold. The six
        // letters above, 321272406, still fit into 32.
        QTest::newRow("column that overflows") << QByteArray("<row r='1'><c r='ZZZZZZZZZZZZZZ1'><v>1</v></c></row>") << "celula Z";
        QTest::newRow("row beyond 1048576") << QByteArray("<row r='1048577'><c r='A1048577'><v>1</v></c></row>") << "randul 1048577";
        QTest::newRow("row A999999999") << QByteArray("<row r='1'><c r='A999999999'><v>1</v></c></row>") << "celula A999999999";
        // 4294967297 is 2^32 + 1: cut to 32 bits it would be row 1 and the cell would pass as A1.
        QTest::newRow("row that overflows") << QByteArray("<row r='1'><c r='A4294967297'><v>1</v></c></row>") << "celula A4294967297";
        QTest::newRow("row attribute beyond 1048576") << QByteArray("<row r='1048577'><c><v>1</v></c></row>") << "randul 1048577";
        QTest::newRow("row attribute zero") << QByteArray("<row r='0'><c><v>1</v></c></row>") << "randul 0";
        // The blank after the B in the expected text makes sure that the reference ends there.
        QTest::newRow("reference without row") << QByteArray("<row r='1'><c r='B'><v>1</v></c></row>") << "celula B ";
        // The first two bytes are the UTF-8 form of a letter outside A to Z. The digit 1 is
        // written as \x31 because a plain 1 would be read as part of the hex escape before it.
        QTest::newRow("reference with other letters") << QByteArray("<row r='1'><c r='\xc3\x84\x31'><v>1</v></c></row>") << "celula \u00c41";
        // The second cell follows XFD1 and would be column 16385. It has no reference of its own,
        // so the message names the row.
        QTest::newRow("cell after the last column") << QByteArray("<row r='1'><c r='XFD1'><v>1</v></c><c><v>2</v></c></row>") << "randul 1";
        // The row without a number would follow row 1048576 and be number 1048577.
        QTest::newRow("row after the last row") << QByteArray("<row r='1048576'/><row><c><v>1</v></c></row>") << "randul 1048577";
        // 16 << 20 is 16777216 blanks, 16 MB that pack to very little. Not the ratio but the long
        // stretch without markup is refused, unlike in readsRepetitiveExports().
        QTest::newRow("compression bomb") << QByteArray("<row r='1'><c r='A1'><v>1</v></c></row>") + QByteArray(16 << 20, ' ')
                                          << "peste 1 MB fara marcaje XML";
        // One character more than a cell may hold, so the limit is met exactly.
        QTest::newRow("text longer than a cell holds")
            << "<row r='1'><c r='A1' t='inlineStr'><is><t>" + QByteArray(XlsxReader::MaxCellCharacters + 1, 'a') + "</t></is></c></row>"
            << "peste 32767 caractere";
    }
    void refusesWhatTheFormatForbids()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(QStringLiteral("forbidden.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith(sheetData)));
        QVERIFY(refusal(path).contains(says));
    }

    // A member that claims more (or fewer) bytes than it holds.
    void refusesMemberThatLiesAboutItsSize_data()
    {
        QTest::addColumn<quint32>("claimed");
        QTest::addColumn<QString>("says");
        // Close to 4 GB but below 0xffffffff, which in a ZIP record would mean that the size
        // stands in a 64-bit field elsewhere.
        QTest::newRow("4 GB") << quint32(0xfffffff0u) << "peste 256 MB";
        // A difference of one byte either way has to be noticed, so the size is compared exactly.
        QTest::newRow("one byte more") << quint32(sheetWith("").size() + 1) << "marimea declarata";
        QTest::newRow("one byte less") << quint32(sheetWith("").size() - 1) << "marimea declarata";
    }
    void refusesMemberThatLiesAboutItsSize()
    {
        QFETCH(quint32, claimed);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(QStringLiteral("liar.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith("")));
        // The workbook reads well before the change, which shows that the refusal below comes from
        // the claimed size.
        QCOMPARE(XlsxReader::readSheet(path), XlsxReader::Rows());
        QVERIFY(claimSize(path, "xl/worksheets/sheet1.xml", claimed));
        QVERIFY(refusal(path).contains(says));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        // The file is in order here and only the sheet is not in it; that must be an error and not
        // the first sheet.
        QTest::newRow("unknown sheet") << QStringLiteral("book.xlsx") << QStringLiteral("Lipsa");
        QTest::newRow("missing file") << QStringLiteral("none.xlsx") << QString();
        QTest::newRow("not a workbook") << QStringLiteral("text.xlsx") << QString();
    }
    void errors()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        // Written anew for each table row, though only the last one opens it; close() puts the
        // bytes on disk before the reading.
        QFile text(m_dir.filePath(QStringLiteral("text.xlsx")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a zip");
        text.close();
        QVERIFY_THROWS_EXCEPTION(FileError, XlsxReader::readSheet(m_dir.filePath(file), sheet));
    }
};

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
