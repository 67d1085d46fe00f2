#include "support/TempInstallation.h"
#include "database/Dialect.h"
#include "support/TestServer.h"

#include "app/WindowCatalog.h"
#include "session/AppState.h"
#include "startup/StartupSequence.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QUuid>

using namespace tarvix;
using tarvix::test::TempInstallation;
using tarvix::test::TestServer;
using ui::MessageBox;
using ui::WindowRegistry;

// The walk of a new user: first run opens the server configuration; "Configurare" and "OK"
// lead to the firm selection; the first login installs the common database and the sample
// firm (on a new PostgreSQL server too) and fills the firms; OK opens the main window.
class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }

    // Each engine with the deadlines at login on (the default) and turned off in the settings.
    void firstRunReachesMainWindow_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("deadlinesAtLogin");
        QTest::newRow("sqlite") << db::Engine::Sqlite << true;
        QTest::newRow("postgres") << db::Engine::Postgres << true;
        QTest::newRow("sqlite, no deadlines at login") << db::Engine::Sqlite << false;
        QTest::newRow("postgres, no deadlines at login") << db::Engine::Postgres << false;
    }
    void firstRunReachesMainWindow()
    {
        TARVIX_ENGINE();
        QFETCH(bool, deadlinesAtLogin);
        TempInstallation inst;
        TestServer ts(engine);
        QString user, password;
        if (db::Dialect::of(engine).hasRoles()) {
            // A fresh server: no Tarvix database yet, only a login that may create databases.
            db::Database admin = ts.server().openServer(ts.credentials());
            user = QStringLiteral("tv_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            password = QStringLiteral("secret'1");
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'secret''1'").arg(user));
            admin.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(ts.server().location().database, user));
        }

        AppState& state = AppState::instance();
        QCOMPARE(StartupSequence::run(state, settings::SettingsStore::instance()),
                 StartupSequence::FirstWindow::ServerConfiguration);
        QVERIFY(state.ShowDeadlinesAtLogin); // on by default
        state.ShowDeadlinesAtLogin = deadlinesAtLogin;
        auto& registry = WindowRegistry::instance();
        QWidget* config = registry.show(QStringLiteral("Frm_Configurare"));
        // SQLite: the embedded server; on both, the first login makes the common database and the sample firm.
        const QString serverName =
            engine == db::Engine::Sqlite ? QStringLiteral("(local)") : ts.server().location().toServerName();
        config->findChild<QComboBox*>(QStringLiteral("TxtServerName"))->setCurrentText(serverName);
        if (db::Dialect::of(engine).hasRoles()) {
            config->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(user);
            config->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(password);
        }
        config->findChild<QPushButton*>(QStringLiteral("CmdConfigurare"))->click();
        config->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
        QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Configurare")));

        QWidget* selection = registry.find(QStringLiteral("Frm_Selectie_Firma"));
        QVERIFY(selection && selection->isVisible());
        auto* firm = selection->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        firm->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(firm->count(), 1);
        firm->setCurrentIndex(0); // no firm is chosen for the user
        selection->findChild<QComboBox*>(QStringLiteral("Cmb_Meniu"))->setCurrentText(QStringLiteral("DEBLOCARI"));
        // With the deadlines at login on, their window shows, modal, and is closed; off, it never shows.
        bool deadlinesShown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&registry, &deadlinesShown] {
            auto* deadlines = qobject_cast<QDialog*>(registry.find(QStringLiteral("Frm_Expirate_30")));
            if (deadlines && deadlines->isVisible()) {
                deadlinesShown = true;
                deadlines->accept();
            }
        });
        closer.start(20);
        selection->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
        QCOMPARE(deadlinesShown, deadlinesAtLogin);
        QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Expirate_30")) || deadlinesAtLogin);

        auto* main = qobject_cast<QMainWindow*>(registry.find(QStringLiteral("Frm_Meniu_Principal")));
        QVERIFY(main && main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("Tarvix   versiunea  3.00    Modulul :  DEBLOCARI"));
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("Firma selectata: FIRMA EXEMPLU SRL"));
        QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Selectie_Firma")));
        if (db::Dialect::of(engine).hasRoles())
            QCOMPARE(state.LoginUserName, user);
    }
};

QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
