#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace tarvix;

namespace {

// A workbook as other programs write it: two sheets, shared strings with rich-text runs and a
// phonetic run, an inline string, a boolean, a gap between cells and a row left out.
const char* kWorkbook =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"
    " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
    "<sheets><sheet name='Intrari' sheetId='1' r:id='rId2'/><sheet name='Coduri' sheetId='2' r:id='rId1'/></sheets>"
    "</workbook>";

const char* kRels =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
    "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='/xl/worksheets/sheet2.xml'/>"
    "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='worksheets/sheet1.xml'/>"
    "</Relationships>";

const char* kShared =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main' count='2' uniqueCount='2'>"
    "<si><t xml:space='preserve'> Cod </t></si>"
    "<si><r><t>Ţesă</t></r><r><rPr><b/></rPr><t>tură</t></r><rPh sb='0' eb='1'><t>x</t></rPh></si>"
    "</sst>";

const char* kSheet1 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='C1' t='s'><v>1</v></c></row>"
    "<row r='3'><c r='A3'><v>12.5</v></c><c r='B3' t='inlineStr'><is><t>O&apos;Hara</t></is></c><c r='C3' t='b'><v>1</v></c><c r='D3' s='1'/></row>"
    "</sheetData></worksheet>";

const char* kSheet2 =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
    "<row r='1'><c r='B1'><v>45292</v></c></row>"
    "</sheetData></worksheet>";

bool addMember(zip_t* archive, const char* name, const char* text)
{
    zip_source_t* source = zip_source_buffer(archive, text, strlen(text), 0);
    return source && zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
}

bool writeWorkbook(const QString& path)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    const bool ok = addMember(archive, "xl/workbook.xml", kWorkbook) && addMember(archive, "xl/_rels/workbook.xml.rels", kRels)
                    && addMember(archive, "xl/sharedStrings.xml", kShared)
                    && addMember(archive, "xl/worksheets/sheet1.xml", kSheet1)
                    && addMember(archive, "xl/worksheets/sheet2.xml", kSheet2);
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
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
