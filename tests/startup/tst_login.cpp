/*
 * Follows the application from start-up to an opened firm: the choice of settings store and first
 * window, the single-instance lock, the server configuration window and the firm selection with
 * its login. Windows are loaded by name from WindowRegistry, which initTestCase fills once for all
 * tests. A login test sets the server name and common database name in AppState first, because
 * login works from them, and then prepares or leaves out what the server should contain. Results
 * are read from the message log, from which windows are still loaded and from the connections and
 * names in AppState. A few tests are limited to PostgreSQL, where logins have roles and passwords.
 */
#include "support/ShownTexts.h"
#include "database/Dialect.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "core/AppPaths.h"
#include "session/AppState.h"
#include "startup/Frm_Configurare.h"
#include "startup/Frm_Selectie_Firma.h"
#include "session/InstallationData.h"
#include "session/Letterhead.h"
#include "support/MainWindowProbe.h"
#include "startup/logic/SingleInstance.h"
#include "startup/StartupSequence.h"
#include "startup/StartupWindows.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <QUuid>

using namespace tarvix;
using namespace tarvix::settings;
using tarvix::test::shownTexts;
using tarvix::test::TempInstallation;
using tarvix::test::TestServer;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// A PostgreSQL login with a password, allowed to use what the administrator made.
QString createLogin(const db::Database& common, const QString& password)
{
    // PostgreSQL roles belong to the whole cluster and not to one database, so a random name keeps
    // runs apart. The id is cut to ten hexadecimal digits in lower case, which makes a valid name
    // without quotes.
    const QString role = QStringLiteral("tv_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    // The password is written into the statement as a literal, so each quote in it is doubled:
    // pa'ss;word is sent as 'pa''ss;word'. Both values go through one arg call, so a percent sign
    // in the password is not taken for a place marker.
    common.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, QString(password).replace("'", "''")));
    // The common database and the sample firm are schemas on PostgreSQL. Their names are given in
    // lower case because that is what unquoted identifiers are folded to.
    for (const QString& schema : {QStringLiteral("comuntarv"), InstallationData::sampleFirmDatabase().toLower()}) {
        common.exec(QStringLiteral("GRANT ALL ON SCHEMA %1 TO %2").arg(schema, role));
        // This grant covers only tables that exist when it runs, so prepareServer must be called
        // before createLogin.
        common.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, role));
    }
    // Lets the role add schemas to the database. missingCommonDatabase depends on it: its login
    // has to create ComunAlta.
    common.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(common.handle().databaseName(), role));
    return role;
}

// Prepares a server with the common database and the sample firm; gives its ServerName.
QString prepareServer(TestServer& ts)
{
    // The common database comes first because the sample firm is created with its open connection
    // at hand. ServerName text is what AppState expects in SqlServerName.
    db::Database common = ts.createCommon();
    InstallationData::createSampleFirm(ts.server(), ts.credentials(), common);
    return ts.server().location().toServerName();
}

Frm_Selectie_Firma* showSelection()
{
    // Loading does not show the window, so that is done here. Tests that call login directly, such
    // as folderServerMustExist, load it without showing it.
    auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
    w->show();
    // Only a warning, because QVERIFY leaves the function with a plain return and cannot be used
    // in one that gives back a pointer.
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("Frm_Selectie_Firma was not exposed");
    return w;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // Loading by name works only after this registration, and Qt Test runs this slot once before
    // the first test.
    void initTestCase() { registerStartupWindows(WindowRegistry::instance()); }

    void startupChoosesStoreAndFirstWindow_data()
    {
        // An invalid QVariant in this column means that the value is not written at all, which is
        // a different case from the empty text in the last row.
        QTest::addColumn<QVariant>("drepturi");
        QTest::addColumn<bool>("native");
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("number 1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
    }
    void startupChoosesStoreAndFirstWindow()
    {
        QFETCH(QVariant, drepturi);
        QFETCH(bool, native);
        TempInstallation inst;
        const auto& store = SettingsStore::instance();
        // Written to the native store directly, because this value is what decides which store is
        // used. A number goes in with type 4 and text with type 1, so both forms of 1 are covered.
        if (drepturi.isValid()) {
            store.native().SettingsCreateKey(SettingsCatalogue::Root, SettingsCatalogue::productKey());
            store.native().SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(),
                                            QStringLiteral("Drepturi"), drepturi, drepturi.typeId() == QMetaType::Int ? 4 : 1);
        }
        // The local file holds the mirror row; start-up rewrites it with the choice.
        store.localFile().SettingsSetValue(SettingsCatalogue::Root, QStringLiteral("Software\\Korlan\\Tarvix"),
                                           QStringLiteral("Drepturi"), QStringLiteral("x"), 1);
        AppState& state = AppState::instance();
        // No server name has been stored yet, so each row begins with the server configuration
        // whichever store was chosen.
        QCOMPARE(StartupSequence::run(state, store), StartupSequence::FirstWindow::ServerConfiguration);
        QCOMPARE(state.SettingsInRegistry, native);
        // Read under an upper-case key although "x" was written under a mixed-case one: both
        // spellings must reach the same row. Finding "x" here would mean that start-up had not
        // rewritten it.
        QCOMPARE(store.localFile().SettingsGetValue(SettingsCatalogue::Root, QStringLiteral("SOFTWARE\\KORLAN\\TARVIX"),
                                                    QStringLiteral("Drepturi")).toString(),
                 native ? QStringLiteral("1") : QStringLiteral("0"));
        // None of these three was set in the test, so they show that start-up also loads the
        // default settings into the state.
        QCOMPARE(state.CommonDatabaseName, QStringLiteral("ComunTarv"));
        QCOMPARE(state.CurrencyRoundingDecimals, quint8(2));
        QVERIFY(state.ReportDefinitionFolder.endsWith(QStringLiteral("ReportDefinition/")));

        // A stored server name leads to the firm selection; a single blank does not.
        store.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"),
                               QStringLiteral(" "), 1);
        QCOMPARE(StartupSequence::run(state, store), StartupSequence::FirstWindow::ServerConfiguration);
        store.SettingsCreateKey(SettingsCatalogue::Root, SettingsCatalogue::serverKey());
        store.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"),
                               QStringLiteral("(local)"), 1);
        // This is the third run on the same state and store, so the sequence has to give a fresh
        // answer each time and not remember the first one.
        QCOMPARE(StartupSequence::run(state, store), StartupSequence::FirstWindow::FirmSelection);
    }

    void secondInstanceIsRefused()
    {
        TempInstallation inst;
        // The lock lies in the temporary installation, so a copy of the application running on the
        // same desktop does not affect the result.
        const QString lock = inst.path() + QStringLiteral("/desk.lock");
        SingleInstance first(lock);
        // Both objects use one path and live to the end of the test, so the first still holds the
        // lock when the second asks for it.
        SingleInstance second(lock);
        QVERIFY(first.acquired());
        QVERIFY(!second.acquired());
        // For the instance that holds the lock the function returns false and shows nothing, which
        // is why a single text is expected after both calls.
        QVERIFY(!refuseSecondInstance(first.acquired()));
        QVERIFY(refuseSecondInstance(second.acquired()));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Aplicatia ruleaza deja !")});
        QCOMPARE(MessageBox::log().first().title, MessageBox::programTitle());
    }

    void configurationFirstRun()
    {
        TempInstallation inst;
        // The database box is filled from the state, so the name has to be there before the window
        // is loaded.
        AppState::instance().CommonDatabaseName = QStringLiteral("ComunTarv");
        auto* w = WindowRegistry::instance().load<Frm_Configurare>(QStringLiteral("Frm_Configurare"));
        auto* server = w->findChild<QComboBox*>(QStringLiteral("TxtServerName"));
        auto* database = w->findChild<QLineEdit*>(QStringLiteral("TxtDataBaseName"));
        QCOMPARE(server->currentText(), QStringLiteral("(local)"));
        QCOMPARE(database->text(), QStringLiteral("ComunTarv"));
        QVERIFY(server->isEnabled() && !w->inLoginMode());

        // Both boxes blank: two messages, the server's first, and nothing stored.
        server->setCurrentText(QString());
        database->clear();
        // Each empty box gives a message of its own here, while the settings dialog joins them
        // into one.
        w->findChild<QPushButton*>(QStringLiteral("CmdConfigurare"))->click();
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Server Name  -  Obligatoriu de completat !"),
                                            QStringLiteral("DataBase Name  -  Obligatoriu de completat !")}));
        // Checks for the key and not just its values, so even an empty server key left behind
        // would fail the test.
        QVERIFY(!SettingsStore::instance().SettingsKeyExists(SettingsCatalogue::Root, SettingsCatalogue::serverKey()));

        // Stored with the security choice, then login mode.
        server->setCurrentText(QStringLiteral("(local)"));
        database->setText(QStringLiteral("ComunTarv"));
        // Uses click and not setChecked, so that a handler connected to the clicked signal runs as
        // it would for a user.
        w->findChild<QCheckBox*>(QStringLiteral("WinNTSecurity"))->click();
        // The window is never shown in this test, so isVisible would be false for every control.
        // isHidden is true only for one that was hidden explicitly, which is what the tick must do
        // to the user name box.
        QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->isHidden());
        w->findChild<QPushButton*>(QStringLiteral("CmdConfigurare"))->click();
        const auto& store = SettingsStore::instance();
        QCOMPARE(store.SettingsGetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("WinNTSecurity"))
                     .toString(), QStringLiteral("1"));
        // The state takes the server name at once here; OK in the settings dialog leaves it until
        // the next start.
        QCOMPARE(AppState::instance().SqlServerName, QStringLiteral("(local)"));
        QVERIFY(w->inLoginMode());
        QCOMPARE(w->windowTitle(), QStringLiteral("Login"));
        QVERIFY(!server->isEnabled());
        // ">>>" makes the boxes editable again.
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QVERIFY(server->isEnabled() && !w->inLoginMode());
    }

    // "OK" of the server configuration opens the firm selection through its request, with the
    // user name and password typed here, and closes itself.
    void configurationOkHandsTheLoginOn()
    {
        TempInstallation inst;
        AppState::instance().CommonDatabaseName = QStringLiteral("ComunTarv");
        auto& registry = WindowRegistry::instance();
        auto* w = registry.load<Frm_Configurare>(QStringLiteral("Frm_Configurare"));
        w->findChild<QComboBox*>(QStringLiteral("TxtServerName"))->setCurrentText(QStringLiteral("(local)"));
        w->findChild<QLineEdit*>(QStringLiteral("TxtDataBaseName"))->setText(QStringLiteral("ComunTarv"));
        w->findChild<QPushButton*>(QStringLiteral("CmdConfigurare"))->click();
        // CmdConfigurare has to succeed first, since the user name and password are typed in login
        // mode.
        QVERIFY(w->inLoginMode());
        w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(QStringLiteral("ana"));
        // The quote in the password checks that the text is handed on unchanged.
        w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("pa'ss"));
        w->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();

        // The window has closed itself and left the registry by now, so w must not be used after
        // the click on CmdOk.
        QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Configurare")));
        // Loading would also create the window if there were none. The visible state and the two
        // texts are what show that OK had opened it already.
        auto* selection = registry.load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        QVERIFY(selection && selection->isVisible());
        QCOMPARE(selection->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->text(), QStringLiteral("ana"));
        QCOMPARE(selection->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->text(), QStringLiteral("pa'ss"));
        QVERIFY(registry.unload(QStringLiteral("Frm_Selectie_Firma")));
    }

    // On a PostgreSQL server the firm selection offers the operating-system login: ticked, the
    // user and password boxes are shut and the login sends the operating-system user's name
    // and no password (the server knows the user by its local connection; the test cluster
    // trusts its owner, whose name the session's user takes here); not ticked, the SQL login
    // needs its password.
    void operatingSystemLoginOnPostgres()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        TempInstallation inst;
        TestServer ts(db::Engine::Postgres);
        AppState& state = AppState::instance();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        // The common database and the sample firm are in place before the window appears, so the
        // login has one firm to list.
        state.SqlServerName = prepareServer(ts);
        state.UseWindowsSecurity = false;
        // qgetenv gives a null array when the variable is not set, which the restoring struct uses
        // to tell unset from empty.
        const QByteArray oldUser = qgetenv("USER");
        qputenv("USER", ts.credentials().user.toUtf8());
        // A failing QVERIFY returns from the test early, so the old value is put back by a
        // destructor and not by a statement at the end.
        struct RestoreUser {
            QByteArray value;
            ~RestoreUser() { value.isNull() ? qunsetenv("USER") : qputenv("USER", value); }
        } restore{oldUser};

        Frm_Selectie_Firma* w = showSelection();
        auto* tick = w->findChild<QCheckBox*>(QStringLiteral("WinNTSecurity"));
        auto* user = w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"));
        auto* password = w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"));
        // The tick starts off because UseWindowsSecurity was set to false above.
        QVERIFY(tick->isVisible() && tick->isEnabled() && !tick->isChecked());
        user->setText(QStringLiteral("ana"));
        password->clear();
        // The user name is filled and the password empty, so exactly one required-field message is
        // expected.
        QVERIFY(!w->login());
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Parola  -  Obligatoriu de completat !")});
        // Emptied so that the check for no messages after the next login looks at that login
        // alone.
        MessageBox::clearLog();

        tick->click();
        QVERIFY(!user->isEnabled() && !password->isEnabled());
        // The password box is still empty here, yet the login succeeds because the tick is on.
        QVERIFY2(w->login(), qPrintable(shownTexts().join(QLatin1Char('|'))));
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"))->count(), 1);
        WindowRegistry::instance().unload(QStringLiteral("Frm_Selectie_Firma"));
    }

    // A login the server refuses, met by tabbing into the firm list, shows its message in a
    // real box; once the box is closed the focus is where it was, in the firm list, and the list
    // is not logged into again.
    void refusedLoginKeepsTheFocus()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        TempInstallation inst;
        TestServer ts(db::Engine::Postgres);
        AppState& state = AppState::instance();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        state.SqlServerName = prepareServer(ts);
        // The role's password is "buna", while "gresita" is typed below, so the server is reached
        // and refuses the login.
        const QString user = createLogin(ts.server().openCommon(ts.credentials()), QStringLiteral("buna"));
        Frm_Selectie_Firma* w = showSelection();
        QApplication::setActiveWindow(w);
        w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(user);
        auto* password = w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"));
        password->setText(QStringLiteral("gresita"));
        auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        auto* security = w->findChild<QWidget*>(QStringLiteral("WinNTSecurity"));
        // From here on messages open real modal boxes. A box moves the focus, which is what this
        // test is about, and the script would hide that effect.
        MessageBox::removeScript();
        QStringList seen;
        QTimer closer;
        closer.setInterval(20);
        // A real box blocks the code that opened it but runs its own event loop, so the timer
        // still fires every 20 ms and can close it.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // The message text is read from the label by the object name that QMessageBox
                // gives it. Adding to the list on each box is what makes a second login
                // noticeable.
                seen << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                box->reject();
            }
        });
        closer.start();
        (security && security->isVisible() ? static_cast<QWidget*>(security) : password)->setFocus();
        // The control chosen above is the tick if it is visible, otherwise the password box; one
        // Tab from there enters the firm list, and that starts the login.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Checks again and again while events run, since the box has to open, be read and be
        // closed first.
        QTRY_COMPARE(seen, QStringList{QStringLiteral("Utilizator sau parola este gresita")});
        // Leaves room for about five rounds of the timer, so a second box caused by the returning
        // focus would be recorded too.
        QTest::qWait(100);
        closer.stop();
        // The window's focus stays in the list (where the focus returns when the window is
        // active again, at once under a window manager).
        QTRY_COMPARE(w->focusWidget(), firm);
        // The application's focus is compared only if this window is active, as without a window
        // manager it may not become active again after the box closes.
        if (QApplication::activeWindow() == w)
            QTRY_COMPARE(QApplication::focusWidget(), firm);
        QCOMPARE(seen.size(), 1); // the focus coming back logs in no second time

        // A click into the list from the password box: the same message, the focus in the list.
        password->setFocus();
        QTRY_COMPARE(w->focusWidget(), password);
        // The list and the timer start afresh, so the final size counts the boxes of the mouse
        // click alone.
        seen.clear();
        closer.start();
        QTest::mouseClick(firm, Qt::LeftButton);
        QTRY_COMPARE(seen, QStringList{QStringLiteral("Utilizator sau parola este gresita")});
        QTest::qWait(100);
        closer.stop();
        QTRY_COMPARE(w->focusWidget(), firm);
        if (QApplication::activeWindow() == w)
            QTRY_COMPARE(QApplication::focusWidget(), firm);
        QCOMPARE(seen.size(), 1);
        // The message script is put back because the tests that follow read the log and have
        // nothing to close a real box.
        MessageBox::installScript();
        WindowRegistry::instance().unload(QStringLiteral("Frm_Selectie_Firma"));
    }

    void loginAndOpenFirm_data() { test::addEngineRows(); }
    void loginAndOpenFirm()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AppState& state = AppState::instance();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        // The quote and the semicolon would end a value early in a connection string that did not
        // quote them, so this password tests that as well.
        QString user, password = QStringLiteral("pa'ss;word");
        if (engine == db::Engine::Sqlite) {
            // The embedded server gets its folder, common database and sample firm at the first login.
            state.SqlServerName = QStringLiteral("(local)");
        } else {
            state.SqlServerName = prepareServer(ts);
            user = createLogin(ts.server().openCommon(ts.credentials()), password);
        }
        test::MainWindowProbe::install();
        // Held by reference, so the name read after OK is the one recorded then and not the text
        // from before the click.
        const QString& module = test::MainWindowProbe::openedModule();

        Frm_Selectie_Firma* w = showSelection();
        auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        // Only engines with roles can refuse a password; SQLite goes straight to the successful
        // login below.
        if (db::Dialect::of(engine).hasRoles()) {
            w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(user);
            w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("gresita"));
            // Giving the list the focus as a Tab would is enough to log in, and the wrong password
            // makes exactly one message.
            firm->setFocus(Qt::TabFocusReason);
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("Utilizator sau parola este gresita")});
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("MESAJ"));
            // A wrong password keeps the window open for another try. An unreachable server closes
            // it and opens the configuration, as unreachableServerOpensConfiguration shows.
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Selectie_Firma")));
            MessageBox::clearLog();
            w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(password);
        }
        QVERIFY(w->login());
        QCOMPARE(firm->count(), 1);
        QCOMPARE(firm->currentIndex(), -1); // no firm is chosen for the user

        // OK without a firm, then without a module: each required-field message and nothing else.
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Nume firma  -  Obligatoriu de completat !")});
        // The firm must not be opened until both the firm and the module are chosen; the same is
        // checked again after the second refusal.
        QVERIFY(!state.FirmConnection.isOpen());
        MessageBox::clearLog();
        firm->setCurrentIndex(0);
        QCOMPARE(firm->currentText(), QStringLiteral("FIRMA EXEMPLU SRL"));
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Meniu principal  -  Obligatoriu de completat !")});
        QVERIFY(!state.FirmConnection.isOpen());

        w->findChild<QComboBox*>(QStringLiteral("Cmb_Meniu"))->setCurrentText(QStringLiteral("EXPORT-GESTIUNE"));
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        // The one message is the "Meniu principal" text from the previous click, as the log was
        // not cleared since. A second entry would be an error from opening the firm.
        QVERIFY2(MessageBox::log().size() == 1, qPrintable(shownTexts().join(" | ").replace("\n", " ")));
        QCOMPARE(module, QStringLiteral("EXPORT-GESTIUNE"));
        QVERIFY(state.FirmConnection.isOpen());
        QVERIFY(state.CommonConnection.isOpen());
        QCOMPARE(state.FirmDatabaseName, InstallationData::sampleFirmDatabase());
        QCOMPARE(state.CurrentFirmName, QStringLiteral("FIRMA EXEMPLU SRL"));
        QCOMPARE(state.SignatoryFunction1, QStringLiteral("Director"));
        QCOMPARE(state.CurrentFirmDeclarantCode, QStringLiteral("XXX"));
        // The window has closed after a successful OK, so w and firm are not used below this
        // point.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Selectie_Firma")));
        // The connection text kept in the state must not contain the password.
        QVERIFY(!state.CommonConnectionString.contains(password));
        // The firm connection reads the common tables.
        QCOMPARE(state.FirmConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme")).toInt(), 1);

        // A second firm is listed first; a login again keeps the firm chosen before it.
        state.CommonConnection.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                                    {QStringLiteral("RO1"), QStringLiteral("ALFA SRL"), QStringLiteral("Alfa_Data")});

        // A new firm selection that is closed without OK keeps the session.
        Frm_Selectie_Firma* again = showSelection();
        // The user name is not typed again. A login on these engines requires one, so the new
        // window must have it already.
        if (db::Dialect::of(engine).hasRoles())
            again->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(password);
        QVERIFY(again->login());
        auto* againFirm = again->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        QCOMPARE(againFirm->count(), 2);
        QCOMPARE(againFirm->currentIndex(), -1);
        // With ALFA SRL at index 0 the sample firm is at index 1. The next login fills the list
        // again, and the choice has to be found in it once more.
        againFirm->setCurrentIndex(1);
        QVERIFY(again->login());
        QCOMPARE(againFirm->currentText(), QStringLiteral("FIRMA EXEMPLU SRL"));
        // Unloading stands for closing without OK; the open firm and its name in the state must
        // outlast it.
        WindowRegistry::instance().unload(QStringLiteral("Frm_Selectie_Firma"));
        QVERIFY(state.FirmConnection.isOpen());
        QCOMPARE(state.CurrentFirmName, QStringLiteral("FIRMA EXEMPLU SRL"));
    }

    void activatingTheWindowLogsIn()
    {
        // On the embedded server the firm combo is the first control that takes the focus, so
        // the window's activation itself logs in and fills the list.
        TempInstallation inst;
        TestServer ts(db::Engine::Sqlite);
        AppState::instance().CommonDatabaseName = QStringLiteral("ComunTarv");
        // The server is filled before the window appears, because the login happens by itself as
        // soon as the window is active.
        AppState::instance().SqlServerName = prepareServer(ts);
        Frm_Selectie_Firma* w = showSelection();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        // Polls because the activation is handled while events run; nothing in this test calls
        // login.
        QTRY_COMPARE(firm->count(), 1);
        QVERIFY(MessageBox::log().isEmpty());
    }

    void unreachableServerOpensConfiguration()
    {
        TempInstallation inst;
        AppState& state = AppState::instance();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        // %2F is an encoded slash, so the host is the folder /nu/exista. PostgreSQL takes a host
        // that begins with a slash as a socket folder, and a missing one fails without any
        // network.
        state.SqlServerName = QStringLiteral("postgresql://%2Fnu%2Fexista:1/nimic");
        Frm_Selectie_Firma* w = showSelection();
        w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(QStringLiteral("u"));
        w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("p"));
        QVERIFY(!w->login());
        // One message under the program's title, while a refused password appears under "MESAJ".
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, MessageBox::programTitle());
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Configurare")));
        // The selection window is gone after the failed login, so w is not used again.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Selectie_Firma")));
    }

    // A server name that names no existing folder is refused like an unreachable server:
    // nothing is created, neither there nor in the working folder.
    void folderServerMustExist_data()
    {
        // The last row contains %1 and becomes a folder inside the temporary one; the other two
        // names are used as they stand.
        QTest::addColumn<QString>("name");
        QTest::newRow("combo entry") << "Cautare in retea";
        QTest::newRow("relative path") << "date/Data";
        QTest::newRow("missing folder") << "%1/lipsa";
    }
    void folderServerMustExist()
    {
        QFETCH(QString, name);
        TempInstallation inst;
        QTemporaryDir work;
        const QString previous = QDir::currentPath();
        // A relative name such as date/Data is resolved against the current folder. Making an
        // empty temporary folder current means that anything created by mistake would be found in
        // it.
        QDir::setCurrent(work.path());
        AppState& state = AppState::instance();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        state.SqlServerName = name.arg(work.path());
        auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        const bool loggedIn = w->login();
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the process in a folder that is about to be deleted.
        QDir::setCurrent(previous);

        QVERIFY(!loggedIn);
        // The message shows the path with native separators, so the expected text converts the
        // server name in the same way.
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("-1\nServerul %1 nu poate fi accesat. Numele serverului este "
                                                          "(local) sau calea completa a unui folder existent.")
                                               .arg(QDir::toNativeSeparators(state.SqlServerName))});
        QVERIFY(QDir(work.path()).isEmpty());
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Configurare")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Selectie_Firma")));
    }

    // A common database name that does not exist is reported on a folder server, which then
    // opens the server configuration again; PostgreSQL creates it, when the login may, with
    // the sample firm in it.
    void missingCommonDatabase_data() { test::addEngineRows(); }
    void missingCommonDatabase()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AppState& state = AppState::instance();
        // The server gets its ordinary common database and sample firm; only the name asked for on
        // the next line does not exist.
        state.SqlServerName = prepareServer(ts);
        state.CommonDatabaseName = QStringLiteral("ComunAlta");
        const QString password = QStringLiteral("parola");
        // The login is made after prepareServer because it is granted rights on schemas that must
        // already exist. Without roles the user name stays empty.
        const QString user = db::Dialect::of(engine).hasRoles() ? createLogin(ts.server().openCommon(ts.credentials()), password)
                                                            : QString();
        auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        w->setCredentials(user, password);
        const bool loggedIn = w->login();

        // Asked with the server's own credentials, so the answer does not depend on what the test
        // login may see.
        const bool created = ts.server().databaseExists(QStringLiteral("ComunAlta"), ts.credentials());
        if (engine == db::Engine::Sqlite) {
            QVERIFY(!loggedIn);
            // The folder server is only reported as lacking the database; the check after it
            // confirms that the attempt did not create one.
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("-1\nBaza de date ComunAlta nu exista pe serverul ")
                                               + state.SqlServerName});
            QVERIFY(!created);
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Configurare")));
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Selectie_Firma")));
        } else {
            QVERIFY2(loggedIn, qPrintable(shownTexts().join(" | ")));
            QVERIFY(created);
            // A new common database lists no firm: the login, which may create databases, gets the sample firm.
            QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"))->count(), 1);
        }
    }

    // A server whose common database lists no firm leads to one: a login that may create
    // databases gets the sample firm, one that may not is told whom to ask.
    void firmlessServerLeadsToAFirm_data()
    {
        // SQLite has no row for a login that may not create, since rights are set up here only for
        // engines with roles.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("mayCreate");
        QTest::newRow("sqlite") << db::Engine::Sqlite << true;
        QTest::newRow("postgres, may create") << db::Engine::Postgres << true;
        QTest::newRow("postgres, may not create") << db::Engine::Postgres << false;
    }
    void firmlessServerLeadsToAFirm()
    {
        TARVIX_ENGINE();
        QFETCH(bool, mayCreate);
        TempInstallation inst;
        TestServer ts(engine);
        // Only the common database is made and no firm is added, so the list of firms is empty
        // when the login starts.
        db::Database common = ts.createCommon();
        AppState& state = AppState::instance();
        state.SqlServerName = ts.server().location().toServerName();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        QString user;
        const QString password = QStringLiteral("parola");
        if (db::Dialect::of(engine).hasRoles()) {
            // createLogin is not used here: it grants rights on the sample firm's schema, which
            // does not exist yet, and always adds the right to create.
            user = QStringLiteral("tv_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            common.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(user, password));
            common.exec(QStringLiteral("GRANT ALL ON SCHEMA comuntarv TO %1").arg(user));
            common.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA comuntarv TO %1").arg(user));
            // PostgreSQL keeps rights on sequences apart from those on tables, so a table that
            // numbers its rows from a sequence needs this grant too.
            common.exec(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA comuntarv TO %1").arg(user));
            // The two PostgreSQL rows differ in this grant alone, so it decides between a sample
            // firm and the refusal.
            if (mayCreate)
                common.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(ts.server().location().database, user));
        }

        auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        w->setCredentials(user, password);
        const bool loggedIn = w->login();
        const bool sampleMade = ts.server().databaseExists(InstallationData::sampleFirmDatabase(), ts.credentials());
        // Checked for both outcomes: the refused login must not leave a sample firm behind either.
        QCOMPARE(sampleMade, mayCreate);
        if (mayCreate) {
            QVERIFY2(loggedIn, qPrintable(shownTexts().join(" | ")));
            auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
            QCOMPARE(firm->count(), 1);
            QCOMPARE(firm->itemText(0), QStringLiteral("FIRMA EXEMPLU SRL"));
            QVERIFY(MessageBox::log().isEmpty());
        } else {
            QVERIFY(!loggedIn);
            // The text names the server and the user, so both are filled in from the test's own
            // values.
            QCOMPARE(shownTexts(),
                     QStringList{QStringLiteral("-1\nPe serverul %1 nu exista nicio firma, iar utilizatorul %2 nu are "
                                                "dreptul sa creeze baze de date. Cereti administratorului serverului "
                                                "sa creeze o firma.").arg(state.SqlServerName, user)});
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Configurare")));
        }
    }

    // A fiscal code that cannot name a file, as another program may have written it: the firm
    // opens, its letterhead file is skipped and the user is told so.
    void unsafeFiscalCodeSkipsLetterhead_data() { test::addEngineRows(); }
    void unsafeFiscalCodeSkipsLetterhead()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        // Creates the folders of the installation first, so that the Logo folder listed at the end
        // can be read as empty and not as missing.
        InstallationData::ensureStandardFolders();
        TestServer ts(engine);
        db::Database common = ts.createCommon();
        TARVIX_DB(ts.createFirm(QStringLiteral("Alfa_Data")));
        // The letterhead column holds bytes, so there is something to write; the slash in RO/123
        // is the only reason to skip the file.
        common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName, Antet) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("RO/123"), QStringLiteral("ALFA SRL"), QStringLiteral("Alfa_Data"), QByteArray("BMantet")});
        AppState& state = AppState::instance();
        state.SqlServerName = ts.server().location().toServerName();
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        test::MainWindowProbe::install();
        const QString& module = test::MainWindowProbe::openedModule();

        auto* w = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        // The test cluster trusts its administrator: any password is taken.
        w->setCredentials(ts.credentials().user, QStringLiteral("x"));
        QVERIFY(w->login());
        // The common database lists this one firm, so index 0 is ALFA SRL.
        w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"))->setCurrentIndex(0);
        w->findChild<QComboBox*>(QStringLiteral("Cmb_Meniu"))->setCurrentText(QStringLiteral("IMPORT"));
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();

        QCOMPARE(module, QStringLiteral("IMPORT"));
        QCOMPARE(state.FirmDatabaseName, QStringLiteral("Alfa_Data"));
        QCOMPARE(state.CurrentFirmFiscalCode, QStringLiteral("RO/123"));
        // The flag follows the file and not the column: the firm has letterhead bytes, but no file
        // was written for them.
        QVERIFY(!state.CurrentFirmHasLetterhead);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Antetul firmei nu a fost scris ca fisier: codul fiscal "
                                                          "\"RO/123\" nu poate numi un fisier.")});
        // Looks into the folder itself, so a file written under an altered name would be noticed
        // as well.
        QCOMPARE(QDir(AppPaths::systemPath(QStringLiteral("Logo"))).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // One click on the firm combo is one login: each missing box is reported once, the focus
    // goes to the user name and the list stays closed.
    void clickOnFirmComboLogsInOnce()
    {
        TempInstallation inst;
        // A PostgreSQL name makes the login ask for a user and password. Both are empty, so the
        // required-field check stops it before a connection matters.
        AppState::instance().SqlServerName = QStringLiteral("postgresql://localhost/x");
        Frm_Selectie_Firma* w = showSelection();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* firm = w->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        // The password is reported before the user name, the order that
        // missingCredentialsAreReportedInOrder also expects.
        const QStringList expected{QStringLiteral("Parola  -  Obligatoriu de completat !"),
                                   QStringLiteral("User Name  -  Obligatoriu de completat !")};
        // The second round shows that the first click left nothing behind that would swallow or
        // double the messages.
        for (int click = 0; click < 2; ++click) {
            MessageBox::clearLog();
            QTest::mouseClick(firm, Qt::LeftButton);
            QCOMPARE(shownTexts(), expected);
            QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->hasFocus());
            // The click also asks the combo box to drop its list down; with the login refused the
            // list must not stay open.
            QVERIFY(!firm->view()->isVisible());
        }
    }

    void missingCredentialsAreReportedInOrder()
    {
        TempInstallation inst;
        AppState::instance().SqlServerName = QStringLiteral("postgresql://localhost/x");
        Frm_Selectie_Firma* w = showSelection();
        // Cleared explicitly so that the result does not depend on a name the window may have
        // filled in.
        w->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->clear();
        QVERIFY(!w->login());
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Parola  -  Obligatoriu de completat !"),
                                            QStringLiteral("User Name  -  Obligatoriu de completat !")}));
    }

    void letterheadFileNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "RO123456" << true;
        // Contains a slash as well as the dots; the row with a leading dot covers the dot by
        // itself.
        QTest::newRow("dots") << "../x" << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        // A blank at the edge makes the code unsafe as a name; it is not trimmed away and
        // accepted.
        QTest::newRow("blank around") << " RO1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading dot") << ".RO1" << false;
    }
    void letterheadFileNames()
    {
        QFETCH(QString, code);
        QFETCH(bool, safe);
        QCOMPARE(Letterhead::isSafeFileStem(code), safe);
    }

    void letterheadReplacesOlderFile()
    {
        TempInstallation inst;
        // The letterhead folder has to exist before the first write.
        InstallationData::ensureStandardFolders();
        // The first content is 100 bytes and the second 3. If the file were overwritten without
        // being cut, reading it back would give "bmp" followed by 97 letters "a".
        Letterhead::write(QStringLiteral("RO1"), QByteArray(100, 'a'));
        Letterhead::write(QStringLiteral("RO1"), QByteArray("bmp"));
        QFile f(Letterhead::filePath(QStringLiteral("RO1")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("bmp"));
        // Empty bytes leave the file in place.
        Letterhead::write(QStringLiteral("RO1"), QByteArray());
        // Only the existence is checked after the empty write.
        QVERIFY(QFile::exists(Letterhead::filePath(QStringLiteral("RO1"))));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
