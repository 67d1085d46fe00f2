#include "support/CatalogueDefaults.h"
#include "support/ChildProcess.h"
#include "support/ShownTexts.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "core/AppPaths.h"
#include "database/LocalFile.h"
#include "session/AppState.h"
#include "startup/Frm_Selectie_Firma.h"
#include "session/InstallationData.h"
#include "session/LoginService.h"
#include "support/MainWindowProbe.h"
#include "startup/StartupSequence.h"
#include "startup/StartupWindows.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace tarvix;
using namespace tarvix::settings;
using tarvix::test::shownTexts;
using tarvix::test::TempInstallation;
using tarvix::test::TestServer;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// The server of a first start: the embedded one on SQLite, the test database on PostgreSQL.
QString firstStartServer(const TestServer& ts)
{
    return ts.engine() == db::Engine::Sqlite ? QStringLiteral("(local)") : ts.server().location().toServerName();
}

// What a first start does before the user picks a firm: the settings, then the login that
// installs the common database and the sample firm.
void firstStart(const TestServer& ts)
{
    StartupSequence::run(AppState::instance(), SettingsStore::instance());
    LoginService::connectCommon(LoginService::serverFor(firstStartServer(ts)), ts.credentials(),
                                QStringLiteral("ComunTarv"));
}

// Each group of defaults in the local file holds all its values or none of them.
void verifyGroupsWholeOrMissing()
{
    db::Database file = db::openLocalFile(AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite")));
    const QStringList groups = SettingsCatalogue::defaultGroupKeys() << SettingsCatalogue::vendorKey();
    for (const QString& key : groups) {
        int defaults = 0;
        for (const SettingDefinition& d : SettingsCatalogue::definitionsOf(key))
            defaults += d.hasDefault() ? 1 : 0;
        const bool keyThere = file.scalar(QStringLiteral("SELECT 1 FROM RegTable WHERE HKEY_Name = ?"), {key}).isValid();
        const int values = file.scalar(QStringLiteral("SELECT COUNT(*) FROM RegTable_Value WHERE HKEY_Name = ?"), {key}).toInt();
        QVERIFY2(keyThere ? values == defaults : values == 0,
                 qPrintable(QStringLiteral("%1: key %2, %3 of %4 values").arg(key).arg(keyThere).arg(values).arg(defaults)));
    }
}

// The login of the firm selection, then the first firm with a module: true when the session opened.
bool reachFirstFirm(const TestServer& ts)
{
    AppState& state = AppState::instance();
    state.SqlServerName = firstStartServer(ts);
    auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
    // The test cluster trusts its administrator: any password is taken.
    w->setCredentials(ts.credentials().user, QStringLiteral("x"));
    if (!w->login())
        return false;
    auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
    if (firm->count() != 1)
        return false;
    firm->setCurrentIndex(0);
    w->findChild<QComboBox*>(QStringLiteral("Cmb_Meniu"))->setCurrentText(QStringLiteral("IMPORT"));
    w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    return state.FirmConnection.isOpen();
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerStartupWindows(WindowRegistry::instance()); }
    void cleanup() { ui::WindowRegistry::instance().removeFactory(QStringLiteral("Frm_Meniu_Principal")); }

    // A first start stopped dead at one of its steps: the next start completes what is
    // missing, reads every default as the catalogue gives it and reaches the sample firm.
    void killedFirstStartIsCompleted_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("point");
        const char* points[] = {"settings-group-value:EU",      "settings-group-key:Culori",
                                "settings-group-value:Culori",  "settings-group-value:Zecimale",
                                "install-common-created",       "install-common-schema",
                                "install-sample-created",       "install-sample-schema"};
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            for (const char* point : points)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), point) << engine << QString::fromLatin1(point);
        }
    }
    void killedFirstStartIsCompleted()
    {
        TARVIX_ENGINE();
        QFETCH(QString, point);
        TempInstallation inst;
        TestServer ts(engine);

        const auto outcome = test::runInChild([&] { firstStart(ts); }, point);
        QVERIFY2(outcome.killed, qPrintable(outcome.describe()));
        verifyGroupsWholeOrMissing();

        AppState& state = AppState::instance();
        state = AppState();
        TARVIX_DB(StartupSequence::run(state, SettingsStore::instance()));
        test::verifyCatalogueDefaults(state);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(state.VendorFirmName, QStringLiteral("Korlan Software SRL"));

        test::MainWindowProbe::install();
        const QString& module = test::MainWindowProbe::openedModule();
        QVERIFY2(reachFirstFirm(ts), qPrintable(shownTexts().join(" | ")));
        QCOMPARE(state.FirmDatabaseName, InstallationData::sampleFirmDatabase());
        QCOMPARE(module, QStringLiteral("IMPORT"));
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shownTexts().join(" | ")));
    }

    // The common database file of the embedded server as another program or a crash left it.
    // An empty file holds no data and is completed like a new one; a file that is no database,
    // or one cut short, is reported by its name and left as it is.
    void damagedCommonDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cutTo"); // -1: the content as it is; otherwise a real database cut to that size
        QTest::addColumn<bool>("usable");
        QTest::newRow("zero length") << QByteArray() << -1 << true;
        QTest::newRow("not a database") << QByteArray("Acesta nu este un fisier de baza de date.\n").repeated(200) << -1 << false;
        QTest::newRow("cut short") << QByteArray() << 8192 << false;
    }
    void damagedCommonDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, cutTo);
        QFETCH(bool, usable);
        TempInstallation inst;
        TestServer ts(db::Engine::Sqlite);
        const QString file = ts.server().sqliteFile(QStringLiteral("ComunTarv"));
        if (cutTo >= 0) {
            TARVIX_DB(ts.createCommon());
            QVERIFY(QFile::resize(file, cutTo));
            QFile::remove(file + QStringLiteral("-wal"));
            QFile::remove(file + QStringLiteral("-shm"));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        AppState::instance().CommonDatabaseName = QStringLiteral("ComunTarv");
        AppState::instance().SqlServerName = ts.server().location().toServerName();

        auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        const bool loggedIn = w->login();
        QCOMPARE(loggedIn, usable);
        if (usable) {
            QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"))->count(), 1);
            QVERIFY(MessageBox::log().isEmpty());
            return;
        }
        QCOMPARE(MessageBox::log().size(), 1);
        const QString text = MessageBox::log().first().text;
        QVERIFY2(text.contains(QStringLiteral("Baza de date ComunTarv")) && text.contains(QStringLiteral("deteriorata"))
                     && text.contains(QDir::toNativeSeparators(ts.server().location().folder)),
                 qPrintable(text));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Configurare")));
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
