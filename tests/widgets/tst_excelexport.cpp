#include "core/XlsxReader.h"
#include "database/RecordSet.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridExport.h"
#include "widgets/MessageBox.h"
#include "widgets/ResultSetBinding.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include "core/Decimal.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <zip.h>

#include <bit>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace tarvix;
using tarvix::db::ResultSet;
using tarvix::ui::DesktopService;
using tarvix::ui::MessageBox;

namespace {

// Exports a paged record set whose table was dropped after it was opened.
void exportVanishedTable(test::TestServer& ts)
{
    db::Database db = ts.createCommon();
    db.exec(QStringLiteral("CREATE TABLE XE_Coduri (Cod INTEGER NOT NULL PRIMARY KEY)"));
    for (int cod : {1, 2, 3, 4, 5})
        db.exec(QStringLiteral("INSERT INTO XE_Coduri (Cod) VALUES (?)"), {cod});
    db::RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Cod FROM XE_Coduri");
    o.orderBy = {{QStringLiteral("Cod"), false}};
    o.wholeLoadLimit = 1;
    o.pageSize = 2;
    auto records = db::RecordSet::open(db, o);
    QVERIFY(records->isPaged());
    db.exec(QStringLiteral("DROP TABLE XE_Coduri"));

    QVERIFY(!ui::ExportToExcel(*records));
    QCOMPARE(MessageBox::log().size(), 1);
    const MessageBox::Shown shown = MessageBox::log().first();
    QCOMPARE(shown.title, QStringLiteral("EROARE"));
    QCOMPARE(shown.icon, MessageBox::Icon::Error);
    QVERIFY2(shown.text.contains(QStringLiteral("\r\n")), qPrintable(shown.text));
    QVERIFY(!shown.text.section(QStringLiteral("\r\n"), 1).isEmpty());
}


// Exports a set read a few rows a page: the workbook holds every row once, in the set's order.
void exportPagedSet(test::TestServer& ts)
{
    db::Database db = ts.createCommon();
    db.exec(QStringLiteral("CREATE TABLE XE_Pagini (Cod INTEGER NOT NULL PRIMARY KEY, Nume VARCHAR(20))"));
    const QStringList names = {QStringLiteral("ţară"), QStringLiteral("Apă"), {}, QStringLiteral("ştiinţă"),
                               QStringLiteral("Zmeu"), QStringLiteral("acasă"), QStringLiteral("Ţ")};
    for (int i = 0; i < names.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO XE_Pagini (Cod, Nume) VALUES (?, ?)"),
                {i + 1, names.at(i).isNull() ? QVariant() : QVariant(names.at(i))});
    db::RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Cod, Nume FROM XE_Pagini");
    o.orderBy = {{QStringLiteral("Nume"), true}};
    o.wholeLoadLimit = 1;
    o.pageSize = 2;
    auto records = db::RecordSet::open(db, o);
    QVERIFY(records->isPaged());
    const ResultSet expected = records->rows();
    QCOMPARE(expected.rowCount(), int(names.size()));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pagini.xlsx"));
    const ui::WorkbookRows rows{records->fieldNames(), [&](const auto& visit) { records->forEachRow(visit); }, {}};
    QCOMPARE(ui::writeWorkbook(rows, path), QString());
    XlsxReader::Rows wanted{{records->fieldNames().at(0), records->fieldNames().at(1)}};
    for (int r = 0; r < expected.rowCount(); ++r) {
        QList<QVariant> row{expected.value(r, 0).toDouble()};
        if (!expected.value(r, 1).isNull())
            row << expected.value(r, 1).toString();
        wanted << row;
    }
    QCOMPARE(XlsxReader::readSheet(path), wanted);
}

// The XML of the first worksheet of a workbook, as the file holds it.
QByteArray sheetXml(const QString& path)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QByteArray xml;
    if (zip_file_t* sheet = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0)) {
        char piece[4096];
        for (zip_int64_t read; (read = zip_fread(sheet, piece, sizeof piece)) > 0;)
            xml.append(piece, read);
        zip_fclose(sheet);
    }
    zip_discard(archive);
    return xml;
}

// A cell of the sheet XML as its type ("n" for a number, else its t attribute) and its value's
// text ("<v>…</v>"); empty when the sheet has no such cell.
QString cellAsStored(const QByteArray& xml, const QString& reference)
{
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v></c>").arg(reference));
    const QRegularExpressionMatch m = cell.match(QString::fromUtf8(xml));
    if (!m.hasMatch())
        return {};
    const QRegularExpressionMatch type = QRegularExpression(QStringLiteral("t=\"([^\"]*)\"")).match(m.captured(1));
    return (type.hasMatch() ? type.captured(1) : QStringLiteral("n")) + QLatin1Char(' ') + m.captured(2);
}


// A part of a workbook as the file holds it ("xl/styles.xml", …).
QByteArray workbookPart(const QString& path, const char* part)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QByteArray xml;
    if (zip_file_t* file = zip_fopen(archive, part, 0)) {
        char piece[4096];
        for (zip_int64_t read; (read = zip_fread(file, piece, sizeof piece)) > 0;)
            xml.append(piece, read);
        zip_fclose(file);
    }
    zip_discard(archive);
    return xml;
}

// A cell read from the workbook's own XML, not through the program's reader: its type ("n" for
// a number, else its t attribute), its value's text, and the number format its style gives
// ("General" without one).
QString cellRead(const QString& path, const QString& reference)
{
    const QString sheet = QString::fromUtf8(workbookPart(path, "xl/worksheets/sheet1.xml"));
    const QRegularExpressionMatch cell =
        QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(reference)).match(sheet);
    if (!cell.hasMatch())
        return QStringLiteral("(none)");
    const QString attributes = cell.captured(1);
    const QRegularExpressionMatch type = QRegularExpression(QStringLiteral("t=\"([^\"]*)\"")).match(attributes);
    const QRegularExpressionMatch style = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(attributes);
    const QRegularExpressionMatch value = QRegularExpression(QStringLiteral("<(?:v|t)[^>]*>([^<]*)</(?:v|t)>")).match(cell.captured(2));
    QString format = QStringLiteral("General");
    if (style.hasMatch()) {
        const QString styles = QString::fromUtf8(workbookPart(path, "xl/styles.xml"));
        const QString cellXfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                                   QRegularExpression::DotMatchesEverythingOption)
                                    .match(styles)
                                    .captured(1);
        QStringList xfs;
        for (auto it = QRegularExpression(QStringLiteral("<xf [^>]*>")).globalMatch(cellXfs); it.hasNext();)
            xfs << it.next().captured(0);
        const QString numFmtId = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\""))
                                     .match(xfs.value(style.captured(1).toInt()))
                                     .captured(1);
        const QRegularExpressionMatch custom =
            QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(numFmtId)).match(styles);
        format = custom.hasMatch() ? custom.captured(1) : (numFmtId == QLatin1String("0") ? format : QStringLiteral("builtin ") + numFmtId);
    }
    return (type.hasMatch() ? type.captured(1) : QStringLiteral("n")) + QLatin1Char(' ') + value.captured(1)
        + QStringLiteral(" [") + format + QLatin1Char(']');
}

// The rows of a text column of date-looking texts, a date column and an amount column of four
// decimals, as each way of reading them hands them to the workbook writer: a record set, a
// query's in-memory result, a prepared statement's, and a grid showing such a result.
enum class TypedWay { RecordSet, Result, Prepared, ResultGrid };

// Those rows go to the workbook typed by their columns, whatever the way.
void exportTypedColumns(test::TestServer& ts, const QString& path, TypedWay way)
{
    db::Database db = ts.createCommon();
    db.exec(QStringLiteral("CREATE TABLE XE_Sume (Cod INTEGER NOT NULL PRIMARY KEY, Data_Text VARCHAR(20), "
                           "Data_Doc DATE, Suma NUMERIC(19,4))"));
    db.exec(QStringLiteral("INSERT INTO XE_Sume (Cod, Data_Text, Data_Doc, Suma) VALUES (1, ?, ?, ?)"),
            {QStringLiteral("2024-02-29"), QDate(2024, 2, 29), QVariant::fromValue(*Decimal::fromString(u"5563.3310"))});
    db.exec(QStringLiteral("INSERT INTO XE_Sume (Cod, Data_Text, Data_Doc, Suma) VALUES (2, ?, ?, ?)"),
            {QStringLiteral("0201100000"), QDate(1999, 12, 31), QVariant::fromValue(*Decimal::fromString(u"-0.5"))});
    const QString sql = QStringLiteral("SELECT Cod, Data_Text, Data_Doc, Suma FROM XE_Sume ORDER BY Cod");
    switch (way) {
    case TypedWay::RecordSet: {
        db::RecordSetOptions o;
        o.sql = sql;
        auto records = db::RecordSet::open(db, o);
        const ui::WorkbookRows rows{records->fieldNames(), [&](const auto& visit) { records->forEachRow(visit); },
                                    records->columns()};
        QCOMPARE(ui::writeWorkbook(rows, path), QString());
        break;
    }
    case TypedWay::Result:
        QCOMPARE(ui::writeWorkbook(db.query(sql), path), QString());
        break;
    case TypedWay::Prepared:
        QCOMPARE(ui::writeWorkbook(db.prepare(sql).query(), path), QString());
        break;
    case TypedWay::ResultGrid: {
        ui::DataGrid grid;
        ui::BindGridToResultSet(grid, db.query(sql));
        QCOMPARE(ui::writeWorkbook(ui::GridExport::toResultSet(grid), path), QString());
        break;
    }
    }
    QCOMPARE(cellRead(path, QStringLiteral("B2")), QStringLiteral("inlineStr 2024-02-29 [General]"));
    QCOMPARE(cellRead(path, QStringLiteral("B3")), QStringLiteral("inlineStr 0201100000 [General]"));
    QCOMPARE(cellRead(path, QStringLiteral("C2")), QStringLiteral("n 45351 [dd.mm.yyyy]"));
    QCOMPARE(cellRead(path, QStringLiteral("D2")), QStringLiteral("n 5563.331 [0.0000]"));
    QCOMPARE(cellRead(path, QStringLiteral("D3")), QStringLiteral("n -0.5 [0.0000]"));
}

} // namespace

class TestExcelExport : public QObject {
    Q_OBJECT

    QList<QUrl> m_opened;
    std::optional<test::TempInstallation> m_installation;

private slots:
    void init()
    {
        m_installation.emplace();
        m_opened.clear();
        DesktopService::installHandler([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
        MessageBox::installScript();
        MessageBox::clearLog();
    }
    void cleanup()
    {
        DesktopService::removeHandler();
        MessageBox::removeScript();
        m_installation.reset();
    }

    void writesHeaderAndRowsAndOpensWorkbook()
    {
        ResultSet records(QStringList{QStringLiteral("Nr_Document"), QStringLiteral("Valoare")});
        records.appendRow({QStringLiteral("D-1"), 12.5});
        records.appendRow({QStringLiteral("Ţ'2"), QVariant()});
        records.appendRow({QStringLiteral("3"), 7});
        // Amounts held as decimals (record sets, grids) are numbers in the workbook too.
        records.appendRow({QStringLiteral("4"), QVariant::fromValue(*Decimal::fromString(QStringLiteral("1234.56")))});
        const ResultSet before = records;

        QVERIFY(ui::ExportToExcel(records));

        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(m_opened.size(), 1);
        const QString path = m_opened.first().toLocalFile();
        QVERIFY(path.endsWith(QStringLiteral(".xlsx")));
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows, (XlsxReader::Rows{{QStringLiteral("Nr_Document"), QStringLiteral("Valoare")},
                                         {QStringLiteral("D-1"), 12.5},
                                         {QStringLiteral("Ţ'2")},
                                         {QStringLiteral("3"), 7.0},
                                         {QStringLiteral("4"), 1234.56}}));
        QCOMPARE(records.row(1), before.row(1));
        QFile::remove(path);
    }

    void datesBecomeExcelDates()
    {
        // A date column as PostgreSQL (QDate) and as SQLite (ISO text) return it.
        ResultSet records(QStringList{QStringLiteral("Data_Doc"), QStringLiteral("Data_Text")});
        records.appendRow({QDate(2024, 1, 1), QStringLiteral("2024-01-02")});

        QVERIFY(ui::ExportToExcel(records));

        const QString path = m_opened.value(0).toLocalFile();
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.value(1), (XlsxReader::Row{45292.0, 45293.0}));
        QFile::remove(path);
    }

    void valueExcelCannotTakeShowsErrorAndOpensNothing()
    {
        ResultSet records(QStringList{QStringLiteral("Observatii")});
        records.appendRow({QString(40000, QLatin1Char('x'))});

        QVERIFY(!ui::ExportToExcel(records));

        QVERIFY(m_opened.isEmpty());
        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown shown = MessageBox::log().first();
        QCOMPARE(shown.title, QStringLiteral("EROARE"));
        QCOMPARE(shown.icon, MessageBox::Icon::Error);
        QVERIFY(shown.text.contains(QStringLiteral("\r\n")));
        QVERIFY(shown.text.section(QStringLiteral("\r\n"), 0, 0).toInt() > 0);
    }

    // NaN and infinities have no cell form: they are written empty and the user is told where.
    void nonFiniteNumbersAreWrittenEmptyWithAMessage()
    {
        ResultSet records(QStringList{QStringLiteral("Cod"), QStringLiteral("Valoare")});
        records.appendRow({QStringLiteral("A"), std::numeric_limits<double>::quiet_NaN()});
        records.appendRow({QStringLiteral("B"), 2.5});
        records.appendRow({QStringLiteral("C"), std::numeric_limits<double>::infinity()});
        records.appendRow({QStringLiteral("D"), -std::numeric_limits<float>::infinity()});

        QVERIFY(ui::ExportToExcel(records));

        QCOMPARE(m_opened.size(), 1);
        const QString path = m_opened.first().toLocalFile();
        QCOMPARE(XlsxReader::readSheet(path), (XlsxReader::Rows{{QStringLiteral("Cod"), QStringLiteral("Valoare")},
                                                               {QStringLiteral("A")},
                                                               {QStringLiteral("B"), 2.5},
                                                               {QStringLiteral("C")},
                                                               {QStringLiteral("D")}}));
        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown shown = MessageBox::log().first();
        QCOMPARE(shown.icon, MessageBox::Icon::Warning);
        QVERIFY2(shown.text.contains(QStringLiteral("B2, B4, B5")), qPrintable(shown.text));
        QFile::remove(path);
    }

    // Text that reads like the format's escape of a character is kept as typed.
    void escapeLikeTextReadsBackAsTyped()
    {
        const QString typed = QStringLiteral("_x0041_ a_x000D_b _X0041_ _x005F_");
        ResultSet records(QStringList{QStringLiteral("Observatii_x0041_")});
        records.appendRow({typed});

        QVERIFY(ui::ExportToExcel(records));

        const QString path = m_opened.value(0).toLocalFile();
        QCOMPARE(XlsxReader::readSheet(path), (XlsxReader::Rows{{QStringLiteral("Observatii_x0041_")}, {typed}}));
        QFile::remove(path);
    }

    // A number cell holds the shortest text that reads back as the same double (the writer's own
    // 16 digits would read 0.30000000000000004 back as 0.3 and the largest double as infinity), an
    // integer or a Decimal all its digits; a flag is a boolean cell. Texts beside them stay texts.
    void numbersAndFlagsAreWrittenExactly_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // type and text of the cell in the sheet XML
        const auto decimal = [](const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); };
        QTest::newRow("0.1 + 0.2") << QVariant(0.1 + 0.2) << "n 0.30000000000000004";
        QTest::newRow("largest double") << QVariant(std::numeric_limits<double>::max()) << "n 1.7976931348623157E+308";
        QTest::newRow("smallest double") << QVariant(std::numeric_limits<double>::denorm_min()) << "n 5E-324";
        QTest::newRow("one third") << QVariant(1.0 / 3.0) << "n 0.3333333333333333";
        QTest::newRow("small negative") << QVariant(-1.5e-7) << "n -1.5E-07";
        QTest::newRow("large round number") << QVariant(1e22) << "n 1E+22";
        QTest::newRow("integer beyond 2^53") << QVariant(qlonglong(9007199254740993)) << "n 9007199254740993";
        QTest::newRow("amount") << decimal("1234.50") << "n 1234.5";
        QTest::newRow("decimal of 22 digits") << decimal("-12345678901234567890.25") << "n -12345678901234567890.25";
        QTest::newRow("flag set") << QVariant(true) << "b 1";
        QTest::newRow("flag clear") << QVariant(false) << "b 0";
    }
    void numbersAndFlagsAreWrittenExactly()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        ResultSet records(QStringList{QStringLiteral("Text"), QStringLiteral("Valoare"), QStringLiteral("Dupa")});
        records.appendRow({QStringLiteral("0.30000000000000004"), value, QStringLiteral("_x0041_")});
        records.appendRow({QStringLiteral("A"), 2.5, QDate(2024, 1, 1)});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("exact.xlsx"));

        QCOMPARE(ui::writeWorkbook(records, path), QString());

        QCOMPARE(cellAsStored(sheetXml(path), QStringLiteral("B2")), stored);
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).value(0), QVariant(QStringLiteral("0.30000000000000004")));
        QCOMPARE(rows.at(1).value(2), QVariant(QStringLiteral("_x0041_")));
        QCOMPARE(rows.at(2), (XlsxReader::Row{QStringLiteral("A"), 2.5, 45292.0}));
        const QVariant read = rows.at(1).value(1);
        if (value.typeId() == QMetaType::Bool) {
            QCOMPARE(read, value);
        } else {
            // The double read back is the very one written (a Decimal's or an integer's nearest).
            QCOMPARE(read.typeId(), QMetaType::Double);
            const double written = value.metaType() == QMetaType::fromType<Decimal>()
                ? value.value<Decimal>().toShortString().toDouble()
                : value.toDouble();
            QCOMPARE(std::bit_cast<quint64>(read.toDouble()), std::bit_cast<quint64>(written));
        }
    }

    // Cells made numbers after the close lie anywhere in a long sheet, across the pieces it is
    // streamed in; each reads back as the very double written, its text neighbours as texts.
    void longSheetOfExactNumbersReadsBack()
    {
        ResultSet records(QStringList{QStringLiteral("Nr"), QStringLiteral("Valoare")});
        QList<double> values;
        for (int i = 0; i < 20000; ++i) {
            values << i * 0.1 + 0.2;
            records.appendRow({QStringLiteral("r%1").arg(i), values.last()});
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lung.xlsx"));

        QCOMPARE(ui::writeWorkbook(records, path), QString());

        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QCOMPARE(rows.size(), values.size() + 1);
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(rows.at(i + 1).value(0), QVariant(QStringLiteral("r%1").arg(i)));
            QCOMPARE(std::bit_cast<quint64>(rows.at(i + 1).value(1).toDouble()), std::bit_cast<quint64>(values.at(i)));
        }
    }

    // A workbook no program opens is still written, in the export folder; the user is told
    // plainly where it is and why it did not open (no bare error number).
    void failureToOpenIsReported()
    {
        QUrl refused;
        DesktopService::installHandler([&refused](const QUrl& url) {
            refused = url;
            return false;
        });
        ResultSet records(QStringList{QStringLiteral("Cod")});
        records.appendRow({QStringLiteral("A")});

        QVERIFY(ui::ExportToExcel(records));
        const QString path = refused.toLocalFile();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("MESAJ"));
        QCOMPARE(MessageBox::log().first().text, DesktopService::notOpenedText(path));
        QVERIFY(MessageBox::log().first().text.startsWith(QStringLiteral("A FOST GENERAT FISIERUL: \r\n")
                                                          + QDir::toNativeSeparators(path)));
        QVERIFY(!MessageBox::log().first().text.contains(QStringLiteral("-1")));
    }

    // Workbooks go to System/Rapoarte/Excel of the data folder, beside the HTML and PDF
    // exports, not to a shared temporary folder; a named export is called after its report and
    // the day, so two reports give two files; the path written is handed back.
    void workbooksGoToTheDataFolder()
    {
        ResultSet records(QStringList{QStringLiteral("Cod")});
        records.appendRow({QStringLiteral("A")});
        const QString folder = QDir(m_installation->path()).filePath(QStringLiteral("System/Rapoarte/Excel"));
        QCOMPARE(QDir::cleanPath(ui::excelExportFolder()), QDir::cleanPath(folder));
        const QString day = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

        QString first;
        QString second;
        QVERIFY(ui::ExportToExcel(records, nullptr, QStringLiteral("Ambalaje"), &first));
        QVERIFY(ui::ExportToExcel(records, nullptr, QStringLiteral("Bunuri_Primite"), &second));
        QCOMPARE(QDir::cleanPath(first), QDir(folder).filePath(QStringLiteral("Ambalaje_") + day + ".xlsx"));
        QCOMPARE(QDir::cleanPath(second), QDir(folder).filePath(QStringLiteral("Bunuri_Primite_") + day + ".xlsx"));
        QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
        // Without a name each export is a new file there.
        QString unnamed;
        QVERIFY(ui::ExportToExcel(records, nullptr, QString(), &unnamed));
        QCOMPARE(QFileInfo(unnamed).absolutePath(), QDir::cleanPath(folder));
        QCOMPARE(m_opened.size(), 3);
        QCOMPARE(m_opened.last().toLocalFile(), unnamed);
    }

    // A large set goes to the workbook row by row as it is read, in its order.
    void pagedSetIsWrittenRowByRow_data() { test::addEngineRows(); }
    void pagedSetIsWrittenRowByRow()
    {
        TARVIX_ENGINE();
        test::TestServer ts(engine);
        TARVIX_DB(exportPagedSet(ts));
    }

    // Each cell's type follows its column's, on both engines, read back from the file's XML.
    // The rows held in memory (a query's result, a prepared statement's, a grid showing one)
    // carry their columns' types too.
    void cellTypesFollowTheColumns_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<TypedWay>("way");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const auto& [name, way] : {std::pair{"record set", TypedWay::RecordSet}, std::pair{"result", TypedWay::Result},
                                            std::pair{"prepared", TypedWay::Prepared},
                                            std::pair{"grid of a result", TypedWay::ResultGrid}})
                QTest::addRow("%s %s", qPrintable(test::TestServer::engineName(engine)), name) << engine << way;
    }
    void cellTypesFollowTheColumns()
    {
        TARVIX_ENGINE();
        QFETCH(TypedWay, way);
        test::TestServer ts(engine);
        QTemporaryDir folder;
        TARVIX_DB(exportTypedColumns(ts, folder.filePath(QStringLiteral("sume.xlsx")), way));
    }

    // An amount of more digits than the writer prints is written exactly and keeps its column's
    // format, as a shorter one beside it does.
    void longAmountsKeepTheirFormat()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sume.xlsx"));
        db::RecordSetColumn amount;
        amount.name = QStringLiteral("Suma");
        amount.kind = db::RecordSetColumnKind::Decimal;
        amount.decimals = 4;
        const QVector<QVariant> values{Decimal::fromString(u"123456789012345.1234")->toVariant(),
                                       Decimal::fromString(u"5563.3310")->toVariant(),
                                       Decimal::fromString(u"-98765432109876.5")->toVariant()};
        const ui::WorkbookRows rows{{QStringLiteral("Suma")}, [&](const auto& visit) {
                                        for (const QVariant& v : values)
                                            if (!visit({v}))
                                                return;
                                    },
                                    {amount}};
        QCOMPARE(ui::writeWorkbook(rows, path), QString());
        QCOMPARE(cellRead(path, QStringLiteral("A2")), QStringLiteral("n 123456789012345.1234 [0.0000]"));
        QCOMPARE(cellRead(path, QStringLiteral("A3")), QStringLiteral("n 5563.331 [0.0000]"));
        QCOMPARE(cellRead(path, QStringLiteral("A4")), QStringLiteral("n -98765432109876.5 [0.0000]"));
    }

    // A read that fails after some rows were written leaves no workbook behind.
    void failedReadLeavesNoWorkbook()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("oprit.xlsx"));
        int given = 0;
        const ui::WorkbookRows rows{{QStringLiteral("Cod")}, [&given](const auto& visit) {
                                        while (visit({++given}))
                                            if (given == 3)
                                                throw std::runtime_error("pagina nu poate fi citita");
                                    },
                                    {}};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ui::writeWorkbook(rows, path));
        QCOMPARE(given, 3);
        QVERIFY(!QFileInfo::exists(path));
    }

    // A record set's rows are read inside the export: a read that fails is shown, not lost.
    void recordSetReadErrorIsShown_data() { test::addEngineRows(); }
    void recordSetReadErrorIsShown()
    {
        TARVIX_ENGINE();
        test::TestServer ts(engine);
        TARVIX_DB(exportVanishedTable(ts));
    }
};

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
