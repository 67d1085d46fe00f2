/*
 * Exercises the database layer on SQLite and PostgreSQL: schema installation and upgrades, text
 * comparison, finding a firm's database, transactions, dates and registered procedures. Most tests
 * come in pairs, where the _data function adds one row per engine and the test body builds its own
 * TestServer for that engine and opens its databases through it. No server or connection is shared
 * between tests, so they can run in any order. Most database work sits inside TARVIX_DB blocks.
 * The two-workstation test also uses a second thread with its own connection, and two promises fix
 * the order of its steps.
 */
#include "support/ReportCatalogueRows.h"
#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaInstaller.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureRegistry.h"
#include "database/Dialect.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it runs first and fills the rows for the slot of the same name, so renaming one of a pair means
// renaming both.
class TestDatabaseServer : public QObject {
    Q_OBJECT

private slots:
    void schemaInstallsToLatest_data() { test::addEngineRows(); }
    void schemaInstallsToLatest()
    {
        // Brings the row's engine into scope as the variable engine, so it has to stand before the
        // TestServer that is built from it.
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The version recorded in the database is compared with the last one the scripts know,
        // which shows that createCommon ran every step. The upgrade after it must return the same
        // number.
        TARVIX_DB({
            Database common = ts.createCommon();
            QCOMPARE(SchemaInstaller::currentVersion(common, SchemaKind::Common),
                     SchemaScripts::latestVersion(SchemaKind::Common));
            // A second run finds nothing to do.
            QCOMPARE(SchemaInstaller::upgrade(common, SchemaKind::Common), SchemaScripts::latestVersion(SchemaKind::Common));
        });
    }

    void schemaUpgradesStepByStep_data() { test::addEngineRows(); }
    void schemaUpgradesStepByStep()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // createCommon is not used here, because the upgrade has to stop at version 1 so that a
        // row can be written under the old schema. The second upgrade has no limit and runs the
        // remaining steps over that row. The closing lookup asks for ro123 although RO123 was
        // stored, so it also needs the comparison without case.
        TARVIX_DB({
            ts.server().createDatabase(QStringLiteral("ComunTarv"), ts.credentials());
            Database common = ts.server().openCommon(ts.credentials());
            QCOMPARE(SchemaInstaller::upgrade(common, SchemaKind::Common, 1), 1);
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                        {QStringLiteral("RO123"), QStringLiteral("Alfa"), QStringLiteral("Alfa_Data")});
            const int latest = SchemaInstaller::upgrade(common, SchemaKind::Common);
            QCOMPARE(latest, SchemaScripts::latestVersion(SchemaKind::Common));
            // Data of the earlier version survives the later steps.
            QCOMPARE(common.scalar(QStringLiteral("SELECT Nume_Firma FROM Firme WHERE Cod_Fiscal = ?"),
                                   {QStringLiteral("ro123")}).toString(), QStringLiteral("Alfa"));
        });
    }

    void textComparesWithoutCase_data() { test::addEngineRows(); }
    void textComparesWithoutCase()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The lookups use another case than the stored text: TES_DATA must find Tes_Data, and ro1
        // must find RO1. In the refused insert the code RO2 is new, so DataBaseName is the value
        // that repeats. The parentheses around the braced QStringList are needed because the
        // preprocessor would otherwise split the macro's arguments at the comma inside the braces.
        TARVIX_DB({
            Database common = ts.createCommon();
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                        {QStringLiteral("RO1"), QStringLiteral("Ţesătoria O'Hara"), QStringLiteral("Tes_Data")});
            QCOMPARE(common.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme WHERE DataBaseName = ?"),
                                   {QStringLiteral("TES_DATA")}).toInt(), 1);
            // A unique text column refuses a value that differs only in case.
            QVERIFY_THROWS_EXCEPTION(DbError,
                common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, DataBaseName) VALUES (?, ?)"),
                            {QStringLiteral("RO2"), QStringLiteral("tes_data")}));
            // Values with quotes travel as parameters, unchanged.
            const ResultSet rs = common.query(QStringLiteral("SELECT Nume_Firma, Cod_Fiscal FROM Firme WHERE Cod_Fiscal = ?"),
                                              {QStringLiteral("ro1")});
            QCOMPARE(rs.rowCount(), 1);
            QCOMPARE(rs.value(0, QStringLiteral("NUME_FIRMA")).toString(), QStringLiteral("Ţesătoria O'Hara"));
            // Field names come back as the schema spells them, on both engines.
            QCOMPARE(rs.fields(), (QStringList{QStringLiteral("Nume_Firma"), QStringLiteral("Cod_Fiscal")}));
        });
    }

    // The program's connections compare every letter without regard to case, yet the file
    // keeps SQLite's own collation in its schema and indexes: the standard sqlite3 shell
    // opens it, finds it whole and finds rows through its indexes.
    void sqliteFileStaysReadableByTheShell()
    {
        // The engine is fixed and there is no _data function, since the question is about a
        // database file that another program opens.
        TestServer ts(Engine::Sqlite);
        // Finding ŞTEFAN through LIKE with ştefan needs case folding beyond A-Z, which SQLite does
        // not do by itself. REINDEX then rebuilds the indexes from the program's own connection,
        // so the shell checks indexes written under that connection's rules.
        TARVIX_DB({
            Database common = ts.createCommon();
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                        {QStringLiteral("RO1"), QStringLiteral("ŞTEFAN"), QStringLiteral("Ștefan_Data")});
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                        {QStringLiteral("RO2"), QStringLiteral("ţesătoria"), QStringLiteral("ștefan_data2")});
            QCOMPARE(common.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme WHERE Nume_Firma LIKE ?"),
                                   {QStringLiteral("ştefan")}).toInt(), 1);
            common.exec(QStringLiteral("REINDEX"));
        });
        QProcess shell;
        // The integrity check prints ok for a sound file. The next query differs from the stored
        // ștefan_data2 only in A-Z letters, so it prints RO2. The last one asks for ștefan_data
        // while Ștefan_Data is stored; the first letters differ outside A-Z, so it prints nothing
        // and the output has two lines.
        shell.start(QStringLiteral("sqlite3"),
                    {ts.server().sqliteFile(QStringLiteral("ComunTarv")),
                     QStringLiteral("PRAGMA integrity_check;"),
                     QStringLiteral("SELECT Cod_Fiscal FROM Firme WHERE DataBaseName = 'ștefan_DATA2';"),
                     QStringLiteral("SELECT Cod_Fiscal FROM Firme WHERE DataBaseName = 'ștefan_data';")});
        // waitForFinished returns false both when the program cannot be started and when 30
        // seconds pass, so a machine without sqlite3 on its path fails here.
        QVERIFY2(shell.waitForFinished(30000), "the sqlite3 shell did not run");
        QCOMPARE(shell.exitCode(), 0);
        // The shell's NOCASE folds A-Z only: the comma-below S of another case is another letter.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("ok"), QStringLiteral("RO2")}));
    }

    void firmConnectionReadsCommonTables_data() { test::addEngineRows(); }
    void firmConnectionReadsCommonTables()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The row is written through the common connection and read through the firm's, with Firme
        // named without any prefix. Opening a firm therefore has to make the common tables
        // reachable by their plain names.
        TARVIX_DB({
            Database common = ts.createCommon();
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                        {QStringLiteral("RO9"), QStringLiteral("Beta"), QStringLiteral("Beta_Data")});
            Database firm = ts.createFirm(QStringLiteral("Beta_Data"));
            QCOMPARE(firm.scalar(QStringLiteral("SELECT Nume_Firma FROM Firme WHERE DataBaseName = ?"),
                                 {QStringLiteral("beta_data")}).toString(), QStringLiteral("Beta"));
            // The firm has its own version table, apart from the common one.
            QCOMPARE(SchemaInstaller::currentVersion(firm, SchemaKind::Firm), SchemaScripts::latestVersion(SchemaKind::Firm));
        });
    }

    // A firm's row of Firme names its file by DataBaseFile: only its last part counts, in the
    // server's folder; a part that is no plain file name is refused, never followed. PostgreSQL
    // finds the schema by the database's name.
    void firmFileFromItsRow_data()
    {
        // onFiles gives the outcome for SQLite only; the test replaces it with own for PostgreSQL,
        // so the same cases serve both engines.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("onFiles"); // own, copy (Rand_Data.sqlite), invalid, missing
        // An empty value falls back to the file named after the database. Otherwise the last part
        // of the path decides, with .sqlite added where it is lacking: ../../Rand_Data becomes
        // Rand_Data.sqlite in the server's folder, which is the copy. When that last part is
        // empty, is two dots, ends in a blank or has 65 letters, the name is invalid. Alt_Fisier
        // is a proper name with no file behind it, so it is missing.
        const struct {
            const char* row;
            QString stored;
            const char* onFiles;
        } cases[] = {
            {"empty", QString(), "own"},
            {"own name", QStringLiteral("/undeva/Rand.sqlite"), "own"},
            {"chosen file, full path", QStringLiteral("/undeva/Rand_Data.sqlite"), "copy"},
            {"chosen file, drive path without extension", QStringLiteral("C:\\Tarvix\\Data\\Rand_Data"), "copy"},
            {"folder outside is not followed", QStringLiteral("../../Rand_Data"), "copy"},
            {"two dots", QStringLiteral("C:\\Data\\.."), "invalid"},
            {"folder only", QStringLiteral("/undeva/"), "invalid"},
            {"NUL", QStringLiteral("Rand") + QChar(0) + QStringLiteral("_Data"), "invalid"},
            {"blank at the end", QStringLiteral("Rand_Data "), "invalid"},
            {"too long", QString(65, QLatin1Char('R')), "invalid"},
            {"file not there", QStringLiteral("Alt_Fisier"), "missing"},
        };
        // The 11 cases run once per engine, 22 rows in all. The engine's name leads the row name,
        // so a failure shows at once which engine it belongs to.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            for (const auto& c : cases)
                QTest::newRow(qPrintable(TestServer::engineName(e) + QLatin1Char(' ') + QLatin1String(c.row)))
                    << e << c.stored << QString::fromLatin1(c.onFiles);
        }
    }
    void firmFileFromItsRow()
    {
        TARVIX_ENGINE();
        QFETCH(QString, stored);
        QFETCH(QString, onFiles);
        TestServer ts(engine);
        const QDir folder(ts.server().location().folder);
        // The firm's database is closed straight after it is created, so that this connection does
        // not have the file open while it is copied.
        TARVIX_DB({
            ts.createCommon();
            ts.createFirm(QStringLiteral("Rand")).close();
            if (engine == Engine::Sqlite) {
                // A second file of the firm, told apart by a table of its own.
                QVERIFY(QFile::copy(ts.server().sqliteFile(QStringLiteral("Rand")), folder.filePath(QStringLiteral("Rand_Data.sqlite"))));
                // The mark is made through openFirm with the stored name Rand_Data, so the setup
                // already depends on that name being followed. If it were ignored, the table would
                // land in Rand.sqlite and the rows expecting own would report copy.
                ts.server().openFirm(QStringLiteral("Rand"), ts.credentials(), QStringLiteral("ComunTarv"), QStringLiteral("Rand_Data"))
                    .exec(QStringLiteral("CREATE TABLE Semn_Copie (x INTEGER)"));
            }
        });
        const QString expected = engine == Engine::Postgres ? QStringLiteral("own") : onFiles;
        // Taken after the setup, so a later difference can only come from the openFirm call under
        // test. SQLite by default creates a missing file when it is opened, and a refused or
        // missing name must not leave such a file behind.
        const QStringList before = folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
        QString opened;
        try {
            const Database firm = ts.server().openFirm(QStringLiteral("Rand"), ts.credentials(), QStringLiteral("ComunTarv"), stored);
            // The prefix main limits the search to the firm's own file and leaves out attached
            // databases. An invalid value means that the marker table was not found. The engine is
            // tested first because PostgreSQL has no sqlite_master.
            const bool copy = engine == Engine::Sqlite
                              && firm.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ?"),
                                             {QStringLiteral("Semn_Copie")}).isValid();
            opened = copy ? QStringLiteral("copy") : QStringLiteral("own");
        } catch (const DbError& e) {
            // Both failures arrive as DbError, so only the wording tells them apart: a message
            // containing this phrase counts as invalid, and any other counts as missing. Changing
            // the phrase in the message makes the invalid rows fail.
            opened = e.message().contains(QLatin1String("nu este valid")) ? QStringLiteral("invalid") : QStringLiteral("missing");
        }
        QCOMPARE(opened, expected);
        if (engine == Engine::Sqlite)
            QCOMPARE(folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files), before);
    }

    // "(local)" is the embedded server; any other folder is named by its absolute path, never
    // resolved against the working folder.
    void serverNameNamesAPlace_data()
    {
        // Parsing a name needs no server, so this table has no engine column.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("local") << "(local)" << true << true;
        QTest::newRow("absolute folder") << "/srv/tarvix" << true << false;
        QTest::newRow("combo entry") << "Cautare in retea" << false << false;
        QTest::newRow("relative folder") << "date/Data" << false << false;
        QTest::newRow("postgres") << "postgresql://db.firma.ro/tarvix" << true << false;
        QTest::newRow("postgres without database") << "postgresql://db.firma.ro" << false << false;
    }
    void serverNameNamesAPlace()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(bool, embedded);
        // The second argument is the same absolute folder for every row, so the results differ by
        // the name alone. The row date/Data shows that a relative name is refused even when such a
        // folder is at hand.
        const ServerLocation loc = ServerLocation::parse(name, QStringLiteral("/data/Tarvix"));
        QCOMPARE(loc.isValid(), valid);
        QCOMPARE(loc.embedded, embedded);
    }

    void openingMissingDatabaseFails_data() { test::addEngineRows(); }
    void openingMissingDatabaseFails()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // Nothing has created the common database on this server. Opening it must raise an error
        // and not quietly create one, as SQLite does by default with a missing file.
        QVERIFY_THROWS_EXCEPTION(DbError, ts.server().openCommon(ts.credentials()));
        // Names that would change a file path or an SQL statement are refused before any use.
        for (const QString& bad : {QStringLiteral("../x"), QStringLiteral("a b"), QStringLiteral("x;DROP"), QString()})
            QVERIFY_THROWS_EXCEPTION(DbError, ts.server().createDatabase(bad, ts.credentials()));
    }

    void transactionGuardRollsBackAndNests_data() { test::addEngineRows(); }
    void transactionGuardRollsBackAndNests()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The inner braces matter, because a guard that goes out of scope without commit undoes
        // its work. Row 1 is written under outer, row 2 is undone with inner, and outer then
        // commits row 1 alone. Row 3 goes with dropped. That leaves one row with REP_ID 1 and a
        // depth of 0. The count only works if Reports starts empty, hence the clearing at the
        // start.
        TARVIX_DB({
            Database common = ts.createCommon();
            test::clearReportCatalogue(common);
            const QString insert = QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME) VALUES (?, ?)");
            {
                TransactionGuard outer(common);
                common.exec(insert, {1, QStringLiteral("unu")});
                {
                    TransactionGuard inner(common);
                    common.exec(insert, {2, QStringLiteral("doi")});
                    // not committed: only the inner step is undone
                }
                outer.commit();
            }
            {
                TransactionGuard dropped(common);
                common.exec(insert, {3, QStringLiteral("trei")});
            }
            const ResultSet rs = common.query(QStringLiteral("SELECT REP_ID FROM Reports ORDER BY REP_ID"));
            QCOMPARE(rs.rowCount(), 1);
            QCOMPARE(rs.value(0, 0).toInt(), 1);
            QCOMPARE(common.transactionDepth(), 0);
        });
    }

    // Two workstations: the other one holds a written, uncommitted change while this one runs
    // a transaction that reads and then writes. This one waits for the other's commit and then
    // builds on it, instead of failing with "database is locked" (or losing the other's change).
    void readThenWriteWaitsForAnotherWorkstation_data() { test::addEngineRows(); }
    void readThenWriteWaitsForAnotherWorkstation()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // Declared outside the block because the transaction and the final check further down
        // still use this connection.
        Database mine;
        TARVIX_DB({
            mine = ts.createCommon();
            test::clearReportCatalogue(mine);
            mine.exec(QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME) VALUES (1, 'r')"));
        });
        // held tells this thread that the other one has its change written but not committed; go
        // tells the other one that this thread is about to start its transaction. Each promise can
        // be set only once, as a second set_value throws.
        std::promise<void> held, go;
        QString otherError;
        std::thread other([&] {
            // Its own connection, made and used on its own thread.
            bool signalled = false;
            // An exception that leaves a thread's function ends the whole program, so a DbError is
            // kept as text here and compared after the join.
            try {
                const Database theirs = ts.server().openCommon(ts.credentials());
                TransactionGuard tx(theirs);
                theirs.exec(QStringLiteral("UPDATE Reports SET REP_ID = REP_ID + 1"));
                // Signalled only after the UPDATE, so the change is already pending when this
                // test's own thread moves on.
                held.set_value();
                signalled = true;
                go.get_future().wait();
                // The pause gives the main thread time to run into the pending change before it is
                // committed. The expected values are the same if the commit happens to come first.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                tx.commit();
            } catch (const DbError& e) {
                otherError = e.message();
                // If the failure came before the signal, the main thread would wait on held
                // forever. If it came later, the flag prevents setting the promise a second time.
                if (!signalled)
                    held.set_value();
            }
        });
        held.get_future().wait();
        QString myError;
        QVariant read;
        try {
            // Must come before the guard. Starting the transaction may itself wait for the other
            // connection, and that one does not commit until go is set, so the reverse order could
            // leave both threads waiting for each other.
            go.set_value();
            TransactionGuard tx(mine);
            // Reading before writing is the hard order for SQLite: a transaction that starts as a
            // reader can be refused when it turns to writing after another connection has changed
            // the file.
            read = mine.scalar(QStringLiteral("SELECT COUNT(*) FROM Reports"));
            mine.exec(QStringLiteral("UPDATE Reports SET REP_ID = REP_ID + 10"));
            tx.commit();
        } catch (const DbError& e) {
            myError = e.message();
        }
        // Joined before any check, because a failing QCOMPARE returns from the test, and
        // destroying a std::thread that has not been joined ends the program. After the join,
        // otherError can be read without racing the other thread.
        other.join();
        QCOMPARE(otherError, QString());
        QCOMPARE(myError, QString());
        QCOMPARE(read.toInt(), 1);
        // The row starts at 1, the other connection makes it 2 and this one makes it 12. A result
        // of 11 would mean that the other's change was lost.
        QCOMPARE(mine.scalar(QStringLiteral("SELECT REP_ID FROM Reports")).toInt(), 12);
    }

    void datesRoundTrip_data() { test::addEngineRows(); }
    void datesRoundTrip()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The dialect wraps the placeholder in SQL text, so the same calls serve both engines.
        // addDays carries two placeholders, bound in order: the date, then the number of days. 30
        // December 2026 plus 3 gives 2 January 2027, which crosses a month and a year. lpad and
        // greatest are built into PostgreSQL but not SQLite, so the SQLite connection has to
        // supply them with the same results, including greatest skipping NULL.
        TARVIX_DB({
            Database common = ts.createCommon();
            const QString year = common.dialect().yearOf(common.dialect().asDate(QStringLiteral("?")));
            QCOMPARE(common.scalar(QStringLiteral("SELECT ") + year, {QDate(2026, 12, 16)}).toInt(), 2026);
            const QString later = common.dialect().addDays(common.dialect().asDate(QStringLiteral("?")), QStringLiteral("?"));
            QCOMPARE(DbValue::toDate(common.scalar(QStringLiteral("SELECT ") + later, {QDate(2026, 12, 30), 3})),
                     QDate(2027, 1, 2));
            QCOMPARE(common.scalar(QStringLiteral("SELECT lpad(?, 5, '0')"), {QStringLiteral("42")}).toString(),
                     QStringLiteral("00042"));
            QCOMPARE(common.scalar(QStringLiteral("SELECT greatest(1, NULL, 3)")).toInt(), 3);
        });
    }

    void procedureWithOutputParameter_data() { test::addEngineRows(); }
    void procedureWithOutputParameter()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The third argument is the output parameter: it goes in as 0 and is read back from params
        // at index 2. A known number yields its message and 4242 yields null. The second call
        // spells the procedure's name in another case and must still find it, while a name that is
        // not registered raises an error.
        TARVIX_DB({
            Database common = ts.createCommon();
            const auto& registry = ProcedureRegistry::instance();
            const ProcedureResult known = registry.call(common, QStringLiteral("return_error"),
                                                        {QStringLiteral("TDBGrid"), 2627, 0});
            QVERIFY(known.params.at(2).toString().startsWith(QStringLiteral("Exista deja")));
            const ProcedureResult unknown = registry.call(common, QStringLiteral("Return_Error"),
                                                          {QStringLiteral("TDBGrid"), 4242, 0});
            QVERIFY(unknown.params.at(2).isNull());
            QVERIFY_THROWS_EXCEPTION(DbError, registry.call(common, QStringLiteral("Nu_Exista")));
        });
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseServer)
#include "tst_server.moc"
