/*
 * Runs whole updates through runUpdate, from a signed package to the databases and the local
 * folders, and checks what changed in each place. A test builds an Installation, creates its
 * firms, writes a signed package into the package folder and calls run, then compares the returned
 * UpdateResult with the tables, logs and files. Firms and package must be in place before the run
 * that should meet them. Several tests run a second time on the same installation, because what
 * the first run recorded decides what the second one skips, repeats or refuses. The signing key
 * pair is shared by the tests, while each test has its own installation.
 */
#include "support/PackageFixture.h"

#include "support/TestServer.h"

#include "administration/logic/FirmCreation.h"
#include "database/EngineDialect.h"
#include "database/ResultSet.h"
#include "updater/logic/UpdateRun.h"
#include "updater/logic/VersionCompare.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace tarvix;
using namespace tarvix::updater;
using namespace tarvix::test;

namespace {

using State = ScriptOutcome::State;

// An installation beside a server: the install folder with its program (version 3.0.0.9), the
// data folder with its report and layout folders, and the package folder.
struct Installation {
    // The server member is built first, then the common database is made on it. The report folder
    // has to exist before a run, since it is the default report folder of run() and the catalogue
    // follows only a path that names a folder.
    explicit Installation(db::Engine engine) : ts(engine)
    {
        TARVIX_DB(common = ts.createCommon());
        putFile(program(), "old program");
        writeVersionMarker(program(), QStringLiteral("3.0.0.9"));
        QDir().mkpath(data(QStringLiteral("System/ReportDefinition")));
        QDir().mkpath(data(QStringLiteral("System/Layout")));
    }
    // Adds a firm through the program's own creation code, so its database and its row in the
    // common database come about together. The fiscal code and the database name are separate
    // arguments, which lets a test choose the creation order freely.
    void createFirm(const QString& code, const QString& name)
    {
        admin::FirmCreationRequest request;
        request.firm.insert(QStringLiteral("Cod_Fiscal"), code);
        request.firm.insert(QStringLiteral("Nume_Firma"), QStringLiteral("Firma ") + code);
        request.databaseName = name;
        TARVIX_DB(admin::FirmCreation::create(ts.server(), ts.credentials(), common, request));
    }
    QString program() const { return QDir(install.path()).filePath(QStringLiteral("TarvixDesk")); }
    QString data(const QString& path) const { return QDir(dataDir.path()).filePath(path); }
    QString package(const QString& path = {}) const { return QDir(packageDir.path()).filePath(path); }
    QString log(const QString& name) const { return QDir(logDir.path()).filePath(name); }
    db::Database firm(const QString& name) const { return ts.server().openFirm(name, ts.credentials()); }

    // Fills a request from this installation's folders and runs it. The defaults give a full run
    // with the server; passing false for server leaves only the local part. reportFolder is
    // optional so that an empty string, which stands for an emptied box, can be told from "not
    // given".
    UpdateResult run(const QByteArray& key, bool server = true, std::optional<QString> reportFolder = {}) const
    {
        UpdateRequest r;
        r.packageDir = package();
        r.publicKey = key;
        // A null server pointer is what asks for a local run.
        r.server = server ? &ts.server() : nullptr;
        r.who = ts.credentials();
        // A login with a password (where the server asks none, it is given all the same).
        if (r.who.password.isEmpty())
            r.who.password = QStringLiteral("ParolaSecreta-73");
        // Kept so that a test can search the written files for the very password this run was
        // given, including the substitute set just above.
        password = r.who.password;
        r.commonName = db::Server::defaultCommonName();
        // value_or replaces only a missing value: an empty or blank string passed by a test goes
        // into the request as it is.
        r.reportFolder = reportFolder.value_or(data(QStringLiteral("System/ReportDefinition")));
        r.installDir = install.path();
        r.dataDir = dataDir.path();
        r.logDir = logDir.path();
        // A fixed time makes the dated names predictable: the saved program's name starts with
        // 2026-12-15_093005.
        r.now = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5));
        return runUpdate(r);
    }

    // The files of the run: the logs, the install and the data folder.
    QStringList writtenFiles() const
    {
        QStringList files;
        for (const QString& dir : {logDir.path(), install.path(), dataDir.path()}) {
            // Hidden files are listed too, so a file whose name starts with a dot cannot escape
            // the password search or the comparison of files before and after a run.
            QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        return files;
    }

    // Declared before the database handle below: members are destroyed in reverse order, so the
    // handle goes away while the server still exists.
    TestServer ts;
    // Mutable because run() is const and still has to store the password it used.
    mutable QString password;
    db::Database common;
    QTemporaryDir install;
    QTemporaryDir dataDir;
    QTemporaryDir packageDir;
    QTemporaryDir logDir;
};

// Two common and two firm scripts; each second script needs the first, and the firm scripts'
// order by name ("10" before "9") is not their order by number.
QMap<QString, QByteArray> fullPackage()
{
    // The keys are paths inside the package, and QMap keeps them sorted as text: "10_tabel.sql"
    // comes before "9_rand.sql" because '1' sorts before '9'. Run by number, 9_rand.sql would
    // insert into a table that does not exist yet. Tests also look scripts up by these keys to
    // work out their hashes or reuse their text.
    return {
        {QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
        {QStringLiteral("Script/Comun/01_tabel.sql"), QByteArrayLiteral("CREATE TABLE Upd_Comun (Nr INTEGER NOT NULL PRIMARY KEY, Pas CI_TEXT);\n")},
        {QStringLiteral("Script/Comun/02_rand.sql"), QByteArrayLiteral("INSERT INTO Upd_Comun (Nr, Pas) VALUES (1, 'comun');\n")},
        {QStringLiteral("Script/DB/10_tabel.sql"), QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER NOT NULL PRIMARY KEY, Pas CI_TEXT);\n")},
        {QStringLiteral("Script/DB/9_rand.sql"), QByteArrayLiteral("INSERT INTO Upd_Firma (Nr, Pas) VALUES (1, 'firma');\n")},
        {QStringLiteral("ReportDefinition/Raport.xml"), QByteArrayLiteral("<raport/>")},
        {QStringLiteral("Layout/Grila.lay"), QByteArrayLiteral("grila")},
    };
}

// Gives the SHA-256 as lower-case hexadecimal text, the form in which the update records a
// script's hash in the SHA256 column. The comparison is exact, so upper-case digits would not
// match.
QString sha(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Reads a whole result into nested lists that QCOMPARE can compare at once. The rows keep the
// order of the query, so a query that may return several rows needs an ORDER BY to give a steady
// result.
QList<QVariantList> rows(const db::Database& db, const QString& sql)
{
    const db::ResultSet rs = db.query(sql);
    QList<QVariantList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row;
        // Turning values into text hides the number types an engine returns, so expected rows are
        // written as "1" whatever the engine.
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.value(r, c).toString();
        out << row;
    }
    return out;
}

// Keeps only the name and state of each script, in the order reported. The server's message is
// left out because its wording depends on the engine; tests that need it read it from the outcome
// itself.
QList<QPair<QString, State>> outcomes(const DatabaseOutcome& d)
{
    QList<QPair<QString, State>> out;
    for (const ScriptOutcome& s : d.scripts)
        out << qMakePair(s.script, s.state);
    return out;
}

} // namespace

// Each package here is signed with m_release.privateKey and checked with its public half, except
// where a test signs with a foreign key on purpose. The pair is made anew for each start of the
// program, so no key is stored with the tests.
class TestUpdateRun : public QObject {
    Q_OBJECT

    SigningKeyPair m_release = generateSigningKeyPair();

private slots:
    // The engine travels through the test data as a column value, which needs the type to be known
    // to Qt's meta-type system. initTestCase runs before the first test's data function.
    void initTestCase() { qRegisterMetaType<db::Engine>(); }

    void packageUpdatesEveryDatabaseOnce_data() { addEngineRows(); }
    void packageUpdatesEveryDatabaseOnce()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        // Firma_B is created first although Firma_A is expected first in the results, so a run
        // that simply followed the order of creation would fail here.
        in.createFirm(QStringLiteral("RO2"), QStringLiteral("Firma_B"));
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        const auto files = fullPackage();
        writeSignedPackage(in.package(), files, QStringLiteral("3.0.0.10"), m_release.privateKey);

        const UpdateResult first = in.run(m_release.publicKey);
        QCOMPARE(first.refusal, QString());
        QCOMPARE(first.scripts.failureLines(), QStringList());
        // The common database and two firms. The common one comes first and the firms follow,
        // which is why the tests below find their first firm at index 1.
        QCOMPARE(first.scripts.databases.size(), 3);
        const QStringList names{QStringLiteral("ComunTarv"), QStringLiteral("Firma_A"), QStringLiteral("Firma_B")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(first.scripts.databases.at(i).database, names.at(i));
        QCOMPARE(outcomes(first.scripts.databases.at(0)),
                 (QList<QPair<QString, State>>{{QStringLiteral("01_tabel.sql"), State::Applied}, {QStringLiteral("02_rand.sql"), State::Applied}}));
        // The table script has to be applied before the row script. Both states being Applied
        // therefore also proves the order by name, since the INSERT would fail without its table.
        const QList<QPair<QString, State>> firmApplied{{QStringLiteral("10_tabel.sql"), State::Applied},
                                                       {QStringLiteral("9_rand.sql"), State::Applied}};
        QCOMPARE(outcomes(first.scripts.databases.at(1)), firmApplied);
        QCOMPARE(outcomes(first.scripts.databases.at(2)), firmApplied);

        TARVIX_DB({
            QCOMPARE(rows(in.common, QStringLiteral("SELECT Nr, Pas FROM Upd_Comun")), (QList<QVariantList>{{"1", "comun"}}));
            QCOMPARE(rows(in.common, QStringLiteral("SELECT Nume_Script, SHA256, Versiune_Pachet FROM Actualizari_Scripturi_Comun ORDER BY Nume_Script")),
                     (QList<QVariantList>{{"01_tabel.sql", sha(files.value(QStringLiteral("Script/Comun/01_tabel.sql"))), "3.0.0.10"},
                                          {"02_rand.sql", sha(files.value(QStringLiteral("Script/Comun/02_rand.sql"))), "3.0.0.10"}}));
            for (const QString& firm : {QStringLiteral("Firma_A"), QStringLiteral("Firma_B")}) {
                const db::Database f = in.firm(firm);
                QCOMPARE(rows(f, QStringLiteral("SELECT Nr, Pas FROM Upd_Firma")), (QList<QVariantList>{{"1", "firma"}}));
                // The recorded hash must be that of the script's bytes in the package, so a change
                // in line ends or encoding on the way to the record would show here.
                QCOMPARE(rows(f, QStringLiteral("SELECT Nume_Script, SHA256 FROM Actualizari_Scripturi ORDER BY Nume_Script")),
                         (QList<QVariantList>{{"10_tabel.sql", sha(files.value(QStringLiteral("Script/DB/10_tabel.sql")))},
                                              {"9_rand.sql", sha(files.value(QStringLiteral("Script/DB/9_rand.sql")))}}));
            }
        });
        // One log per database and script.
        for (const QString& log : {QStringLiteral("ComunTarv_01_tabel.sql.txt"), QStringLiteral("Firma_A_9_rand.sql.txt"),
                                   QStringLiteral("Firma_B_9_rand.sql.txt")})
            QVERIFY2(fileBytes(in.log(log)).contains("Aplicat."), qPrintable(log));
        // The database's name has to stand in the log's text too, not only in its file name.
        QVERIFY(fileBytes(in.log(QStringLiteral("Firma_B_9_rand.sql.txt"))).contains("Firma_B"));
        // The local part: the program replaced and marked, its old self kept, files copied.
        QCOMPARE(first.program.state, ProgramStepResult::State::Replaced);
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("new program"));
        QCOMPARE(readVersionMarker(in.program()), QStringLiteral("3.0.0.10"));
        QCOMPARE(QFileInfo(first.program.savedCopy).fileName(), QStringLiteral("2026-12-15_093005_3.0.0.9_TarvixDesk"));
        QCOMPARE(fileBytes(first.program.savedCopy), QByteArrayLiteral("old program"));
        QCOMPARE(fileBytes(in.data(QStringLiteral("System/ReportDefinition/Raport.xml"))), QByteArrayLiteral("<raport/>"));
        QCOMPARE(fileBytes(in.data(QStringLiteral("System/Layout/Grila.lay"))), QByteArrayLiteral("grila"));
        // The default report folder was made by the Installation, so the catalogue could be
        // pointed at it.
        QVERIFY(first.catalogueSet);
        // The password stays in the process.
        for (const QString& file : in.writtenFiles())
            QVERIFY2(!fileBytes(file).contains(in.password.toUtf8()), qPrintable(file));

        // A second run finds everything applied and the program current.
        const UpdateResult second = in.run(m_release.publicKey);
        // The package has not changed, so a script is skipped because of its record in that
        // database. Run again, 01_tabel.sql would fail on the table that already exists.
        for (const DatabaseOutcome& d : second.scripts.databases) {
            for (const ScriptOutcome& s : d.scripts)
                QCOMPARE(s.state, State::Skipped);
        }
        QCOMPARE(second.program.state, ProgramStepResult::State::Kept);
        // The package's version now equals the one recorded for the local files, so they are not
        // copied again.
        QVERIFY(!second.filesReplaced);
        TARVIX_DB({
            QCOMPARE(rows(in.common, QStringLiteral("SELECT Nr FROM Upd_Comun")).size(), 1);
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nr FROM Upd_Firma")).size(), 1);
        });
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("new program"));
    }

    // A script that fails on one firm stops that firm, and says which script and what the
    // server said; the other firm is updated.
    void failingScriptStopsOnlyItsFirm_data() { addEngineRows(); }
    // Makes one firm fail by giving it a table that the package's own script wants to create,
    // while a second firm lacks that table. The order of the steps builds this difference and must
    // be kept.
    void failingScriptStopsOnlyItsFirm()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // An earlier package made the table on Firma_A alone, under another script's name.
        QTemporaryDir earlier;
        // The text is that of 10_tabel.sql but the name is 05_vechi.sql. Scripts are recorded by
        // name, so the later package finds no record of 10_tabel.sql, runs it and meets a table
        // that is already there.
        writeSignedPackage(earlier.path(), {{QStringLiteral("Script/DB/05_vechi.sql"), fullPackage().value(QStringLiteral("Script/DB/10_tabel.sql"))}},
                           QStringLiteral("3.0.0.9"), m_release.privateKey);
        {
            // The earlier run logs elsewhere, so the logs examined at the end come from the run
            // under test alone.
            QTemporaryDir logs;
            // Built by hand instead of through run(), because the package lies in another folder.
            // No install or data folder is given, so the request does not point at the
            // installation's own program and files.
            UpdateRequest old;
            old.packageDir = earlier.path();
            old.publicKey = m_release.publicKey;
            old.server = &in.ts.server();
            old.who = in.ts.credentials();
            old.commonName = db::Server::defaultCommonName();
            old.logDir = logs.path();
            QCOMPARE(runUpdate(old).scripts.failureLines(), QStringList());
        }
        // Created only after the earlier package has run. Created sooner, Firma_B would have
        // received the table as well and would fail just like Firma_A.
        in.createFirm(QStringLiteral("RO2"), QStringLiteral("Firma_B"));
        writeSignedPackage(in.package(), fullPackage(), QStringLiteral("3.0.0.10"), m_release.privateKey);

        const UpdateResult result = in.run(m_release.publicKey);
        QCOMPARE(result.scripts.databases.size(), 3);
        const DatabaseOutcome& a = result.scripts.databases.at(1);
        QCOMPARE(a.database, QStringLiteral("Firma_A"));
        // The failure ends the firm's list of scripts: the one after it is reported as NotRun, not
        // left out, so the result still names both.
        QCOMPARE(outcomes(a), (QList<QPair<QString, State>>{{QStringLiteral("10_tabel.sql"), State::Failed},
                                                            {QStringLiteral("9_rand.sql"), State::NotRun}}));
        QVERIFY(!a.scripts.first().serverMessage.isEmpty());
        // Only the failed script gives a line; the script that was not run adds none. The line has
        // the form "database, script: server message".
        QCOMPARE(result.scripts.failureLines(),
                 QStringList{QStringLiteral("Firma_A, 10_tabel.sql: ") + a.scripts.first().serverMessage});
        QVERIFY(fileBytes(in.log(QStringLiteral("Firma_A_10_tabel.sql.txt"))).contains(a.scripts.first().serverMessage.toUtf8()));
        QCOMPARE(outcomes(result.scripts.databases.at(2)),
                 (QList<QPair<QString, State>>{{QStringLiteral("10_tabel.sql"), State::Applied}, {QStringLiteral("9_rand.sql"), State::Applied}}));
        // Firma_A keeps the record of 05_vechi.sql alone, and its table is empty because
        // 9_rand.sql never ran there. Firma_B has its one row.
        TARVIX_DB({
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi")),
                     (QList<QVariantList>{{"05_vechi.sql"}}));
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nr FROM Upd_Firma")).size(), 0);
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_B")), QStringLiteral("SELECT Nr FROM Upd_Firma")).size(), 1);
        });
        // Nothing local changed while a database is without its scripts.
        QVERIFY(result.localHeldBack);
        // Kept means that the installed program stays. It is the state of a program step held
        // back, as well as that of a program already current.
        QCOMPARE(result.program.state, ProgramStepResult::State::Kept);
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("old program"));
        QVERIFY(!QFile::exists(in.data(QStringLiteral("System/ReportDefinition/Raport.xml"))));
        QVERIFY(!QFile::exists(in.data(QStringLiteral("System/Layout/Grila.lay"))));
    }

    // The second of three scripts fails: the first stays applied and recorded, the third does not
    // run, nothing local changes. Once the failing script is mended, the same version runs again
    // from the second script on and the local part follows.
    void failedRunGoesOnFromTheFirstScriptNotRecorded_data() { addEngineRows(); }
    // Shows that the record is written script by script, not once per package: the second run
    // starts at 02_rand.sql although the package version is the same.
    void failedRunGoesOnFromTheFirstScriptNotRecorded()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // Not const, since the second script is mended further down. No script creates Upd_Lipsa,
        // so 02_rand.sql is bound to fail, and 03_dupa.sql would succeed if it were run, which
        // makes its NotRun state meaningful.
        QMap<QString, QByteArray> files = {
            {QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
            {QStringLiteral("Script/DB/01_tabel.sql"), QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER NOT NULL PRIMARY KEY);\n")},
            {QStringLiteral("Script/DB/02_rand.sql"), QByteArrayLiteral("INSERT INTO Upd_Lipsa (Nr) VALUES (1);\n")},
            {QStringLiteral("Script/DB/03_dupa.sql"), QByteArrayLiteral("INSERT INTO Upd_Firma (Nr) VALUES (3);\n")},
            {QStringLiteral("ReportDefinition/Raport.xml"), QByteArrayLiteral("<raport/>")},
        };
        writeSignedPackage(in.package(), files, QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult failed = in.run(m_release.publicKey);
        QCOMPARE(outcomes(failed.scripts.databases.at(1)),
                 (QList<QPair<QString, State>>{{QStringLiteral("01_tabel.sql"), State::Applied},
                                               {QStringLiteral("02_rand.sql"), State::Failed},
                                               {QStringLiteral("03_dupa.sql"), State::NotRun}}));
        QVERIFY(failed.localHeldBack);
        // The server's package version stays empty while a database lacks its scripts. Recorded
        // too early, it would claim a version that Firma_A does not have.
        TARVIX_DB(QCOMPARE(serverPackageVersion(in.common), QString()));
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("old program"));
        QVERIFY(!QFile::exists(in.data(QStringLiteral("System/ReportDefinition/Raport.xml"))));

        QDir(in.package()).removeRecursively();
        // The name stays the same and only the content changes. The failed attempt left no record,
        // so the new text runs as if the script had never been seen.
        files[QStringLiteral("Script/DB/02_rand.sql")] = QByteArrayLiteral("INSERT INTO Upd_Firma (Nr) VALUES (2);\n");
        writeSignedPackage(in.package(), files, QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult mended = in.run(m_release.publicKey);
        // 01_tabel.sql has its record from the failed run and is skipped; run again, its CREATE
        // TABLE would fail and stop the firm once more.
        QCOMPARE(outcomes(mended.scripts.databases.at(1)),
                 (QList<QPair<QString, State>>{{QStringLiteral("01_tabel.sql"), State::Skipped},
                                               {QStringLiteral("02_rand.sql"), State::Applied},
                                               {QStringLiteral("03_dupa.sql"), State::Applied}}));
        QVERIFY(!mended.localHeldBack);
        TARVIX_DB(QCOMPARE(serverPackageVersion(in.common), QStringLiteral("3.0.0.10")));
        QCOMPARE(mended.program.state, ProgramStepResult::State::Replaced);
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("new program"));
        QCOMPARE(fileBytes(in.data(QStringLiteral("System/ReportDefinition/Raport.xml"))), QByteArrayLiteral("<raport/>"));
        // Row 2 comes from the mended script and row 3 from the one that had been waiting, each
        // present once.
        TARVIX_DB(QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nr FROM Upd_Firma ORDER BY Nr")),
                           (QList<QVariantList>{{"2"}, {"3"}})));
    }

    // A script that fails at a later statement leaves nothing of its earlier ones and is not
    // recorded, so the next package that mends it runs it whole.
    void scriptFailingMidwayLeavesNothing_data() { addEngineRows(); }
    // Checks that a script runs in one transaction that includes its CREATE TABLE, which both
    // SQLite and PostgreSQL can roll back.
    void scriptFailingMidwayLeavesNothing()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        const QString script = QStringLiteral("Script/DB/01_doua.sql");
        // The first two statements are valid and the third names a table that does not exist. The
        // failure thus comes when the script already has a table and a row to undo.
        writeSignedPackage(in.package(), {{script, QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER NOT NULL PRIMARY KEY);\n"
                                                                     "INSERT INTO Upd_Firma (Nr) VALUES (1);\n"
                                                                     "INSERT INTO Upd_Lipsa (Nr) VALUES (1);\n")}},
                           QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult failed = in.run(m_release.publicKey);
        QCOMPARE(outcomes(failed.scripts.databases.at(1)), (QList<QPair<QString, State>>{{QStringLiteral("01_doua.sql"), State::Failed}}));
        // Despite its name, this query lists the recorded scripts, not the tables. It is used
        // after both runs: no row at first, then one for the mended script.
        const QString tables = QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi");
        // Both the record and the table must be missing. The table name is looked up without
        // regard to case because PostgreSQL folds unquoted names to lower case.
        TARVIX_DB({
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), tables), QList<QVariantList>());
            const db::Database firm = in.firm(QStringLiteral("Firma_A"));
            QVERIFY(!firm.engineDialect().tablesOf(firm).contains(QStringLiteral("Upd_Firma"), Qt::CaseInsensitive));
        });

        QDir(in.package()).removeRecursively();
        writeSignedPackage(in.package(), {{script, QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER NOT NULL PRIMARY KEY);\n"
                                                                     "INSERT INTO Upd_Firma (Nr) VALUES (1);\n")}},
                           QStringLiteral("3.0.0.11"), m_release.privateKey);
        // The mended script creates the same table again, so this run can succeed only if the
        // failed one left no table behind.
        const UpdateResult mended = in.run(m_release.publicKey);
        QCOMPARE(mended.scripts.failureLines(), QStringList());
        TARVIX_DB({
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), tables), (QList<QVariantList>{{"01_doua.sql"}}));
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nr FROM Upd_Firma")), (QList<QVariantList>{{"1"}}));
        });
    }

    // A script with its own COMMIT would keep its first part while recorded as failed: the
    // package is refused before any of its statements runs, naming the script and the line.
    void transactionControlIsRefusedBeforeAnyScript_data() { addEngineRows(); }
    // The fault sits in a firm script while the common script is good. If scripts were checked
    // only as their turn came, Tx_Bun would already exist by the time the COMMIT was found.
    void transactionControlIsRefusedBeforeAnyScript()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        writeSignedPackage(in.package(),
                           {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
                            {QStringLiteral("Script/Comun/01_bun.sql"), QByteArrayLiteral("CREATE TABLE Tx_Bun (Nr INTEGER);\n")},
                            {QStringLiteral("Script/DB/01_commit.sql"),
                             QByteArrayLiteral("CREATE TABLE Tx_A (Nr INTEGER);\nCOMMIT;\nBEGIN;\nCREATE TABLE Tx_B (Nr INTEGER);\n")}},
                           QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult result = in.run(m_release.publicKey);
        // The refusal is reported as a single entry, where a run that reached the databases would
        // give one for the common database and one for the firm.
        QCOMPARE(result.scripts.databases.size(), 1);
        // value(0) gives an empty string when there are no failure lines, so the check below fails
        // with a message instead of reading past the end of the list.
        const QString line = result.scripts.failureLines().value(0);
        // Here the script is named with its folder, and COMMIT stands on the second line of its
        // text.
        QVERIFY2(line.contains(QStringLiteral("Script/DB/01_commit.sql, linia 2: \"COMMIT\"")), qPrintable(line));
        QVERIFY(result.localHeldBack);
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("old program"));
        // Neither the good common script nor the statement before the COMMIT has left a table, and
        // the firm has no script recorded.
        TARVIX_DB({
            QVERIFY(!in.common.engineDialect().tablesOf(in.common).contains(QStringLiteral("Tx_Bun"), Qt::CaseInsensitive));
            const db::Database firm = in.firm(QStringLiteral("Firma_A"));
            QVERIFY(!firm.engineDialect().tablesOf(firm).contains(QStringLiteral("Tx_A"), Qt::CaseInsensitive));
            QCOMPARE(rows(firm, QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi")), QList<QVariantList>());
        });
    }

    // A row of Firme may not name the server's own schemas nor, on PostgreSQL, the common
    // database's: the engine refuses it, added or changed, whoever writes it. A row naming the
    // common database where the engine cannot tell (SQLite's files) takes no firm script: it
    // is named as no firm's database, the real firm is updated, and nothing local changes.
    void firmRowNamingNoFirmDatabase_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("name");
        // True where the engine itself must reject the row, false where the row can be stored and
        // the update has to deal with it.
        QTest::addColumn<bool>("refusedWhereStored");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            // The engine's name starts each row's name, so the same case has a different name for
            // each engine.
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            // The lower-case form differs from the real name in case alone, so a check that
            // compared names exactly would miss it. On PostgreSQL the row is rejected when stored;
            // on SQLite it goes in and reaches the update.
            QTest::newRow(e + " the common database") << engine << db::Server::defaultCommonName().toLower()
                                                      << (engine == db::Engine::Postgres);
            QTest::newRow(e + " public") << engine << QStringLiteral("Public") << true;
            QTest::newRow(e + " a system schema") << engine << QStringLiteral("pg_catalog") << true;
            QTest::newRow(e + " the catalogue views") << engine << QStringLiteral("information_schema") << true;
        }
    }
    void firmRowNamingNoFirmDatabase()
    {
        TARVIX_ENGINE();
        QFETCH(QString, name);
        QFETCH(bool, refusedWhereStored);
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // Ordered by fiscal code, so the lists taken before and after the attempts can be compared
        // directly.
        const auto rowsOfFirme = [&] { return rows(in.common, QStringLiteral("SELECT Cod_Fiscal, DataBaseName FROM Firme ORDER BY 1")); };
        const QList<QVariantList> before = rowsOfFirme();
        // Returns the engine's message, or an empty string when the statement went through. The
        // error is caught here because a refusal is an expected result in this test and must not
        // end it.
        const auto refusal = [&](const QString& sql, const QVariantList& params) {
            try {
                in.common.exec(sql, params);
            } catch (const db::DbError& e) {
                return e.message();
            }
            return QString();
        };
        const QString added = refusal(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                                      {QStringLiteral("RO9"), QStringLiteral("Alta"), name});
        if (refusedWhereStored) {
            QVERIFY2(added.contains(QStringLiteral("rezervat serverului")), qPrintable(added));
            // Adding a row and changing one are separate ways to the same bad name. This one tries
            // to turn the valid row RO1 into it, and the list of firms must come out unchanged
            // from both attempts.
            const QString changed = refusal(QStringLiteral("UPDATE Firme SET DataBaseName = ? WHERE Cod_Fiscal = ?"),
                                            {name, QStringLiteral("RO1")});
            QVERIFY2(changed.contains(QStringLiteral("rezervat serverului")), qPrintable(changed));
            QCOMPARE(rowsOfFirme(), before);
        } else {
            // The row for RO9 is now stored beside that of Firma_A and stays there for the update
            // below.
            QCOMPARE(added, QString());
        }
        writeSignedPackage(in.package(),
                           {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
                            {QStringLiteral("Script/DB/01_tabel.sql"), QByteArrayLiteral("CREATE TABLE Tx_F (Nr INTEGER);\n")}},
                           QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult result = in.run(m_release.publicKey);
        if (refusedWhereStored) {
            QCOMPARE(result.scripts.failureLines(), QStringList());
        } else {
            // arg() fills both places marked %1, so the database name appears twice: first as the
            // place of the failure, then inside the sentence. The name is reported as it is
            // written in the row.
            QCOMPARE(result.scripts.failureLines(),
                     QStringList{QStringLiteral("%1: %1 nu este baza de date a unei firme: scripturile firmelor nu au fost rulate aici.")
                                     .arg(name)});
            // A row that names no firm's database counts as a failure, so the local part waits
            // even though Firma_A got its script.
            QVERIFY(result.localHeldBack);
        }
        // Checked for both engines: the firm script reached the real firm, and its table did not
        // end up in the common database through the stray row.
        TARVIX_DB({
            const db::Database firm = in.firm(QStringLiteral("Firma_A"));
            QVERIFY(firm.engineDialect().tablesOf(firm).contains(QStringLiteral("Tx_F"), Qt::CaseInsensitive));
            QVERIFY(!in.common.engineDialect().tablesOf(in.common).contains(QStringLiteral("Tx_F"), Qt::CaseInsensitive));
        });
    }

    // A script in batches, as the server's tool reads it: "GO" lines separate them, "GO 2" runs
    // the batch before it twice, all in the script's one transaction.
    void batchesSeparatedByGo_data() { addEngineRows(); }
    void batchesSeparatedByGo()
    {
        TARVIX_ENGINE();
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // The batches are CREATE TABLE once, INSERT 1 twice because of "go 2", and INSERT 3 once,
        // which gives the rows 1, 1, 3. The table has no primary key, so the repeated value is
        // accepted. A GO sent on to the engine as text would be a syntax error.
        writeSignedPackage(in.package(),
                           {{QStringLiteral("Script/DB/01_loturi.sql"),
                             QByteArrayLiteral("CREATE TABLE Tx_G (Nr INTEGER);\nGO\nINSERT INTO Tx_G (Nr) VALUES (1);\n  go 2 \n"
                                               "INSERT INTO Tx_G (Nr) VALUES (3);\nGo\n")}},
                           QStringLiteral("3.0.0.10"), m_release.privateKey);
        const UpdateResult result = in.run(m_release.publicKey);
        QCOMPARE(result.scripts.failureLines(), QStringList());
        TARVIX_DB(QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nr FROM Tx_G ORDER BY Nr")),
                           (QList<QVariantList>{{"1"}, {"1"}, {"3"}})));
    }

    // Reports.XML_PATH follows the report folder only when it names a folder, and then ends in a
    // separator as the settings window writes it; a file, a missing path or a blank box leaves
    // the catalogue as an earlier setting left it.
    void reportCatalogueFollowsAFolderOnly_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("box");     // "@" stands for the data folder
        // The expected path is written with the same "@", which is replaced by the data folder
        // only in the test, because that temporary folder does not exist yet when the rows are
        // made.
        QTest::addColumn<QString>("xmlPath"); // "-": as it was
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " folder") << engine << "@/System/ReportDefinition" << "@/System/ReportDefinition/";
            // A separator that is already there must not be doubled.
            QTest::newRow(e + " folder with separator") << engine << "@/System/ReportDefinition/" << "@/System/ReportDefinition/";
            QTest::newRow(e + " file") << engine << "@/System/ReportDefinition/Raport.xml" << "-";
            QTest::newRow(e + " missing") << engine << "@/System/Nimic" << "-";
            QTest::newRow(e + " empty") << engine << "" << "-";
            QTest::newRow(e + " single blank") << engine << " " << "-";
        }
    }
    void reportCatalogueFollowsAFolderOnly()
    {
        TARVIX_ENGINE();
        QFETCH(QString, box);
        QFETCH(QString, xmlPath);
        Installation in(engine);
        // Needed for the "file" row: without it that path would not exist and the row would only
        // repeat the "missing" case.
        putFile(in.data(QStringLiteral("System/ReportDefinition/Raport.xml")), "<raport/>");
        QTemporaryDir earlier;
        // The catalogue first points at another folder. Without this known earlier value, a run
        // that wrongly cleared or changed the path could not be told from one that left it alone.
        TARVIX_DB(QVERIFY(pointReportCatalogue(in.common, earlier.path())));
        // The package brings no scripts and no reports, so the catalogue has to follow the folder
        // in the request, not the content of the package.
        writeSignedPackage(in.package(), {{QStringLiteral("Layout/Grila.lay"), QByteArrayLiteral("grila")}},
                           QStringLiteral("3.0.0.10"), m_release.privateKey);

        const QString data = in.dataDir.path();
        // The box is passed on even when it is empty, so run() does not fall back to its default
        // folder. replace() changes the string in place and returns it.
        const UpdateResult result = in.run(m_release.publicKey, true, box.replace(QLatin1Char('@'), data));
        QCOMPARE(result.scripts.failureLines(), QStringList());
        QCOMPARE(result.catalogueSet, xmlPath != QLatin1String("-"));
        // The earlier folder was passed without a closing separator but is expected with one,
        // because pointReportCatalogue adds it. For the other rows the "@" is replaced as in the
        // box.
        const QString expected = xmlPath == QLatin1String("-") ? earlier.path() + QLatin1Char('/') : xmlPath.replace(QLatin1Char('@'), data);
        // DISTINCT gives a single row only when the reports share one path. An empty Reports table
        // would give no row and fail the comparison too.
        TARVIX_DB({
            const QList<QVariantList> paths = rows(in.common, QStringLiteral("SELECT DISTINCT XML_PATH FROM Reports"));
            QCOMPARE(paths, (QList<QVariantList>{{expected}}));
        });
    }

    // A package that fails its checks changes nothing at all and says why.
    void refusedPackageChangesNothing_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("fault");
        // Serves twice: it is the file the test damages, removes or adds, and the name the refusal
        // must contain. In the "other key" case no file is touched, and the signature file is
        // named because it does not match the expected key.
        QTest::addColumn<QString>("named");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " altered byte") << engine << "altered" << "Script/DB/9_rand.sql";
            QTest::newRow(e + " unsigned") << engine << "unsigned" << "manifest.sig";
            QTest::newRow(e + " extra file") << engine << "extra" << "Script/Comun/03_extra.sql";
            QTest::newRow(e + " other key") << engine << "otherKey" << "manifest.sig";
        }
    }
    void refusedPackageChangesNothing()
    {
        TARVIX_ENGINE();
        QFETCH(QString, fault);
        QFETCH(QString, named);
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // The foreign key gives a well-formed signature over an intact package, which fails only
        // because run() is given the release's public key.
        writeSignedPackage(in.package(), fullPackage(), QStringLiteral("3.0.0.10"),
                           fault == QLatin1String("otherKey") ? generateSigningKeyPair().privateKey : m_release.privateKey);
        if (fault == QLatin1String("altered")) {
            QByteArray bytes = fileBytes(in.package(named));
            // Turns "INSERT" into "iNSERT". The file keeps its length and is still valid SQL, so
            // only a check of its content can notice the change.
            bytes[0] = 'i';
            putFile(in.package(named), bytes);
        } else if (fault == QLatin1String("unsigned")) {
            QVERIFY(QFile::remove(in.package(named)));
        } else if (fault == QLatin1String("extra")) {
            // Running this script would remove the table of firms, so an extra file that got
            // through would do visible damage.
            putFile(in.package(named), "DROP TABLE Firme;");
        }

        const UpdateResult result = in.run(m_release.publicKey);
        QVERIFY2(result.refusal.contains(named), qPrintable(result.refusal));
        // The refusal comes before the server part starts, so there is no partial result to look
        // at.
        QVERIFY(!result.serverRan);
        // The record tables already exist, since they can be queried although no update has run
        // here; they must simply be empty.
        TARVIX_DB({
            QCOMPARE(rows(in.common, QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi_Comun")).size(), 0);
            QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi")).size(), 0);
        });
        QCOMPARE(fileBytes(in.program()), QByteArrayLiteral("old program"));
        QVERIFY(!QFileInfo::exists(QDir(in.install.path()).filePath(QStringLiteral("SaveApp"))));
        // Not even a log is written for a refused package, and the layout folder below stays
        // empty.
        QCOMPARE(QDir(in.logDir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(in.data(QStringLiteral("System/Layout"))).entryList(QDir::Files), QStringList());
    }

    // A package older than the installation is refused before anything changes, whichever of
    // the installation's records of its version are missing: the server's, the program's own
    // (its marker, or the version it carries inside), the data folder's.
    void olderPackageIsRefused_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("server");
        // Which records are deleted after 3.9.0 has been installed: the marker beside the program,
        // the data folder's version file, or the program itself with the version it carries
        // inside.
        QTest::addColumn<QStringList>("removed");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " every record") << engine << true << QStringList{};
            QTest::newRow(e + " no marker") << engine << true << QStringList{QStringLiteral("marker")};
            // With all three local records gone, only the version stored on the server can still
            // refuse the older package.
            QTest::newRow(e + " server alone") << engine << true << QStringList{QStringLiteral("marker"), QStringLiteral("data"), QStringLiteral("program")};
            QTest::newRow(e + " local, no marker") << engine << false << QStringList{QStringLiteral("marker")};
            // Without a server, a marker or a data folder record, the version has to be read out
            // of the program file itself.
            QTest::newRow(e + " local, the program alone") << engine << false << QStringList{QStringLiteral("marker"), QStringLiteral("data")};
        }
    }
    void olderPackageIsRefused()
    {
        TARVIX_ENGINE();
        QFETCH(bool, server);
        QFETCH(QStringList, removed);
        Installation in(engine);
        in.createFirm(QStringLiteral("RO1"), QStringLiteral("Firma_A"));
        // A release's program carries its version inside.
        static const char release[] = "program 3.9.0\0TARVIX-VERSIUNE-PROGRAM=3.9.0";
        // The size is given because the text has a zero in its middle: built from the pointer
        // alone, the array would stop after "program 3.9.0" and lose the version text behind it.
        const QByteArray newProgram(release, sizeof release); // its closing zero included
        writeSignedPackage(in.package(), {{QStringLiteral("EXE/TarvixDesk"), newProgram},
                                          {QStringLiteral("Script/DB/01_tabel.sql"), QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER NOT NULL PRIMARY KEY);\n")},
                                          {QStringLiteral("ReportDefinition/Raport.xml"), QByteArrayLiteral("<raport 3.9.0/>")}},
                           QStringLiteral("3.9.0"), m_release.privateKey);
        const UpdateResult installed = in.run(m_release.publicKey);
        QCOMPARE(installed.scripts.failureLines(), QStringList());
        QCOMPARE(installed.program.state, ProgramStepResult::State::Replaced);
        QVERIFY(installed.filesReplaced);
        TARVIX_DB(QCOMPARE(serverPackageVersion(in.common), QStringLiteral("3.9.0")));
        QCOMPARE(readEmbeddedVersion(in.program()), QStringLiteral("3.9.0"));

        if (removed.contains(QStringLiteral("marker")))
            QVERIFY(QFile::remove(versionMarkerPath(in.program())));
        if (removed.contains(QStringLiteral("data")))
            QVERIFY(QFile::remove(installedFilesVersionPath(in.dataDir.path())));
        if (removed.contains(QStringLiteral("program")))
            QVERIFY(QFile::remove(in.program()));
        // Taken after the removals, so the list holds exactly the files that the refused run has
        // to leave as they are.
        const QStringList before = in.writtenFiles();

        // Emptied so that 01_tabel.sql of the newer package does not stay beside the 3.2.0 files:
        // a file outside the manifest would get the package refused for a reason other than its
        // age.
        QDir(in.package()).removeRecursively();
        // The script would drop the firm's table and the report has other content, so anything
        // applied from this package would show in the checks below.
        writeSignedPackage(in.package(), {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("program 3.2.0")},
                                          {QStringLiteral("Script/DB/02_vechi.sql"), QByteArrayLiteral("DROP TABLE Upd_Firma;\n")},
                                          {QStringLiteral("ReportDefinition/Raport.xml"), QByteArrayLiteral("<raport 3.2.0/>")}},
                           QStringLiteral("3.2.0"), m_release.privateKey);
        const UpdateResult older = in.run(m_release.publicKey, server);
        // The message must give both versions, the package's and the installed one, whichever
        // record the latter was found in.
        QVERIFY2(older.refusal.contains(QStringLiteral("3.2.0")) && older.refusal.contains(QStringLiteral("3.9.0")),
                 qPrintable(older.refusal));
        QVERIFY(!older.serverRan);
        // The same list of files means that no log, saved copy or temporary file was added. It
        // compares names only, so the content of the program and the report is checked separately.
        QCOMPARE(in.writtenFiles(), before);
        // Where the test removed the program itself there is no content to compare; the file list
        // above already shows that it was not put back.
        if (!removed.contains(QStringLiteral("program")))
            QCOMPARE(fileBytes(in.program()), newProgram);
        QCOMPARE(fileBytes(in.data(QStringLiteral("System/ReportDefinition/Raport.xml"))), QByteArrayLiteral("<raport 3.9.0/>"));
        // Asked for the local rows as well: the record still holds 01_tabel.sql alone, so
        // 02_vechi.sql did not run.
        TARVIX_DB(QCOMPARE(rows(in.firm(QStringLiteral("Firma_A")), QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi")),
                           (QList<QVariantList>{{"01_tabel.sql"}})));
    }
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"
