#include "ReaderFixtures.h"

#include "support/ArticleFixture.h"
#include "support/ChildProcess.h"
#include "support/EntryFixture.h"

#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverEntry.h"
#include "takeover/logic/TakeOverModelCheck.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::EntryFixture;

namespace {

// The invoice lines of another system: article code, name, customs code, quantity, net weight.
// The model cuts names to 10 characters and names no unit column.
ImportModel invoiceModel()
{
    ImportModelColumn name = test::modelColumn(2, QStringLiteral("Denumire"));
    name.Marime_Maxima = 10;
    ImportModel m = test::delimitedModel(
        QStringLiteral(";"), QStringLiteral("RO"), false,
        {test::modelColumn(1, QStringLiteral("Cod_MA_PF")), name, test::modelColumn(3, QStringLiteral("Cod_Vamal")),
         test::modelColumn(4, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
         test::modelColumn(5, QStringLiteral("Net"), QStringLiteral("NUMBER"))});
    m.SchemaIni_Name = QStringLiteral("Format=Delimited(;)\r\nCol1=Cod Text\r\nCol2=Den Text\r\nCol3=Vamal Text\r\n"
                                      "Col4=Cant Double\r\nCol5=Net Double");
    return m;
}

// The header as the take-over window holds it: entry T-1 of 15.03.2008, warehouse M1, kind MA.
EntryTakeOverHeader header()
{
    EntryTakeOverHeader h;
    h.DocumentNumar = QStringLiteral("T-1");
    h.DocumentData = QStringLiteral("15.03.2008");
    h.CodMagazie = QStringLiteral("M1");
    h.CodIntrare = QStringLiteral("MA");
    h.Provenienta = QStringLiteral("IM");
    h.CodFurnizor = QStringLiteral("F1");
    h.Moneda = QStringLiteral("EUR");
    h.CursSchimb = Decimal::fromString(u"3.6");
    h.Proprietate = true;
    return h;
}

// The window's defaults as it opens: exemption ticked, additional code "000", here KG and the
// conventional preference.
EntryTakeOverDefaults defaults()
{
    EntryTakeOverDefaults d;
    d.UM = QStringLiteral("KG");
    d.Preferinte = QStringLiteral("100");
    d.TaraOrigine = QStringLiteral("DE");
    return d;
}

db::EntryKey takenKey()
{
    return {QStringLiteral("T-1"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
}

struct Run {
    QTemporaryDir dir;
    BufferRecordset buffer;
    QStringList progress;
    TakeOverOutcome outcome;

    Run(const QByteArray& lines, const ImportModel& model = invoiceModel())
    {
        const QString path = dir.filePath(QStringLiteral("Facturi.csv"));
        test::writeBytes(path, lines);
        buffer = readSource(model, path, QString(), ReaderSettings());
    }
    const TakeOverOutcome& into(const db::Database& firm, const EntryTakeOverHeader& h = header(),
                                const ImportModel& model = invoiceModel())
    {
        outcome = takeOverEntry(firm, h, defaults(), model, *buffer, [this](const QString& t) { progress << t; });
        return outcome;
    }
};

// A tariff row of the period 2007 to 2010 with duty 5, commission 0, VAT 19, other 0, as a
// tariff load stores it.
void addPalletTariff(const db::Database& common)
{
    common.exec(QStringLiteral("INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, "
                               "Comision, TVA, Accize) VALUES (?, 2007, 2010, '441520', ?, 5, 0, 0, 19, 0)"),
                {QStringLiteral("44152090000"), QStringLiteral("Alti paleti")});
}

// The invoice model with a sixth column, the line's preference.
ImportModel preferenceModel()
{
    ImportModel m = invoiceModel();
    m.columns.append(test::modelColumn(6, QStringLiteral("Preferinte")));
    m.SchemaIni_Name += QStringLiteral("\r\nCol6=Pref Text");
    return m;
}

} // namespace

class TestEntryTakeOver : public QObject {
    Q_OBJECT

private slots:
    // A number typed with blanks around it is the number without them, for the check that the
    // entry is new as for the stored entry. Without a customs code from the file or the
    // defaults, a new article's line has the article's eleven zeros.
    void numberTrimmedAndNewArticleCode_data() { test::addEngineRows(); }
    void numberTrimmedAndNewArticleCode()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            const ImportModel model = test::delimitedModel(
                QStringLiteral(";"), QStringLiteral("RO"), false,
                {test::modelColumn(1, QStringLiteral("Cod_MA_PF")), test::modelColumn(2, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))});
            Run run("NOU-9;5\n", model);
            EntryTakeOverHeader h = header();
            h.DocumentNumar = QStringLiteral(" T-1 ");
            QVERIFY2(run.into(f.firm, h, model).written, qPrintable(run.outcome.message));
            QCOMPARE(f.headerCount(takenKey()), 1);
            QCOMPARE(f.column(QStringLiteral("Cod_Vamal"), takenKey()), QStringList({"00000000000"}));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Cod_Vamal FROM MA_PF WHERE Cod_MA_PF = 'NOU-9'")).toString(),
                     QStringLiteral("00000000000"));
            h.DocumentNumar = QStringLiteral("T-1 ");
            QVERIFY(!run.into(f.firm, h, model).written);
            QVERIFY2(run.outcome.message.contains(QStringLiteral("T-1 din")), qPrintable(run.outcome.message));
            QCOMPARE(f.headerCount(takenKey()), 1);
        });
    }

    // A known article (MAT-2, net weight 0.5), a new one and the same new code again, the
    // worked example of docs/rules.md ("Single-document take-over").
    void takesOverThreeRows_data() { test::addEngineRows(); }
    void takesOverThreeRows()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            addPalletTariff(f.common);
            test::setArticleNetWeight(f.firm, QStringLiteral("MAT-2"), QStringLiteral("0.5"));
            Run run("MAT-2;Surub;4415209;10;0\nNOU-1;Articol nou cu nume lung;4415;2;1,5\nNOU-1;;;3;\n");
            const TakeOverOutcome& out = run.into(f.firm);
            QVERIFY2(out.written, qPrintable(out.message));
            QCOMPARE(out.message, QStringLiteral("OK :  T-1 din : 15.03.2008"));
            QCOMPARE(out.newArticles, 1);
            QCOMPARE(run.progress.mid(0, 4),
                     QStringList({"Se salveza datele din antet ...... ", "Datele din antet - OK",
                                  "Se salveza datele din continut ...... ", "Se preia ...... MAT-2"}));
            QCOMPARE(run.progress.last(), out.message);

            const db::EntryKey key = takenKey();
            QCOMPARE(f.headerCount(key), 1);
            auto col = [&](const char* field) { return f.column(QString::fromLatin1(field), key); };
            QCOMPARE(col("Document_Pozitia"), QStringList({"1", "2", "3"}));
            QCOMPARE(col("Art_DV"), QStringList({"1", "2", "3"}));
            QCOMPARE(col("Cod_MA_PF"), QStringList({"MAT-2", "NOU-1", "NOU-1"}));
            // The name cut to 10 characters; the repeated code takes the new article's.
            QCOMPARE(col("Denumire"), QStringList({"Surub", "Articol no", "Articol no"}));
            QCOMPARE(col("Cod_Vamal"), QStringList({"44152090000", "44150000000", "44150000000"}));
            QCOMPARE(col("UM"), QStringList({"BUC", "KG", "KG"}));
            // Net 0 of a known article: 0.5 x 10; the new article has no weight: 0 x 3.
            QCOMPARE(col("Net"), QStringList({"5", "1.5", "0"}));
            QCOMPARE(col("Cantitate"), QStringList({"10", "2", "3"}));
            QCOMPARE(col("Cantitate_Supl"), QStringList({"10", "2", "3"}));
            QCOMPARE(col("Cantitate_ramasa"), QStringList({"10", "2", "3"}));
            QCOMPARE(col("Raport"), QStringList({"1", "1", "1"}));
            QCOMPARE(col("Proc_Taxe"), QStringList({"5", "-", "-"}));
            QCOMPARE(col("Proc_Comision"), QStringList({"0", "-", "-"}));
            QCOMPARE(col("Proc_TVA"), QStringList({"19", "-", "-"}));
            QCOMPARE(col("Proc_Altele"), QStringList({"0", "-", "-"}));
            QCOMPARE(col("Tara_Origine"), QStringList({"IT", "DE", "DE"}));
            QCOMPARE(col("Preferinte"), QStringList({"100", "100", "100"}));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("Articol no|Articol no|KG|44150000000|MA"));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Validat FROM Magazie_Antet WHERE Document_Numar = 'T-1'")).toInt(),
                     0);
        });
    }

    // A second take-over under the same key is refused and changes nothing.
    void refusesAnExistingDocument_data() { test::addEngineRows(); }
    void refusesAnExistingDocument()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run run("NOU-1;Nou;4415;2;1\n");
            QVERIFY2(run.into(f.firm).written, qPrintable(run.outcome.message));
            Run again("NOU-2;Alt;4415;4;1\n");
            const TakeOverOutcome& out = again.into(f.firm);
            QVERIFY(!out.written);
            QVERIFY(out.documentExists);
            QCOMPARE(out.message, QStringLiteral("Exista Documentul : T-1 din : 15.03.2008"));
            QCOMPARE(f.column(QStringLiteral("Cod_MA_PF"), takenKey()), QStringList{"NOU-1"});
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-2")), QStringLiteral("-"));
        });
    }

    // A header the database refuses for a reason of its own (a warehouse that does not exist)
    // gives that reason in words, not the text of a document that exists, and writes nothing.
    void unknownWarehouse_data() { test::addEngineRows(); }
    void unknownWarehouse()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run run("NOU-1;Nou;4415;2;1\n");
            EntryTakeOverHeader h = header();
            h.CodMagazie = QStringLiteral("M9");
            const TakeOverOutcome& out = run.into(f.firm, h);
            QVERIFY(!out.written);
            QVERIFY(!out.documentExists);
            QVERIFY2(out.message.startsWith(QStringLiteral("EROARE : ")), qPrintable(out.message));
            QVERIFY2(out.message.size() > QStringLiteral("EROARE : ").size(), qPrintable(out.message));
            // Told in words: the server's own text does not reach the user.
            QVERIFY2(!out.message.contains(QStringLiteral("serverului")) && !out.message.contains(QLatin1Char('\n')),
                     qPrintable(out.message));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Document_Numar = 'T-1'")).toInt(),
                     0);
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
        });
    }

    // A row that cannot be stored undoes the whole run: the header, the article a row before
    // it created and the lines, with the row and the reason named.
    void failingRowLeavesNothing_data() { test::addEngineRows(); }
    void failingRowLeavesNothing()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run run("NOU-1;Nou;4415;2;1\nNOU-2;Alt;4415;0;1\nNOU-3;Trei;4415;1;1\n");
            const TakeOverOutcome& out = run.into(f.firm);
            QVERIFY(!out.written);
            QCOMPARE(out.failedRow, 2);
            QCOMPARE(out.message,
                     QStringLiteral("EROARE : randul 2 (NOU-2) - Cantitatea trebuie sa fie mai mare decat zero"));
            QCOMPARE(f.headerCount(takenKey()), 0);
            QCOMPARE(f.lineCount(takenKey()), 0);
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-2")), QStringLiteral("-"));
        });
    }

    // A workstation that dies after the second row of three leaves nothing written, and the
    // same take-over then goes through.
    void killedRunLeavesNothing_data() { test::addEngineRows(); }
    void killedRunLeavesNothing()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run run("NOU-1;Nou;4415;2;1\nNOU-2;Alt;4415;1;1\nNOU-3;Trei;4415;1;1\n");
            const db::Server& server = f.server.server();
            const db::Credentials who = f.server.credentials();
            const test::ChildOutcome child = test::runInChild(
                [&] {
                    const db::Database firm = server.openFirm(QStringLiteral("Firma_Test"), who);
                    takeOverEntry(firm, header(), defaults(), invoiceModel(), *run.buffer);
                },
                QStringLiteral("takeover-row-2"));
            QVERIFY2(child.killed, qPrintable(child.describe()));
            QCOMPARE(f.headerCount(takenKey()), 0);
            QCOMPARE(f.lineCount(takenKey()), 0);
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
            QVERIFY2(run.into(f.firm).written, qPrintable(run.outcome.message));
            QCOMPARE(f.column(QStringLiteral("Cod_MA_PF"), takenKey()), QStringList({"NOU-1", "NOU-2", "NOU-3"}));
        });
    }

    // A row whose article or rates cannot be had undoes the whole run (the header, the article
    // the row before created, the lines), and the message names the row and the reason. A code
    // the tariff lacks is no failure: its line keeps no rates (takesOverThreeRows).
    void failingLookupLeavesNothing_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("message");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            // The tariff has the code, but no rate under a preference it does not know.
            QTest::newRow(e + " rate") << engine << QByteArray("NOU-1;Nou;4415209;2;1;100\nNOU-2;Alt;4415209;1;1;ZZ\n")
                                       << QStringLiteral("EROARE : randul 2 (NOU-2) - Return_Tarif_Taxe: preferinta "
                                                         "ZZ nu exista in tarif.");
            QTest::newRow(e + " article") << engine << QByteArray("NOU-1;Nou;4415209;2;1;100\n;Fara cod;4415209;1;1;100\n")
                                          << QStringLiteral("EROARE : randul 2 () - Codul articolului lipseste");
        }
    }
    void failingLookupLeavesNothing()
    {
        TARVIX_ENGINE();
        QFETCH(QByteArray, lines);
        QFETCH(QString, message);
        TARVIX_DB({
            EntryFixture f(engine);
            addPalletTariff(f.common);
            Run run(lines, preferenceModel());
            const TakeOverOutcome& out = run.into(f.firm, header(), preferenceModel());
            QVERIFY(!out.written);
            QCOMPARE(out.failedRow, 2);
            QCOMPARE(out.message, message);
            QVERIFY(!run.progress.contains(QStringLiteral("OK :  T-1 din : 15.03.2008")));
            QCOMPARE(f.headerCount(takenKey()), 0);
            QCOMPARE(f.lineCount(takenKey()), 0);
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
        });
    }

    // Another workstation takes the same document over a moment before: its header and line
    // are written, its transaction not yet committed, when this take-over starts. This one is
    // refused as for an existing document and writes nothing; the other's entry stands.
    void refusesDocumentMadeMeanwhile_data() { test::addEngineRows(); }
    void refusesDocumentMadeMeanwhile()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run other("NOU-9;Altul;4415;1;1\n");
            Run run("NOU-1;Nou;4415;2;1\n");
            QTemporaryDir flags;
            const QString held = flags.filePath(QStringLiteral("held"));
            const QString started = flags.filePath(QStringLiteral("started"));
            const db::Server& server = f.server.server();
            const db::Credentials who = f.server.credentials();
            const qint64 child = test::startChild([&] {
                const db::Database firm = server.openFirm(QStringLiteral("Firma_Test"), who);
                const TakeOverOutcome out =
                    takeOverEntry(firm, header(), defaults(), invoiceModel(), *other.buffer, [&](const QString& text) {
                        // Its row is in; it commits a moment after the other has started.
                        if (text == QLatin1String("NOU-9 - OK")) {
                            test::touchFile(held);
                            if (!test::waitForFile(started))
                                std::_Exit(3);
                            QThread::msleep(300);
                        }
                    });
                std::_Exit(out.written ? 0 : 2);
            });
            QVERIFY(test::waitForFile(held));
            const TakeOverOutcome out =
                takeOverEntry(f.firm, header(), defaults(), invoiceModel(), *run.buffer, [&](const QString&) {
                    if (!QFile::exists(started))
                        test::touchFile(started);
                });
            const test::ChildOutcome end = test::waitChild(child);
            QCOMPARE(end.exitCode, 0);
            QVERIFY(!out.written);
            QVERIFY(out.documentExists);
            QCOMPARE(out.message, QStringLiteral("Exista Documentul : T-1 din : 15.03.2008"));
            QCOMPARE(f.column(QStringLiteral("Cod_MA_PF"), takenKey()), QStringList{"NOU-9"});
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
        });
    }

    // What is refused before anything is written: a document date that is not a date, and a
    // model the buffer or the lines table cannot take.
    void refusesBeforeWriting_data() { test::addEngineRows(); }
    void refusesBeforeWriting()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            Run run("NOU-1;Nou;4415;2;1\n");
            auto withColumn = [](int number, const char* field) {
                ImportModel m = invoiceModel();
                m.columns.append(test::modelColumn(number, QString::fromLatin1(field)));
                return m;
            };
            ImportModel withoutCode = invoiceModel();
            withoutCode.columns.removeFirst();
            EntryTakeOverHeader badDate = header();
            badDate.DocumentData = QStringLiteral("31.02.2008");
            EntryTakeOverHeader badTerm = header();
            badTerm.Termen = QStringLiteral("mai");
            const struct {
                EntryTakeOverHeader h;
                ImportModel model;
                QString message;
            } cases[] = {
                {badDate, invoiceModel(), QStringLiteral("Document Data nu este o data: 31.02.2008")},
                {badTerm, invoiceModel(), QStringLiteral("Termen nu este o data: mai")},
                {header(), withoutCode, QStringLiteral("Nu se poate identifica coloana corespunzatoare COD_MA_PF")},
                {header(), withColumn(6, "Colete"),
                 QStringLiteral("Coloana 6 (Colete) nu exista in datele citite: ele au 5 coloane")},
                {header(), withColumn(2, "Culoare"), QStringLiteral("Coloana destinatie inexistenta: Culoare")},
                {header(), withColumn(4, "cantitate_ramasa"),
                 QStringLiteral("Coloana nu poate fi completata din fisier: cantitate_ramasa")},
                {header(), withColumn(4, "Proc_TVA"), QStringLiteral("Coloana nu poate fi completata din fisier: Proc_TVA")},
                {header(), withColumn(1, "Document_Pozitia"),
                 QStringLiteral("Coloana nu poate fi completata din fisier: Document_Pozitia")},
            };
            for (const auto& c : cases) {
                const TakeOverOutcome out = takeOverEntry(f.firm, c.h, defaults(), c.model, *run.buffer);
                QCOMPARE(out.message, c.message);
                QVERIFY(!out.written);
                QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Document_Numar = 'T-1'"))
                             .toInt(),
                         0);
                QCOMPARE(test::storedArticle(f.firm, QStringLiteral("NOU-1")), QStringLiteral("-"));
            }
        });
    }
};

QTEST_GUILESS_MAIN(TestEntryTakeOver)
#include "tst_entrytakeover.moc"
