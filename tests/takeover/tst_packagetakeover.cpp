/*
 * Checks the take-over of delivery and entry packages, from a semicolon-separated text file down
 * to the rows stored in the firm's database. A test builds an import model, lets PackageFile write
 * the text and read it back as header rows and position rows, and passes both with a set of
 * options to takeOverDeliveryPackage or takeOverEntryPackage. It then compares the returned
 * counts, keys, failures and log with what the fixture finds in the tables and, for deliveries,
 * with the list file. The database tests run on both SQLite and Postgres and build a fresh fixture
 * for each row, so they don't depend on each other's data. The price rule is tested alone, without
 * a database.
 */
#include "ReaderFixtures.h"

#include "support/ChildProcess.h"
#include "support/ArticleFixture.h"
#include "support/DeliveryFixture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/EngineDialect.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/PackageTakeOver.h"
#include "takeover/logic/TakeOverRules.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::DeliveryFixture;
using tarvix::test::EntryFixture;

namespace {

// The number is the field's place in the text line, counted from 1, and the header flag decides
// which of the two tables the value goes to. The same field may be mapped twice: the delivery
// model reads Document_Numar from field 1 once for the header and once for the position, because
// both row sets need the key to be matched to each other.
ImportModelColumn packageField(int number, const QString& field, bool header, const QString& format = QStringLiteral("TEXT"))
{
    ImportModelColumn c = test::modelColumn(number, field, format, header);
    c.Tabel_Destinatie = header ? QStringLiteral("Iesiri_Antet") : QStringLiteral("Iesiri_Continut");
    return c;
}

// The deliveries of another system, one line per position: number; date; recipient; position;
// article; name; quantity; value; customs code; and any further header fields the test adds
// from the tenth field on.
ImportModel deliveryPackageModel(const QStringList& extraHeader = {}, const QStringList& extraLine = {})
{
    ImportModel m = test::delimitedModel(QStringLiteral(";"), QStringLiteral("EN"), false, {});
    m.Nume_Structura = QStringLiteral("Livrari SAP");
    m.Destinatia = QStringLiteral("LIVRARE");
    m.columns = {packageField(1, QStringLiteral("Document_Numar"), true), packageField(2, QStringLiteral("Document_Data"), true),
                 packageField(3, QStringLiteral("Cod_Destinatar"), true), packageField(1, QStringLiteral("Document_Numar"), false),
                 packageField(2, QStringLiteral("Document_Data"), false), packageField(4, QStringLiteral("Pozitia"), false, QStringLiteral("NUMBER")),
                 packageField(5, QStringLiteral("Cod_MA_PF"), false), packageField(6, QStringLiteral("Denumire"), false),
                 packageField(7, QStringLiteral("Cantitate"), false, QStringLiteral("NUMBER")),
                 packageField(8, QStringLiteral("Valoare_Valuta"), false, QStringLiteral("NUMBER")),
                 packageField(9, QStringLiteral("Cod_Vamal"), false)};
    // Extra fields are numbered from 10 in one run, the header's first and the line's after them.
    // With Cod_Magazie_Sursa given in both lists, the header reads field 10 and the line reads
    // field 11, so a test's text must carry the value twice. With only a line field, that field is
    // number 10.
    int number = 10;
    for (const QString& field : extraHeader)
        m.columns << packageField(number++, field, true);
    for (const QString& field : extraLine)
        m.columns << packageField(number++, field, false);
    return m;
}

// Two deliveries of 3 and 2 positions. PF-1 and PF-2 exist (Tricou, Parfum); NEW-1 is new and
// its second position finds it. The prices: 150 / 3, a missing value, a quantity of 0, a
// missing quantity, 8 / 4.
const QByteArray kTwoDeliveries = "L-1;15.03.2024;B1;1;PF-1;;3;150;\n"
                                 "L-1;15.03.2024;B1;2;NEW-1;Produs nou;2;;\n"
                                 "L-1;15.03.2024;B1;3;PF-2;;0;10;\n"
                                 "L-2;16.03.2024;B2;1;PF-1;;;5;\n"
                                 "L-2;16.03.2024;B2;2;NEW-1;;4;8;\n";

// Holds one package on disk together with the rows read from it. The folder is deleted with the
// object, and the list file lies in the same folder, so the object has to live until the last
// check on that list.
struct PackageFile {
    QTemporaryDir dir;
    db::ResultSet headers, positions;

    // Both reads happen here, so a take-over works on the rows in memory and a test can run it
    // more than once on the same object. The headers and the positions are read separately from
    // the same text, each by the model's columns for it.
    PackageFile(const ImportModel& model, const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("Pachet.txt"));
        test::writeBytes(path, text);
        headers = ReadPackageHeaderRows(model, path, QString(), ReaderSettings());
        positions = ReadPackagePositionRows(model, path, QString(), ReaderSettings());
    }
    // The System subfolder is not created here, so a test that finds lines in this list also shows
    // that the run made the folder.
    QString listFile() const { return dir.filePath(QStringLiteral("System/LIV_Preluate.txt")); }
};

// The frame as the user fills it: warehouse M1, finished products PF, the kind EX3-PA
// (operation EX3, regime 3151), the customs code 8471 as typed, a vehicle with Romanian letters.
DeliveryPackageOptions deliveryPackageOptions(const PackageFile& package, const ImportModel& model)
{
    // These are the values that the checks look for where the file gives none: 8471 becomes the
    // customs code of a new article, and DvData comes back from the header as 2024-03-20.
    // Destinatar is B1 on purpose, while L-2 in the file says B2; the stored B2 shows that the
    // file's recipient wins. A test that needs another value changes the returned copy before the
    // run.
    DeliveryPackageOptions o;
    o.model = model;
    o.CodMagazie = QStringLiteral("M1");
    o.CodIntrare = QStringLiteral("PF");
    o.Destinatar = QStringLiteral("B1");
    o.FelImport = QStringLiteral("EX3-PA");
    o.FelOp = QStringLiteral("EX3");
    o.Regim = QStringLiteral("3151");
    o.DvData = QStringLiteral("20.03.2024");
    o.AutoNr = QString::fromUtf8("BV-ŢĂ");
    o.DefCodVamal = QStringLiteral("8471");
    o.listFile = package.listFile();
    return o;
}

// The month is fixed to March 2024 and the warehouse and entry code to the M1 and PF of
// deliveryPackageOptions. A test that adds a document from another month, or changes those two
// options, can't look it up with this key.
db::DeliveryKey packageDeliveryKey(const char* number, int day)
{
    return {QString::fromLatin1(number), QDate(2024, 3, day), QStringLiteral("M1"), QStringLiteral("PF")};
}

// Looks a header up by its number alone, without date or warehouse, so a test must not store two
// headers with the same number in that table. Table and column names can't be bound as parameters
// and are put into the text; the number is bound.
QString packageHeaderValue(const db::Database& firm, const QString& table, const QString& column, const QString& number)
{
    const QVariant v = firm.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Document_Numar = ?").arg(column, table), {number});
    // A column whose name ends in Data is turned into an ISO date, so that both engines compare
    // against one expected text: 01.03.2024 in the file is expected as 2024-03-01. A Null is left
    // to the general conversion below, since there is no date to format.
    if (column.endsWith(QLatin1String("Data")) && !db::DbValue::isNull(v))
        return db::DbValue::toDate(v).toString(Qt::ISODate);
    return test::shortNumber(v);
}

// Splits at the line feed only, so the carriage return stays at the end of each line and a test
// can check for it. The text "a\r\nb\r\n" splits into three parts, the last one empty; that part
// is dropped and two lines remain. The column heading counts as a line, so a list of two
// deliveries has three lines and a list of none has one.
QList<QByteArray> listFileLines(const QString& path)
{
    QList<QByteArray> lines = test::readBytes(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Keeps the order of the failures, so a comparison checks which documents were refused and also in
// what order they were reported. The texts have the form "L-2 din : 16.03.2024".
QStringList failedDocumentNames(const QVector<PackageFailure>& failures)
{
    QStringList names;
    for (const PackageFailure& f : failures)
        names << f.document;
    return names;
}

// The import documents of another system: number; date; supplier; article; name; quantity;
// value; customs code.
ImportModel entryPackageModel()
{
    // The line has no position field, unlike the delivery file, so the article is field 4 here and
    // not 5, and Document_Pozitia has to come from the run itself. Eight fields are mapped; a test
    // that adds a column starts at field 9.
    ImportModel m = test::delimitedModel(QStringLiteral(";"), QStringLiteral("EN"), false, {});
    m.Nume_Structura = QStringLiteral("Facturi SAP");
    m.columns = {test::modelColumn(1, QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), true),
                 test::modelColumn(2, QStringLiteral("Document_Data"), QStringLiteral("TEXT"), true),
                 test::modelColumn(3, QStringLiteral("Cod_Furnizor"), QStringLiteral("TEXT"), true),
                 test::modelColumn(1, QStringLiteral("Document_Numar")), test::modelColumn(2, QStringLiteral("Document_Data")),
                 test::modelColumn(4, QStringLiteral("Cod_MA_PF")), test::modelColumn(5, QStringLiteral("Denumire")),
                 test::modelColumn(6, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
                 test::modelColumn(7, QStringLiteral("Valoare_Valuta"), QStringLiteral("NUMBER")),
                 test::modelColumn(8, QStringLiteral("Cod_Vamal"))};
    return m;
}

// DvData lies inside the years of the tariff row that addPalletTariffRow stores. DefUM gives a new
// article its unit KG. No customs code is set, and the new articles of the entry tests are then
// expected with 00000000000.
EntryPackageOptions entryPackageOptions(const ImportModel& model)
{
    EntryPackageOptions o;
    o.model = model;
    o.CodMagazie = QStringLiteral("M1");
    o.CodIntrare = QStringLiteral("MA");
    o.DvData = QStringLiteral("20.03.2008");
    o.DefUM = QStringLiteral("KG");
    return o;
}

// A tariff row of 2007 to 2010 for pallets: duty 5, commission 0, VAT 19, other 0, as a tariff
// load stores it.
void addPalletTariffRow(const db::Database& common)
{
    // The row goes to the common database and not to the firm's, so the caller passes f.common. It
    // has to be there before the take-over runs: an entry of 15.03.2008 with code 44152090000
    // falls within 2007 to 2010 and gets Proc_Taxe 5 and Proc_TVA 19, while lines without that
    // code are expected to have no rates.
    common.exec(QStringLiteral("INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, "
                               "Comision, TVA, Accize) VALUES (?, 2007, 2010, '441520', ?, 5, 0, 0, 19, 0)"),
                {QStringLiteral("44152090000"), QStringLiteral("Alti paleti")});
}

} // namespace

// Qt Test calls each slot once for every row that the slot of the same name ending in _data has
// added. TARVIX_ENGINE comes first in the database tests because the fixture inside TARVIX_DB is
// built from the engine of the current row. A new database test needs a data slot with an engine
// column, either through addEngineRows or added by hand next to its own columns.
class TestPackageTakeOver : public QObject {
    Q_OBJECT

private slots:
    // Two deliveries of 3 + 2 positions: two headers, five lines, the log's totals and the list
    // of the deliveries in the code page, a TAB after every field and CR LF.
    void deliveryPackage_data() { test::addEngineRows(); }
    // NEW-1 stands in both deliveries but counts as one new article. The positions are counted
    // over the whole package, so the progress text of 60 % is 3 of 5, reached with the last line
    // of L-1. The last progress text belongs to the headers, since a document is finished only
    // after its lines. Unit, ratio, preference and origin are not in the file, so the values
    // checked for them come from the options, the article or the run.
    void deliveryPackage()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel();
            PackageFile package(model, kTwoDeliveries);
            QStringList progress;
            const DeliveryPackageResult r = takeOverDeliveryPackage(
                f.firm, package.headers, package.positions, deliveryPackageOptions(package, model),
                [&](const QString& text) { progress << text; });
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
            QCOMPARE(r.deliveries, QVector<db::DeliveryKey>({packageDeliveryKey("L-1", 15), packageDeliveryKey("L-2", 16)}));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed, r.newArticles}),
                     QList<int>({2, 0, 5, 0, 1}));
            QVERIFY(r.log.contains(QStringLiteral(" * * * * * ANTET - INREGISTRARI PRELUATE: 2")));
            QVERIFY(r.log.contains(QStringLiteral(" * * * * * CONTINUT - INREGISTRARI PRELUATE: 5")));
            QCOMPARE(progress.last(), QStringLiteral("ANTET . . . . . 100 % "));
            QVERIFY(progress.contains(QStringLiteral("CONTINUT . . . . . 60 % ")));
            QCOMPARE(packageDoneText(r), QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: 2, respinse: 0\n"
                                                        "Pozitii preluate: 5, respinse: 0"));

            auto col = [&](const char* field, int day, const char* number) {
                // Returns one column of one delivery, one text for each line. The checks join the
                // three values of L-1 and the two of L-2, so the fourth value of an expected list
                // is the first line of L-2. Note that the day comes before the number here, the
                // other way round from packageDeliveryKey.
                return f.deliveryColumn(QString::fromLatin1(field), packageDeliveryKey(number, day));
            };
            QCOMPARE(col("Pozitia", 15, "L-1") + col("Pozitia", 16, "L-2"), QStringList({"1", "2", "3", "1", "2"}));
            // Known articles fill a blank name and code; the new one's second position finds it.
            QCOMPARE(col("Denumire", 15, "L-1") + col("Denumire", 16, "L-2"),
                     QStringList({"Tricou", "Produs nou", "Parfum", "Tricou", "Produs nou"}));
            QCOMPARE(col("Cod_Vamal", 15, "L-1") + col("Cod_Vamal", 16, "L-2"),
                     QStringList({"61091000000", "8471", "33030010000", "61091000000", "8471"}));
            // 150 / 3; no value; a quantity of 0; no quantity; 8 / 4.
            QCOMPARE(col("Pret_unitar", 15, "L-1") + col("Pret_unitar", 16, "L-2"), QStringList({"50", "-", "-", "-", "2"}));
            QCOMPARE(col("Cantitate_Supl", 15, "L-1") + col("Cantitate_Supl", 16, "L-2"), QStringList({"3", "2", "0", "0", "4"}));
            QCOMPARE(col("UM_Supl", 15, "L-1") + col("UM_Supl", 16, "L-2"), QStringList({"BUC", "BUC", "BUC", "BUC", "BUC"}));
            QCOMPARE(col("Raport", 16, "L-2"), QStringList({"1", "1"}));
            QCOMPARE(col("Preferinte", 16, "L-2"), QStringList({"100", "100"}));
            QCOMPARE(col("Tara_Origine", 16, "L-2"), QStringList({"IT", "IT"}));
            // Both names from the position, the frame's unit and code as typed, no group.
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-1")), QStringLiteral("Produs nou|Produs nou|BUC|8471|"));
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Iesiri_Antet"), QStringLiteral("Cod_Destinatar"), QStringLiteral("L-2")),
                     QStringLiteral("B2"));
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Iesiri_Antet"), QStringLiteral("Regim"), QStringLiteral("L-2")),
                     QStringLiteral("3151"));

            const QList<QByteArray> lines = listFileLines(package.listFile());
            QCOMPARE(lines.size(), 3);
            for (const QByteArray& line : lines)
                QVERIFY2(line.endsWith("\t\r"), line.constData());
            QVERIFY(lines.at(0).startsWith("Document_Numar\tDocument_Data\tCod_Magazie_Sursa\tCod_Intrare_Sursa\t"));
            QVERIFY2(lines.at(1).startsWith("L-1\t15.03.2024\tM1\tPF\t"), lines.at(1).constData());
            QVERIFY2(lines.at(2).startsWith("L-2\t16.03.2024\tM1\tPF\t"), lines.at(2).constData());
            // Windows-1250: T with cedilla, A with breve.
            QVERIFY(lines.at(2).contains("\tBV-\xde\xc3\t"));
        });
    }

    // The price rule alone: Valoare_Valuta / Cantitate to 6 decimals, half to even.
    void unitPrice_data()
    {
        // The last row tells the rounding rules apart: 0.0000025 lies exactly between 0.000002 and
        // 0.000003, and half to even takes the 2, where rounding half up would give the 3. A
        // quantity of 0 must give no price at all, neither an error nor a price of 0.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::newRow("150 / 3") << "150" << "3" << "50";
        QTest::newRow("no quantity") << "150" << "" << "-";
        QTest::newRow("no value") << "" << "3" << "-";
        QTest::newRow("a quantity of 0") << "10" << "0" << "-";
        QTest::newRow("10 / 3") << "10" << "3" << "3.333333";
        QTest::newRow("half to even") << "0.0000025" << "1" << "0.000002";
    }
    void unitPrice()
    {
        QFETCH(QString, value);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        // The result may hold no price, which the test writes as "-", the same sign that the
        // column checks expect for a missing price. The short text drops the zeros at the end, so
        // 150 / 3 compares as 50 and not as 50.000000.
        const auto p = TakeOverRules::packageUnitPrice(Decimal::fromString(value), Decimal::fromString(quantity));
        QCOMPARE(p ? p->toShortString() : QStringLiteral("-"), price);
    }

    // The header: the file's value, and the frame's when the file leaves it empty ("when
    // empty"), or whatever the file gives ("always").
    void headerDefaults_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("given");    // by the file to L-1 (L-2 leaves it empty)
        QTest::addColumn<QString>("first");    // stored for L-1
        QTest::addColumn<QString>("second");   // stored for L-2
        // In the "when empty" rows the first document keeps the file's value and the second gets
        // the default. A 0 in the file counts as given, so Op_Vamala stays 0 for L-1 and becomes 1
        // for L-2. In the other rows both documents get the same value whatever the file says:
        // Numar_Doc_Transport is CMR-1 in both, although the file gives DT-9 for L-1. Dates are
        // given as the file writes them and expected in ISO form.
        const struct {
            const char *name, *column, *given, *first, *second;
        } rows[] = {
            {"customs operation when empty", "Op_Vamala", "0", "0", "1"},
            {"currency when empty", "Moneda", "USD", "USD", "EUR"},
            {"declaration date when empty", "DV_Data", "01.03.2024", "2024-03-01", "2024-03-20"},
            {"rate when empty", "Curs_Schimb", "4.9", "4.9", "3"},
            {"other regime always 0", "Transf_Alt_Regim", "1", "0", "0"},
            {"transport document always", "Numar_Doc_Transport", "DT-9", "CMR-1", "CMR-1"},
            {"delegate always, an empty box the empty text", "Nume_Delegat", "Ion", "", ""},
        };
        // The engines are looped over by hand because each has to be combined with each case: 7
        // cases on 2 engines give 14 rows. The engine's name goes in front of the row's name to
        // keep the names distinct and to show in a failure which database it was.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            for (const auto& r : rows)
                QTest::addRow("%s %s", engine == db::Engine::Sqlite ? "sqlite" : "postgres", r.name)
                    << engine << QString::fromLatin1(r.column) << QString::fromLatin1(r.given)
                    << QString::fromLatin1(r.first) << QString::fromLatin1(r.second);
        }
    }
    // The column under test is mapped as header field 10. The text for L-1 ends with the given
    // value in that field, while L-2 ends right after the separator and leaves it empty, so one
    // run covers both halves of the rule. DocTransport is set for all cases but only shows in the
    // one that reads Numar_Doc_Transport.
    void headerDefaults()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QString, given);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel({column});
            PackageFile package(model, "L-1;15.03.2024;B1;1;PF-1;;1;1;;" + given.toUtf8() + "\nL-2;16.03.2024;B1;1;PF-1;;1;1;;\n");
            DeliveryPackageOptions options = deliveryPackageOptions(package, model);
            options.DocTransport = QStringLiteral("CMR-1");
            const DeliveryPackageResult r = takeOverDeliveryPackage(f.firm, package.headers, package.positions, options);
            QCOMPARE(r.documentsWritten, 2);
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Iesiri_Antet"), column, QStringLiteral("L-1")), first);
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Iesiri_Antet"), column, QStringLiteral("L-2")), second);
        });
    }

    // A bad line in the second of three documents undoes that document only, with the article
    // its first line made; the third makes the article anew. The list names the two kept.
    void badDocumentKeepsTheOthers_data() { test::addEngineRows(); }
    // The customs code with 12 digits makes the second line of L-2 fail after its first line has
    // already made NEW-2. Both lines then count as failed, the good one too, and NEW-2 goes with
    // them, so the one new article in the count is the one L-3 makes. The number 3 in the reason
    // is the row within the package, not the position 2 of the document. The list has its heading
    // and the two kept deliveries.
    void badDocumentKeepsTheOthers()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel();
            PackageFile package(model, "L-1;15.03.2024;B1;1;PF-1;;1;1;\n"
                                   "L-2;16.03.2024;B1;1;NEW-2;Nou;1;1;\n"
                                   "L-2;16.03.2024;B1;2;PF-2;;1;1;123456789012\n"
                                   "L-3;17.03.2024;B1;1;NEW-2;;2;2;\n");
            const DeliveryPackageResult r =
                takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model));
            QCOMPARE(r.deliveries, QVector<db::DeliveryKey>({packageDeliveryKey("L-1", 15), packageDeliveryKey("L-3", 17)}));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed, r.newArticles}),
                     QList<int>({2, 1, 2, 2, 1}));
            QCOMPARE(failedDocumentNames(r.failedDocuments), QStringList({"L-2 din : 16.03.2024"}));
            QVERIFY2(r.failedDocuments.first().reason.startsWith(QStringLiteral("EROARE : pozitia 3 (PF-2) - ")),
                     qPrintable(r.failedDocuments.first().reason));
            QVERIFY(r.log.contains(QStringLiteral("L-2 din : 16.03.2024 : ") + r.failedDocuments.first().reason
                                   + QStringLiteral(" >>>>>>>>>>>> EROARE <<<<<<<<<<<<")));
            QCOMPARE(f.deliveryHeaders(packageDeliveryKey("L-2", 16)), 0);
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-3", 17)), 1);
            // Made again by L-3, which therefore names it after its own (empty) position.
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-2")), QStringLiteral("PRELUAT|PRELUAT_1|BUC|8471|"));
            QCOMPARE(listFileLines(package.listFile()).size(), 3);
        });
    }

    // A delivery that exists gets nothing added, not even a new position; the same package
    // again changes nothing, makes no article and lists no delivery.
    void secondRunChangesNothing_data() { test::addEngineRows(); }
    // The six failed lines are the five already stored and the new fourth position of L-1, refused
    // because its document exists. NEW-3 must not be left behind by that refused line. The second
    // package has a folder of its own, so its list is a new file and holds nothing but the
    // heading.
    void secondRunChangesNothing()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel();
            PackageFile package(model, kTwoDeliveries);
            QCOMPARE(takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model))
                         .documentsWritten,
                     2);
            PackageFile again(model, kTwoDeliveries + "L-1;15.03.2024;B1;4;NEW-3;Altul;1;1;\n");
            const DeliveryPackageResult r =
                takeOverDeliveryPackage(f.firm, again.headers, again.positions, deliveryPackageOptions(again, model));
            QVERIFY(r.deliveries.isEmpty());
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed, r.newArticles}),
                     QList<int>({0, 2, 0, 6, 0}));
            QCOMPARE(r.failedDocuments.first().reason, QStringLiteral("Exista Documentul : L-1 din : 15.03.2024"));
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-1", 15)), 3);
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-2", 16)), 2);
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-3")), QStringLiteral("-"));
            QCOMPARE(listFileLines(again.listFile()).size(), 1);
        });
    }

    // A header the database refuses for a reason of its own (a warehouse that does not exist)
    // is listed with that reason, not as a document that exists.
    void unknownWarehouse_data() { test::addEngineRows(); }
    // The file's warehouse takes the place of the M1 from the options and is part of the
    // document's key. It therefore has to be mapped for the header and for the line; otherwise the
    // position would carry another key than its header. L-2 names M1 and goes through, which shows
    // that the refusal of L-1 does not stop the package.
    void unknownWarehouse()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model =
                deliveryPackageModel({QStringLiteral("Cod_Magazie_Sursa")}, {QStringLiteral("Cod_Magazie_Sursa")});
            PackageFile package(model, "L-1;15.03.2024;B1;1;PF-1;;1;1;;M9;M9\nL-2;16.03.2024;B1;1;PF-1;;1;1;;M1;M1\n");
            const DeliveryPackageResult r =
                takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model));
            QCOMPARE(r.deliveries, QVector<db::DeliveryKey>({packageDeliveryKey("L-2", 16)}));
            QCOMPARE(failedDocumentNames(r.failedDocuments), QStringList({"L-1 din : 15.03.2024"}));
            QVERIFY2(r.failedDocuments.first().reason.startsWith(QStringLiteral("EROARE : ")),
                     qPrintable(r.failedDocuments.first().reason));
        });
    }

    // What tells a document that exists from another refusal of the database.
    void duplicateKeyToldApart_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("duplicate");
        // All three inserts break a rule of the table, but only the first breaks the key. The row
        // with LIV-1 relies on the fixture already holding that delivery with the date 20.03.2024,
        // warehouse M1 and code MA, which are the values the insert uses. If the fixture's
        // delivery changes, this row has to follow.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* name = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s same key", name) << engine << "M1" << "LIV-1" << true;
            QTest::addRow("%s no such warehouse", name) << engine << "M9" << "LIV-9" << false;
            QTest::addRow("%s no number", name) << engine << "M1" << "" << false;
        }
    }
    void duplicateKeyToldApart()
    {
        TARVIX_ENGINE();
        QFETCH(QString, warehouse);
        QFETCH(QString, number);
        QFETCH(bool, duplicate);
        TARVIX_DB({
            DeliveryFixture f(engine);
            try {
                // An empty number is bound as Null and not as an empty text, so that the insert
                // fails on the missing value. The date and MA are the same in all rows, which
                // leaves the warehouse and the number as the only differences.
                f.firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                           "Cod_Intrare_Sursa) VALUES (?, ?, ?, 'MA')"),
                            {number.isEmpty() ? QVariant() : QVariant(number), QDate(2024, 3, 20), warehouse});
                // Reached only when the database accepts the insert; without this line such a run
                // would pass with nothing checked.
                QFAIL("the insert was taken");
            } catch (const db::DbError& e) {
                // The wider test has to hold for all three refusals, the narrower one below only
                // for the repeated key. The take-over needs that difference to report either
                // "Exista Documentul" or the database's own reason.
                QVERIFY2(f.firm.engineDialect().isIntegrityViolation(e), qPrintable(e.message()));
                QCOMPARE(f.firm.engineDialect().isDuplicateKey(e), duplicate);
            }
        });
    }

    // Two header rows of one key refuse that document whole; a position of no header is listed.
    void keysThatDoNotMatch_data() { test::addEngineRows(); }
    // L-3 comes with recipient B1 and then B2, which gives two different headers for one key, so
    // neither is taken. L-1 repeats the same header fields and still counts as one document. Its
    // second line names warehouse M2 in field 10, so its key matches no header: it is listed as a
    // failed position, with its row 4 in the package, and L-1 is stored with one line. The three
    // failed lines are the two of L-3 and this one.
    void keysThatDoNotMatch()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel({}, {QStringLiteral("Cod_Magazie_Sursa")});
            PackageFile package(model, "L-1;15.03.2024;B1;1;PF-1;;1;1;;\n"
                                   "L-3;17.03.2024;B1;1;PF-1;;1;1;;\n"
                                   "L-3;17.03.2024;B2;2;PF-2;;1;1;;\n"
                                   "L-1;15.03.2024;B1;2;PF-2;;1;1;;M2\n");
            const DeliveryPackageResult r =
                takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model));
            QCOMPARE(r.deliveries, QVector<db::DeliveryKey>({packageDeliveryKey("L-1", 15)}));
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-1", 15)), 1);
            QCOMPARE(f.deliveryHeaders(packageDeliveryKey("L-3", 17)), 0);
            QCOMPARE(r.failedDocuments.size(), 1);
            QVERIFY2(r.failedDocuments.first().reason.contains(QStringLiteral("aceeasi cheie")),
                     qPrintable(r.failedDocuments.first().reason));
            QCOMPARE(r.failedPositions.size(), 1);
            QCOMPARE(r.failedPositions.first().row, 4);
            QCOMPARE(r.linesFailed, 3);
        });
    }

    // Columns the file may not set, or that do not exist, refuse the run before anything is
    // written, naming the column.
    void refusedColumns_data()
    {
        // The entry flag chooses between the two take-overs, the header flag says whether the
        // column is mapped for the header or for the line. Filtru_Consum is tried in both places
        // because header and line go to different tables. The last case differs in kind: the
        // column is not protected, it does not exist, and the refusal has a text of its own.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("refusal");
        const struct {
            const char* name;
            bool entry, header;
            const char *column, *refusal;
        } rows[] = {
            {"a delivery's validation", false, true, "Validat", "Coloana nu poate fi completata din fisier: Validat"},
            {"a delivery's filter", false, true, "Filtru_Consum", "Coloana nu poate fi completata din fisier: Filtru_Consum"},
            {"a line's filter", false, false, "Filtru_Consum", "Coloana nu poate fi completata din fisier: Filtru_Consum"},
            {"an entry's remaining stock", true, false, "Cantitate_ramasa",
             "Coloana nu poate fi completata din fisier: Cantitate_ramasa"},
            {"an entry's duty rate", true, false, "Proc_Taxe", "Coloana nu poate fi completata din fisier: Proc_Taxe"},
            {"no such column", false, false, "Nimic", "Coloana destinatie inexistenta: Nimic"},
        };
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            for (const auto& r : rows)
                QTest::addRow("%s %s", engine == db::Engine::Sqlite ? "sqlite" : "postgres", r.name)
                    << engine << r.entry << r.header << QString::fromLatin1(r.column) << QString::fromLatin1(r.refusal);
        }
    }
    // A refusal concerns the whole run and comes back in r.refusal, not in the list of failed
    // documents. Both branches use the new article NEW-9, so the check at the end covers both: had
    // the run begun to write lines before looking at the columns, the article would be there.
    void refusedColumns()
    {
        TARVIX_ENGINE();
        QFETCH(bool, entry);
        QFETCH(bool, header);
        QFETCH(QString, column);
        QFETCH(QString, refusal);
        TARVIX_DB({
            DeliveryFixture f(engine);
            if (entry) {
                ImportModel model = entryPackageModel();
                // The entry model ends at field 8, so the column under test is field 9, and the
                // text gives it the value 5. A value is present in the file, so it is the column
                // that is refused and not an empty field.
                model.columns << test::modelColumn(9, column, QStringLiteral("NUMBER"), header);
                PackageFile package(model, "E-1;15.03.2008;F1;NEW-9;Nou;1;1;;5\n");
                const EntryPackageResult r =
                    takeOverEntryPackage(f.firm, package.headers, package.positions, entryPackageOptions(model));
                // Upper and lower case are ignored here, so the column's name may come back in
                // another spelling than the model gave it. The delivery branch compares the
                // refusal exactly.
                QVERIFY2(r.refusal.compare(refusal, Qt::CaseInsensitive) == 0, qPrintable(r.refusal));
                QCOMPARE(f.headerCount({QStringLiteral("E-1"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")}), 0);
            } else {
                const ImportModel model = header ? deliveryPackageModel({column}) : deliveryPackageModel({}, {column});
                PackageFile package(model, "L-1;15.03.2024;B1;1;NEW-9;;1;1;;1\n");
                const DeliveryPackageResult r =
                    takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model));
                QCOMPARE(r.refusal, refusal);
                QCOMPARE(f.deliveryHeaders(packageDeliveryKey("L-1", 15)), 0);
                // No document and no line counts as failed, because the run stopped before it
                // looked at any of them.
                QCOMPARE(r.documentsFailed + r.linesFailed, 0);
            }
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-9")), QStringLiteral("-"));
        });
    }

    // Import entries: Document_Pozitia numbered across the package, the unit price and the
    // remaining stock, the rates from the tariff, a single blank for an empty text, rows whose
    // first field is blank skipped, empty numbers as Null.
    void entryPackage_data() { test::addEngineRows(); }
    // The text has six rows, but the third has no document number and is left out without counting
    // as failed, which leaves five lines. Numbering runs on from E-1 (1 to 3) to E-2 (4 and 5)
    // instead of starting again. NEW-1 is made by the second line and found by the fourth, which
    // therefore takes the article's name PRELUAT, while the line that made it keeps its blank.
    // Only the first line names the tariff code, so only that one gets rates.
    void entryPackage()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            addPalletTariffRow(f.common);
            const ImportModel model = entryPackageModel();
            PackageFile package(model, "E-1;15.03.2008;F1;MAT-2;;3;150;44152090000\n"
                                   "E-1;15.03.2008;F1;NEW-1;;2;;\n"
                                   ";15.03.2008;F1;MAT-2;;1;1;\n"
                                   "E-1;15.03.2008;F1;MAT-2;Surub;0;10;\n"
                                   "E-2;16.03.2008;F1;NEW-1;;;5;\n"
                                   "E-2;16.03.2008;F1;MAT-3;;4;8;\n");
            const EntryPackageResult r = takeOverEntryPackage(f.firm, package.headers, package.positions, entryPackageOptions(model));
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
            const db::EntryKey e1{QStringLiteral("E-1"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
            const db::EntryKey e2{QStringLiteral("E-2"), QDate(2008, 3, 16), QStringLiteral("M1"), QStringLiteral("MA")};
            QCOMPARE(r.entries, QVector<db::EntryKey>({e1, e2}));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed, r.newArticles}),
                     QList<int>({2, 0, 5, 0, 1}));
            auto col = [&](const char* field) {
                // Joins the three lines of E-1 and the two of E-2 into one list, so each expected
                // list reads in the order of the package without the row that was left out.
                return f.column(QString::fromLatin1(field), e1) + f.column(QString::fromLatin1(field), e2);
            };
            QCOMPARE(col("Document_Pozitia"), QStringList({"1", "2", "3", "4", "5"}));
            QCOMPARE(col("Art_DV"), QStringList({"1", "2", "3", "4", "5"}));
            QCOMPARE(col("PretUnitar_Valuta"), QStringList({"50", "-", "-", "-", "2"}));
            QCOMPARE(col("Cantitate_Supl"), QStringList({"3", "2", "0", "0", "4"}));
            QCOMPARE(col("Cantitate_ramasa"), QStringList({"3", "2", "0", "0", "4"}));
            // The base quantity is kept on every line, 0 where the file gives no quantity.
            QCOMPARE(col("Cantitate"), QStringList({"3", "2", "0", "0", "4"}));
            // Known articles fill a blank name; the new one keeps the file's single blank.
            QCOMPARE(col("Denumire"), QStringList({"Surub M8", " ", "Surub", "PRELUAT", "Cablu"}));
            // The package gives the tariff code; the rates follow the tariff at the entry's date.
            QCOMPARE(col("Proc_Taxe"), QStringList({"5", "-", "-", "-", "-"}));
            QCOMPARE(col("Proc_TVA"), QStringList({"19", "-", "-", "-", "-"}));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-1")), QStringLiteral("PRELUAT|PRELUAT_1|KG|00000000000|"));
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Magazie_Antet"), QStringLiteral("Provenienta"), QStringLiteral("E-2")),
                     QStringLiteral("IM"));
            QCOMPARE(packageHeaderValue(f.firm, QStringLiteral("Magazie_Antet"), QStringLiteral("DV_Data"), QStringLiteral("E-2")),
                     QStringLiteral("2008-03-20"));
        });
    }

    // A value that does not fit (a date that is none, a negative quantity) refuses its document
    // before anything is written, in Romanian, naming the document, the line and the field; a
    // number with blanks around it is stored without them. A new article's line gets its code.
    void badValuesNamedBeforeWriting_data() { test::addEngineRows(); }
    // Each bad document has one fault: E-2 the date 31.02.2024, which no calendar has, and E-3 a
    // quantity of -1. The date can't be converted, so the failure shows it as the file wrote it. A
    // bad line inside a known document fails that document and does not appear among the failed
    // positions. E-4 is written with a blank after it and found without one. The log must not
    // contain "serverului", which keeps these refusals apart from messages that speak of the
    // server.
    void badValuesNamedBeforeWriting()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            const ImportModel model = entryPackageModel();
            PackageFile package(model, "E-1;15.03.2008;F1;MAT-2;;3;150;\n"
                                       "E-2;31.02.2024;F1;NEW-5;;1;1;\n"
                                       "E-3;16.03.2008;F1;MAT-2;;-1;5;\n"
                                       "E-4 ;17.03.2008;F1;NEW-6;;2;4;\n");
            const EntryPackageResult r = takeOverEntryPackage(f.firm, package.headers, package.positions, entryPackageOptions(model));
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed}), QList<int>({2, 2, 2, 2}));
            QCOMPARE(failedDocumentNames(r.failedDocuments), QStringList({"E-2 din : 31.02.2024", "E-3 din : 16.03.2008"}));
            QCOMPARE(r.failedDocuments.at(0).reason,
                     QStringLiteral("randul de antet 2: Valoarea \"31.02.2024\" nu se potriveste coloanei Document_Data"));
            QCOMPARE(r.failedDocuments.at(1).reason,
                     QStringLiteral("pozitia 3, campul Cantitate: cantitatea \"-1\" nu poate fi negativa"));
            QVERIFY(r.failedPositions.isEmpty());
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-5")), QStringLiteral("-"));
            QCOMPARE(f.headerCount({QStringLiteral("E-3"), QDate(2008, 3, 16), QStringLiteral("M1"), QStringLiteral("MA")}), 0);
            const db::EntryKey e4{QStringLiteral("E-4"), QDate(2008, 3, 17), QStringLiteral("M1"), QStringLiteral("MA")};
            QCOMPARE(f.headerCount(e4), 1);
            QCOMPARE(f.column(QStringLiteral("Cod_Vamal"), e4), QStringList({"00000000000"}));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NEW-6")), QStringLiteral("PRELUAT|PRELUAT_1|KG|00000000000|"));
            for (const QString& line : r.log)
                QVERIFY2(!line.contains(QStringLiteral("serverului")), qPrintable(line));
        });
    }

    // The lines of an entry that is rolled back give their numbers to the next entry.
    void entryNumbersFollowCommittedLines_data() { test::addEngineRows(); }
    // E-1 takes the numbers 1 and 2. E-2 would take 3 and 4, but the 12 digits of its second
    // customs code make it fail and both lines are undone. E-3 must then get 3 and 4, not 5 and 6,
    // so the counter may only move on with the lines that stay stored. Four lines are written and
    // two fail.
    void entryNumbersFollowCommittedLines()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            const ImportModel model = entryPackageModel();
            PackageFile package(model, "E-1;15.03.2008;F1;MAT-1;;1;1;\nE-1;15.03.2008;F1;MAT-2;;1;1;\n"
                                       "E-2;16.03.2008;F1;MAT-1;;1;1;\nE-2;16.03.2008;F1;MAT-2;;1;1;123456789012\n"
                                       "E-3;17.03.2008;F1;MAT-3;;1;1;\nE-3;17.03.2008;F1;MAT-1;;1;1;\n");
            const EntryPackageResult r =
                takeOverEntryPackage(f.firm, package.headers, package.positions, entryPackageOptions(model));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed}),
                     QList<int>({2, 1, 4, 2}));
            const db::EntryKey e3{QStringLiteral("E-3"), QDate(2008, 3, 17), QStringLiteral("M1"), QStringLiteral("MA")};
            QCOMPARE(f.column(QStringLiteral("Document_Pozitia"), e3), QStringList({"3", "4"}));
        });
    }

    // A run killed inside its second document leaves the first whole and nothing of the second;
    // run again, it takes over the second alone.
    void killedMidPackage_data() { test::addEngineRows(); }
    void killedMidPackage()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            const ImportModel model = deliveryPackageModel();
            PackageFile package(model, kTwoDeliveries);
            const db::Server& server = f.server.server();
            const db::Credentials who = f.server.credentials();
            const test::ChildOutcome child = test::runInChild(
                [&] {
                    // The child opens its own connection and does not touch f.firm. The
                    // transaction cut off by the kill then belongs to a connection that ends with
                    // the child, and the parent can go on using its own for the checks and the
                    // second run.
                    const db::Database firm = server.openFirm(QStringLiteral("Firma_Test"), who);
                    takeOverDeliveryPackage(firm, package.headers, package.positions, deliveryPackageOptions(package, model));
                },
                QStringLiteral("package-line-4"));
            QVERIFY2(child.killed, qPrintable(child.describe()));
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-1", 15)), 3);
            QCOMPARE(f.deliveryHeaders(packageDeliveryKey("L-2", 16)), 0);
            QCOMPARE(listFileLines(package.listFile()).size(), 2);
            const DeliveryPackageResult r =
                takeOverDeliveryPackage(f.firm, package.headers, package.positions, deliveryPackageOptions(package, model));
            QCOMPARE(r.deliveries, QVector<db::DeliveryKey>({packageDeliveryKey("L-2", 16)}));
            QCOMPARE(f.deliveryLines(packageDeliveryKey("L-2", 16)), 2);
        });
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPackageTakeOver)
#include "tst_packagetakeover.moc"
