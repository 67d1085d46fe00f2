/*
 * Drives the update window Frm_Update the way a user does, finding its boxes and buttons by object
 * name, and checks what it leaves behind. Each test makes a TempInstallation before it builds the
 * window, since the settings it prepares there are expected in the boxes as soon as the window
 * exists. The tests that run an update also write a signed package into a temporary folder, give
 * the window the matching public key, empty the message box log and click CmdUpdate. They then
 * compare the logged messages, the program's bytes, the visible buttons and, where scripts have
 * run, the database rows. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "support/PackageFixture.h"

#include "support/Click.h"
#include "support/ShownTexts.h"
#include "support/TestServer.h"
#include "support/TempInstallation.h"

#include "core/AppPaths.h"
#include "session/AppState.h"
#include "session/InstallationData.h"
#include "session/LoginService.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "startup/StartupSequence.h"
#include "updater/Frm_Update.h"
#include "updater/logic/VersionCompare.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using settings::SettingsCatalogue;
using settings::SettingsStore;

namespace {

// A name with no line edit behind it gives "<no NAME>" instead of a null pointer, so a renamed box
// shows up as a failed comparison that says which box it was.
QString boxText(const QWidget& w, const char* name)
{
    const auto* box = w.findChild<QLineEdit*>(QLatin1String(name));
    return box ? box->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Fills one backend with the five values the window shows. They are spread over three keys: server
// and common database under serverKey, user and program folder under productKey, report folder
// under miscKey.
void writeSettings(settings::SettingsBackend& b, const QString& server, const QString& common, const QString& user,
                   const QString& install, const QString& reports)
{
    // Creates all three keys before the first value is written, as every value below goes under
    // one of them.
    for (const QString& key : {SettingsCatalogue::productKey(), SettingsCatalogue::serverKey(), SettingsCatalogue::miscKey()})
        b.SettingsCreateKey(SettingsCatalogue::Root, key);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"), server, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("DataBaseName"), common, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("UserName"), user, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("InstallPath"), install, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::miscKey(), QStringLiteral("ReportDefinitionPath"), reports, 1);
}

} // namespace

// The class has no fields: installation, server, folders and window are locals of each slot. What
// the slots do share is process-wide, namely SettingsStore, AppState and the message box log.
class TestFrmUpdate : public QObject {
    Q_OBJECT

private slots:
    // The boxes show the settings of the store the main program chose, never the other's.
    void startsWithTheChosenStore_data()
    {
        // The two flags are independent inputs: native picks the store that gets the expected
        // values, loginEnabled picks the server address and with it the expected state of the
        // login boxes.
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("loginEnabled");
        QTest::newRow("native store, database server") << true << true;
        QTest::newRow("local file, server of files") << false << false;
    }
    // Fills both stores, each with its own set of values, then builds the window and expects every
    // box to match the chosen set.
    void startsWithTheChosenStore()
    {
        QFETCH(bool, native);
        QFETCH(bool, loginEnabled);
        TempInstallation inst;
        const SettingsStore& store = SettingsStore::instance();
        store.native().SettingsCreateKey(SettingsCatalogue::Root, SettingsCatalogue::productKey());
        // The choice itself is kept in the native store in both rows, even when it points to the
        // local file: 1 stands for the native store here, 0 for the file. It has to be written
        // before the window is built.
        store.native().SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("Drepturi"),
                                        native ? 1 : 0, 4);
        const QString server = loginEnabled ? QStringLiteral("postgresql://srv:5432/tarvix") : QStringLiteral("(local)");
        writeSettings(native ? store.native() : store.localFile(), server, QStringLiteral("ComunX"), QStringLiteral("ana"),
                      QStringLiteral("/opt/tarvix"), QStringLiteral("/srv/rapoarte"));
        // The other store gets a different value under each of the five names, so a single box
        // read from the wrong store is enough to fail the test.
        writeSettings(native ? store.localFile() : store.native(), QStringLiteral("altul"), QStringLiteral("Alta"),
                      QStringLiteral("ion"), QStringLiteral("/opt/alt"), QStringLiteral("/alt"));

        Frm_Update w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Actualizare Tarvix"));
        // In the middle of the screen, give or take the frame.
        const QPoint offset = w.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // Up to 8 pixels either way are accepted on each axis: an offset of (3, -5) passes, (9, 0)
        // does not. The available area is used, so the centre is taken without panels or task
        // bars.
        QVERIFY2(qAbs(offset.x()) <= 8 && qAbs(offset.y()) <= 8, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(boxText(w, "TxtServerName"), server);
        QCOMPARE(boxText(w, "TXTComunDataBaseName"), QStringLiteral("ComunX"));
        QCOMPARE(boxText(w, "TxtUserName"), QStringLiteral("ana"));
        QCOMPARE(boxText(w, "TxtEXEPath"), QStringLiteral("/opt/tarvix"));
        QCOMPARE(boxText(w, "TXTRapoartePath"), QStringLiteral("/srv/rapoarte"));
        // No password is among the settings written above, so the box starts empty even though the
        // user name is filled in.
        QCOMPARE(boxText(w, "TxtPassword"), QString());
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->isEnabled(), loginEnabled);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->isEnabled(), loginEnabled);
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        // CmdUpdate and CmdIesire take turns: before an update only the first is offered.
        // isHidden() speaks of the button's own state, not of whether the window around it is on
        // screen.
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->isHidden());
    }

    // What the store holds stands in the boxes as text: nothing at all leaves every box empty,
    // a number stored under one of the names shows as its decimal text.
    void boxesShowTheStoredValuesAsText_data()
    {
        // False leaves the installation's settings untouched. The third expected text is "sa" in
        // both rows because neither stores a UserName, and that is the login shown then.
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("shown"); // server, common, user, program, reports
        QTest::newRow("no key at all") << false << QStringList{"", "", "sa", "", ""};
        QTest::newRow("a number value") << true << QStringList{"", "7", "sa", "", ""};
    }
    // Reads the boxes right after construction, without showing the window, so the values must
    // already be there by the time the constructor returns.
    void boxesShowTheStoredValuesAsText()
    {
        QFETCH(bool, written);
        QFETCH(QStringList, shown);
        TempInstallation inst;
        const SettingsStore& store = SettingsStore::instance();
        if (written) {
            store.SettingsCreateKey(SettingsCatalogue::Root, SettingsCatalogue::serverKey());
            // Only DataBaseName is written, and as the integer 7 rather than as a string. The
            // common database box must then read "7", while the other four keep what they show
            // with nothing stored.
            store.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("DataBaseName"), 7, 4);
        }
        Frm_Update w;
        // The extra parentheses keep the commas inside the braces from splitting the list into
        // several macro arguments.
        QCOMPARE((QStringList{boxText(w, "TxtServerName"), boxText(w, "TXTComunDataBaseName"), boxText(w, "TxtUserName"),
                              boxText(w, "TxtEXEPath"), boxText(w, "TXTRapoartePath")}),
                 shown);
        QCOMPARE(boxText(w, "TxtPassword"), QString());
    }

    // A user who never started the main program has no settings file: the window opens with
    // every box empty but the login "sa", and says nothing.
    void freshUserHasNoSettingsFile()
    {
        TempInstallation inst;
        // remove() returns false for a file that is not there, so this also proves that the
        // installation had a settings file and that the window below really starts without one.
        QVERIFY(QFile::remove(AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite"))));
        Frm_Update w;
        QCOMPARE((QStringList{boxText(w, "TxtServerName"), boxText(w, "TXTComunDataBaseName"), boxText(w, "TxtUserName"),
                              boxText(w, "TxtEXEPath"), boxText(w, "TXTRapoartePath"), boxText(w, "TxtPassword")}),
                 (QStringList{"", "", "sa", "", "", ""}));
        // An empty log means the constructor raised no message box about the absent file.
        QVERIFY(ui::MessageBox::log().isEmpty());
    }

    // What went wrong is shown: a package that fails its checks says why, changes nothing and
    // leaves "OK - Porneste Actualizare" for another try; a failing script is named with what
    // the server said, and the local part does not run: the program stays as it was.
    void failuresAreShown_data()
    {
        // Besides the engine, one flag tells the two outcomes apart: true for a package stopped by
        // its signature, false for one that is accepted but whose script the server rejects.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("refused"); // else a script fails
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " package signed by another key") << engine << true;
            QTest::newRow(e + " failing script") << engine << false;
        }
    }
    // Runs one update that must not go through. The package carries a new program as well as a
    // script, so finding "old program" on disk afterwards shows that the local part was not
    // carried out.
    void failuresAreShown()
    {
        // Puts the row's engine in scope under the name engine, which the TestServer below is
        // built with.
        TARVIX_ENGINE();
        QFETCH(bool, refused);
        TempInstallation inst;
        TestServer ts(engine);
        TARVIX_DB(ts.createCommon());
        QTemporaryDir install;
        QTemporaryDir package;
        const QString program = QDir(install.path()).filePath(QStringLiteral("TarvixDesk"));
        putFile(program, "old program");
        updater::writeVersionMarker(program, QStringLiteral("3.0.0.9"));
        const updater::SigningKeyPair key = updater::generateSigningKeyPair();
        // The window checks against key.publicKey, so signing with a second, freshly made private
        // key is all it takes for the refused row. In the other row the signature holds, but the
        // script inserts into Upd_Lipsa, a table nothing here creates, so it fails on either
        // engine.
        writeSignedPackage(package.path(),
                           {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
                            {QStringLiteral("Script/Comun/01_lipsa.sql"), QByteArrayLiteral("INSERT INTO Upd_Lipsa (Nr) VALUES (1);\n")}},
                           QStringLiteral("3.0.0.10"), refused ? updater::generateSigningKeyPair().privateKey : key.privateKey);

        Frm_Update w;
        w.setPublicKey(key.publicKey);
        w.show();
        const auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); };
        // The server goes in first because the login boxes follow it. Asking isEnabled() before
        // this would answer for the server text the window started with.
        box("TxtServerName")->setText(ts.server().location().toServerName());
        if (box("TxtUserName")->isEnabled()) {
            box("TxtUserName")->setText(ts.credentials().user);
            box("TxtPassword")->setText(ts.credentials().password);
        }
        box("TxtEXEPath")->setText(install.path());
        box("TxtPachetPath")->setText(package.path());
        // Leaves in the log only what the click below brings up, so the counts and positions
        // checked afterwards are exact.
        ui::MessageBox::clearLog();
        click(w, QStringLiteral("CmdUpdate"));

        const QStringList shown = shownTexts();
        if (refused) {
            // Two messages in this order: the connection is made first, and only then is the
            // package turned down. A third would mean the update went on.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(0), QStringLiteral("CONEXIUNE REALIZATA"));
            QVERIFY2(shown.at(1).contains(QStringLiteral("manifest.sig")), qPrintable(shown.at(1)));
            QCOMPARE(fileBytes(program), QByteArrayLiteral("old program"));
            QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
            QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->isHidden());
            return;
        }
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0), QStringLiteral("CONEXIUNE REALIZATA"));
        // The script by name, then what the server said.
        const QString named = QStringLiteral("Scripturi esuate:\r\nComunTarv, 01_lipsa.sql: ");
        // What the server says differs between engines, so the text is only required to go on
        // after the prefix. The prefix itself is fixed: the common database's name, then the
        // script's file name without its folder.
        QVERIFY2(shown.at(1).startsWith(named) && shown.at(1).size() > named.size(), qPrintable(shown.at(1)));
        QVERIFY2(shown.at(2).startsWith(QStringLiteral("Programul, definitiile rapoartelor si aspectul listelor nu au "
                                                        "fost inlocuite.")),
                 qPrintable(shown.at(2)));
        QCOMPARE(fileBytes(program), QByteArrayLiteral("old program"));
        // A failed script leaves the button in place too, so the user can start the update again
        // from the same window.
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
    }

    // Empty server and common database boxes mean the program's own server, "(local)", and
    // "ComunTarv": the update runs there, on the common database and the sample firm a first
    // start made.
    void emptyBoxesMeanTheEmbeddedServer()
    {
        TempInstallation inst;
        // Connecting to the common database beforehand stands in for the first start of the main
        // program, so the update finds databases to work on.
        TARVIX_DB(LoginService::connectCommon(LoginService::serverFor(QStringLiteral("(local)")), {}, QStringLiteral("ComunTarv")));
        QTemporaryDir package;
        const updater::SigningKeyPair key = updater::generateSigningKeyPair();
        // One script for the common database and one for the firms, each creating its own table,
        // so the two can be told apart in the records read at the end.
        writeSignedPackage(package.path(),
                           {{QStringLiteral("Script/Comun/01_comun.sql"), QByteArrayLiteral("CREATE TABLE Upd_Comun (Nr INTEGER);\n")},
                            {QStringLiteral("Script/DB/01_firma.sql"), QByteArrayLiteral("CREATE TABLE Upd_Firma (Nr INTEGER);\n")}},
                           QStringLiteral("3.0.0.10"), key.privateKey);

        Frm_Update w;
        w.setPublicKey(key.publicKey);
        w.show();
        // Cleared by hand, so the test does not depend on what the window took from the settings.
        w.findChild<QLineEdit*>(QStringLiteral("TxtServerName"))->clear();
        w.findChild<QLineEdit*>(QStringLiteral("TXTComunDataBaseName"))->clear();
        w.findChild<QLineEdit*>(QStringLiteral("TxtPachetPath"))->setText(package.path());
        // An empty server box disables the login just as "(local)" does, so no user or password is
        // given here.
        QVERIFY(!w.findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->isEnabled());
        ui::MessageBox::clearLog();
        click(w, QStringLiteral("CmdUpdate"));

        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("CONEXIUNE REALIZATA"), QStringLiteral("SERVER - Actualizare Terminata"),
                                            QStringLiteral("LOCAL - Actualizare Terminata")}));
        const db::Server local = LoginService::serverFor(QStringLiteral("(local)"));
        // Each database keeps its own record of applied scripts, in differently named tables.
        // Finding the file name in both shows that the Comun script went to the common database
        // and the DB script to the sample firm.
        TARVIX_DB({
            QCOMPARE(local.openCommon({}).scalar(QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi_Comun")).toString(),
                     QStringLiteral("01_comun.sql"));
            QCOMPARE(local.openFirm(InstallationData::sampleFirmDatabase(), {})
                         .scalar(QStringLiteral("SELECT Nume_Script FROM Actualizari_Scripturi"))
                         .toString(),
                     QStringLiteral("01_firma.sql"));
        });
    }

    // A start of the main program records the folder it runs from, which the updater then
    // shows as the program's place; AppPath stays the data folder.
    void startUpRecordsTheInstallFolder()
    {
        TempInstallation inst;
        const SettingsStore& store = SettingsStore::instance();
        // Must run before the settings are read and before the window is built, since it is this
        // start that stores the two folders.
        StartupSequence::run(AppState::instance(), store);
        const auto stored = [&store](const char* name) {
            return store.SettingsGetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QLatin1String(name)).toString();
        };
        QCOMPARE(stored("InstallPath"), QDir::toNativeSeparators(AppPaths::programFolder()));
        QCOMPARE(stored("AppPath"), QDir::toNativeSeparators(inst.path()));
        // If both folders were the same, the two comparisons above could not tell InstallPath from
        // AppPath. This makes sure they can.
        QVERIFY(AppPaths::programFolder() != inst.path());

        Frm_Update w;
        QCOMPARE(boxText(w, "TxtEXEPath"), QDir::toNativeSeparators(AppPaths::programFolder()));
    }

    // "Doar actualizare locala": no connection is tried, the local part alone runs, whether the
    // server could be reached or not. Unticked, a server reached runs its scripts and points the
    // report catalogue at the report folder; one that cannot be reached leaves the local part.
    void localOnlyRunsTheLocalPart_data()
    {
        // Here shown is the full list of messages in order. A ticked row expects only the local
        // one: the absence of any connection message is how the test sees that no connection was
        // tried.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("localOnly");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QStringList>("shown");
        const QString local = QStringLiteral("LOCAL - Actualizare Terminata");
        QTest::newRow("ticked, no server") << db::Engine::Sqlite << true << false << QStringList{local};
        // With no server to reach the engine makes no difference, so these two cases appear once,
        // while the reachable ones are repeated for both engines.
        QTest::newRow("unticked, no server")
            << db::Engine::Sqlite << false << false
            << QStringList{QStringLiteral("EROARE LA CONECTARE\r\nSe va actualiza doar local"), local};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " ticked, server reached") << engine << true << true << QStringList{local};
            QTest::newRow(e + " unticked, server reached")
                << engine << false << true
                << QStringList{QStringLiteral("CONEXIUNE REALIZATA"), QStringLiteral("SERVER - Actualizare Terminata"), local};
        }
    }
    // Runs the same update with the box ticked or not and the server reachable or not. The program
    // must be replaced in all of these cases; only the server's part varies.
    void localOnlyRunsTheLocalPart()
    {
        TARVIX_ENGINE();
        QFETCH(bool, localOnly);
        QFETCH(bool, reachable);
        QFETCH(QStringList, shown);
        TempInstallation inst;
        TestServer ts(engine);
        db::Database common;
        // The common database is made only when the row has a server. Otherwise common stays a
        // default object, which is why the test returns before querying it.
        if (reachable)
            TARVIX_DB(common = ts.createCommon());
        QTemporaryDir install;
        QTemporaryDir package;
        QTemporaryDir reports;
        const QString program = QDir(install.path()).filePath(QStringLiteral("TarvixDesk"));
        putFile(program, "old program");
        updater::writeVersionMarker(program, QStringLiteral("3.0.0.9"));
        const updater::SigningKeyPair key = updater::generateSigningKeyPair();
        writeSignedPackage(package.path(),
                           {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
                            {QStringLiteral("Script/Comun/01_tabel.sql"), QByteArrayLiteral("CREATE TABLE Upd_Comun (Nr INTEGER NOT NULL PRIMARY KEY);\n")}},
                           QStringLiteral("3.0.0.10"), key.privateKey);

        Frm_Update w;
        w.setPublicKey(key.publicKey);
        w.show();
        const auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); };
        box("TxtServerName")->setText(reachable ? ts.server().location().toServerName() : QStringLiteral("postgresql://nicaieri:1/x"));
        if (box("TxtUserName")->isEnabled()) {
            box("TxtUserName")->setText(ts.credentials().user);
            box("TxtPassword")->setText(ts.credentials().password);
        }
        box("TxtEXEPath")->setText(install.path());
        box("TXTRapoartePath")->setText(reports.path());
        box("TxtPachetPath")->setText(package.path());
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(localOnly);
        ui::MessageBox::clearLog();
        click(w, QStringLiteral("CmdUpdate"));

        QCOMPARE(shownTexts(), shown);
        QCOMPARE(fileBytes(program), QByteArrayLiteral("new program"));
        // After a finished update the buttons have changed places: the update cannot be started
        // again and CmdIesire is offered. This holds for the local part alone too.
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->isHidden());
        if (!reachable)
            return;
        const bool serverPart = !localOnly;
        // MAX() returns one row even from an empty table, holding NULL, so "nothing applied" reads
        // as an empty string instead of a query without rows. The report path is stored with a
        // closing slash: a folder /tmp/r becomes /tmp/r/.
        TARVIX_DB({
            const QVariant applied = common.scalar(QStringLiteral("SELECT MAX(Nume_Script) FROM Actualizari_Scripturi_Comun"));
            QCOMPARE(applied.isNull() ? QString() : applied.toString(), serverPart ? QStringLiteral("01_tabel.sql") : QString());
            const QVariant xmlPath = common.scalar(QStringLiteral("SELECT MAX(XML_PATH) FROM Reports"));
            QCOMPARE(xmlPath.isNull() ? QString() : xmlPath.toString(), serverPart ? reports.path() + QLatin1Char('/') : QString());
        });
        // LOG appears in the data folder exactly when the server part ran, so a purely local
        // update must not create it.
        QCOMPARE(QFileInfo::exists(QDir(inst.path()).filePath(QStringLiteral("LOG"))), serverPart);
    }
};

// The window needs a full QApplication, so this is QTEST_MAIN and not the guiless variant.
QTEST_MAIN(TestFrmUpdate)
#include "tst_frmupdate.moc"
