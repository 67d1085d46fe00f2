#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

const char* const kRels =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
    "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='/xl/worksheets/sheet2.xml'/>"
    "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='worksheets/sheet1.xml'/>"
    "</Relationships>";

const char* const kShared =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main' count='2' uniqueCount='2'>"
    "<si><t xml:space='preserve'> Cod </t></si>"
    "<si><r><t>Ţesă</t></r><r><rPr><b/></rPr><t>tură</t></r><rPh sb='0' eb='1'><t>x</t></rPh></si>"
    "</sst>";

const char* const kSheet1 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='C1' t='s'><v>1</v></c></row>"
    "<row r='3'><c r='A3'><v>12.5</v></c><c r='B3' t='inlineStr'><is><t>O&apos;Hara</t></is></c><c r='C3' t='b'><v>1</v></c><c r='D3' s='1'/></row>"
    "</sheetData></worksheet>";

const char* const kSheet2 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='B1'><v>45292</v></c></row>"
    "</sheetData></worksheet>";

bool addMember(zip_t* archive, const char* name, const QByteArray& bytes)
{
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

// A workbook whose first sheet ("Intrari") is `sheet1`; the buffers must live until the call ends.
bool writeWorkbook(const QString& path, const QByteArray& sheet1 = kSheet1, const QByteArray& shared = kShared)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    const QByteArray workbook(kWorkbook), rels(kRels), sheet2(kSheet2);
    const bool ok = addMember(archive, "xl/workbook.xml", workbook) && addMember(archive, "xl/_rels/workbook.xml.rels", rels)
                    && addMember(archive, "xl/sharedStrings.xml", shared)
                    && addMember(archive, "xl/worksheets/sheet1.xml", sheet1)
                    && addMember(archive, "xl/worksheets/sheet2.xml", sheet2);
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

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

void putLittleEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// Makes every directory record and local header of the archive at `path` claim `size`
// uncompressed bytes for the member `name`.
bool claimSize(const QString& path, const QByteArray& name, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    int patched = 0;
    for (const auto& [signature, sizeAt, nameLengthAt, nameAt] :
         {std::tuple{QByteArray("PK\x01\x02", 4), 24, 28, 46}, std::tuple{QByteArray("PK\x03\x04", 4), 22, 26, 30}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            const int nameLength = quint8(bytes[at + nameLengthAt]) | quint8(bytes[at + nameLengthAt + 1]) << 8;
            if (bytes.mid(at + nameAt, nameLength) != name)
                continue;
            putLittleEndian32(bytes, at + sizeAt, size);
            ++patched;
        }
    }
    file.seek(0);
    return patched == 2 && file.write(bytes) == bytes.size();
}

// The file error reading the first sheet of `path` gives; empty when there is none.
QString refusal(const QString& path)
{
    try {
        XlsxReader::readSheet(path);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestXlsxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(writeWorkbook(m_path));
    }

    void listsSheetsInWorkbookOrder()
    {
        QCOMPARE(XlsxReader::sheetNames(m_path), (QStringList{QStringLiteral("Intrari"), QStringLiteral("Coduri")}));
    }

    void readsFirstSheetCells()
    {
        const XlsxReader::Rows rows = XlsxReader::readSheet(m_path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (XlsxReader::Row{QStringLiteral(" Cod "), QVariant(), QStringLiteral("Ţesătură")}));
        QVERIFY(rows.at(1).isEmpty());
        QCOMPARE(rows.at(2), (XlsxReader::Row{12.5, QStringLiteral("O'Hara"), true}));
    }

    void readsNamedSheet()
    {
        const XlsxReader::Rows rows = XlsxReader::readSheet(m_path, QStringLiteral("coduri"));
        QCOMPARE(rows, (XlsxReader::Rows{{QVariant(), 45292.0}}));
    }

    // What the format allows beyond what the first writer wrote: cells and rows without their
    // optional reference, escaped characters, formula results.
    void readsWhatTheFormatAllows_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<XlsxReader::Rows>("expected");
        QTest::addColumn<QStringList>("uncalculated");
        QTest::newRow("cells without reference follow the one before")
            << QByteArray("<row r='2'><c><v>1</v></c><c t='inlineStr'><is><t>x</t></is></c><c r='E2'><v>5</v></c><c><v>6</v></c></row>"
                          "<row><c><v>7</v></c></row>")
            << XlsxReader::Rows{{}, {1.0, QStringLiteral("x"), QVariant(), QVariant(), 5.0, 6.0}, {7.0}} << QStringList();
        QTest::newRow("escaped characters")
            << QByteArray("<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='inlineStr'><is><t>x_x0009_y</t></is></c>"
                          "<c r='C1' t='str'><f>\"_x0041_\"</f><v>_x0041__x00e9_</v></c></row>")
            << XlsxReader::Rows{{QStringLiteral("a\r\nb _x0041_ _x00G1_ _x41_"), QStringLiteral("x\ty"), QStringLiteral("A\u00e9")}}
            << QStringList();
        QTest::newRow("formula results, cached or not")
            << QByteArray("<row r='1'><c r='A1'><f>B1*2</f></c><c r='B1'><v>2</v></c><c r='C1' t='str'><f>T(A1)</f><v></v></c>"
                          "<c r='D1' t='str'><f>\"a\"&amp;\"b\"</f><v>ab</v></c></row>"
                          "<row r='2'><c r='AB2' t='str'><f>UPPER(A1)</f></c></row>")
            << XlsxReader::Rows{{QVariant(), 2.0, QString(), QStringLiteral("ab")}} << QStringList{"A1", "AB2"};
    }
    void readsWhatTheFormatAllows()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(XlsxReader::Rows, expected);
        QFETCH(QStringList, uncalculated);
        const QString path = m_dir.filePath(QStringLiteral("allowed.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith(sheetData),
                              sharedWith("<si><t>a_x000D__x000a_b _x005F_x0041_ _x00G1_ _x41_</t></si>")));
        QStringList found{QStringLiteral("left over")};
        QCOMPARE(XlsxReader::readSheet(path, QString(), &found), expected);
        QCOMPARE(found, uncalculated);
    }

    void readsTheLastCellOfTheGrid()
    {
        const QString path = m_dir.filePath(QStringLiteral("corner.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith("<row r='1048576'><c r='XFD1048576'><v>9</v></c></row>")));
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), 1048576);
        QCOMPARE(rows.last().size(), 16384);
        QCOMPARE(rows.last().last(), QVariant(9.0));
    }

    // A small file never makes the reader ask for more than the format's limits: every damaged
    // or hostile part is a file error.
    void refusesWhatTheFormatForbids_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QString>("says");
        QTest::newRow("column beyond XFD") << QByteArray("<row r='1'><c r='XFE1'><v>1</v></c></row>") << "celula XFE1";
        QTest::newRow("column ZZZZZZ") << QByteArray("<row r='1'><c r='ZZZZZZ1'><v>1</v></c></row>") << "celula ZZZZZZ1";
        QTest::newRow("column that overflows") << QByteArray("<row r='1'><c r='ZZZZZZZZZZZZZZ1'><v>1</v></c></row>") << "celula Z";
        QTest::newRow("row beyond 1048576") << QByteArray("<row r='1048577'><c r='A1048577'><v>1</v></c></row>") << "randul 1048577";
        QTest::newRow("row A999999999") << QByteArray("<row r='1'><c r='A999999999'><v>1</v></c></row>") << "celula A999999999";
        QTest::newRow("row that overflows") << QByteArray("<row r='1'><c r='A4294967297'><v>1</v></c></row>") << "celula A4294967297";
        QTest::newRow("row attribute beyond 1048576") << QByteArray("<row r='1048577'><c><v>1</v></c></row>") << "randul 1048577";
        QTest::newRow("row attribute zero") << QByteArray("<row r='0'><c><v>1</v></c></row>") << "randul 0";
        QTest::newRow("reference without row") << QByteArray("<row r='1'><c r='B'><v>1</v></c></row>") << "celula B ";
        QTest::newRow("reference with other letters") << QByteArray("<row r='1'><c r='\xc3\x84\x31'><v>1</v></c></row>") << "celula \u00c41";
        QTest::newRow("cell after the last column") << QByteArray("<row r='1'><c r='XFD1'><v>1</v></c><c><v>2</v></c></row>") << "randul 1";
        QTest::newRow("row after the last row") << QByteArray("<row r='1048576'/><row><c><v>1</v></c></row>") << "randul 1048577";
        QByteArray wide;
        for (int row = 1; row <= 2048; ++row)
            wide += "<row r='" + QByteArray::number(row) + "'><c r='XFD" + QByteArray::number(row) + "'><v>1</v></c></row>";
        QTest::newRow("too many cells in all") << wide << "celule";
        QTest::newRow("compression bomb") << QByteArray("<row r='1'><c r='A1'><v>1</v></c></row>") + QByteArray(16 << 20, ' ') << "ori marimea";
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
        QTest::newRow("4 GB") << quint32(0xfffffff0u) << "peste 256 MB";
        QTest::newRow("one byte more") << quint32(sheetWith("").size() + 1) << "marimea declarata";
        QTest::newRow("one byte less") << quint32(sheetWith("").size() - 1) << "marimea declarata";
    }
    void refusesMemberThatLiesAboutItsSize()
    {
        QFETCH(quint32, claimed);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(QStringLiteral("liar.xlsx"));
        QVERIFY(writeWorkbook(path, sheetWith("")));
        QCOMPARE(XlsxReader::readSheet(path), XlsxReader::Rows());
        QVERIFY(claimSize(path, "xl/worksheets/sheet1.xml", claimed));
        QVERIFY(refusal(path).contains(says));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("unknown sheet") << QStringLiteral("book.xlsx") << QStringLiteral("Lipsa");
        QTest::newRow("missing file") << QStringLiteral("none.xlsx") << QString();
        QTest::newRow("not a workbook") << QStringLiteral("text.xlsx") << QString();
    }
    void errors()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFile text(m_dir.filePath(QStringLiteral("text.xlsx")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a zip");
        text.close();
        QVERIFY_THROWS_EXCEPTION(FileError, XlsxReader::readSheet(m_dir.filePath(file), sheet));
    }
};

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
