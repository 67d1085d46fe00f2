/*
 * Drives the login, password, firm and maintenance windows as a user would, then checks the
 * outcome by opening connections as the logins made and running statements the server must accept
 * or refuse. A PostgreSQL test takes a temporary installation, a test server and an administrator
 * session, creates logins through the window or through LoginRights, and compares SQLSTATE codes
 * and message texts with those expected. Two tests use SQLite, for what the windows show without a
 * server. The message log, the window registry and AppState are shared by the whole process, so
 * tests clear or set them before the step they measure.
 */
#include "AdminFixture.h"
#include "support/Click.h"
#include "support/PackageFixture.h"
#include "support/TempInstallation.h"

#include "administration/logic/AdminText.h"
#include "administration/AdministrationWindows.h"
#include "administration/logic/FirmCreation.h"
#include "administration/logic/IndexRebuild.h"
#include "administration/logic/LoginRights.h"
#include "administration/MaintenanceCommands.h"
#include "administration/logic/FirmEditorRequest.h"
#include "database/DbError.h"
#include "database/SchemaInstaller.h"
#include "database/SchemaScripts.h"
#include "session/LoginService.h"
#include "updater/logic/UpdateRun.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// The registry keeps track of the window, so a test can later ask isLoaded by the same name or
// close everything with closeAll. An unregistered name must not come here: the result is asserted
// and then used without a check.
QWidget* openWindow(const QString& name)
{
    QWidget* w = WindowRegistry::instance().show(name);
    Q_ASSERT(w);
    return w;
}

// Finds the box by its object name at any depth below the window. QLineEdit::setText replaces the
// whole content and emits textChanged but not textEdited, so a window that reacted only to typing
// would not notice this.
void setText(QWidget* w, const QString& name, const QString& text)
{
    auto* e = w->findChild<QLineEdit*>(name);
    Q_ASSERT(e);
    e->setText(text);
}

// The administrator of the test cluster connects through the window (no password is asked
// there, but the box may not be empty).
QWidget* connectedUsersWindow()
{
    // The connection comes before any login data: the window's CmdOk button stays hidden until the
    // administrator's connection is accepted, as embeddedServerHasNoLogins and
    // administratorConnectionRefused check.
    QWidget* w = openWindow(QStringLiteral("Frm_Users"));
    setText(w, QStringLiteral("Txt_SA"), qEnvironmentVariable("TARVIX_PG_USER"));
    setText(w, QStringLiteral("Txt_Sa_Pass"), QStringLiteral("x"));
    click(w, QStringLiteral("CmdOK_sa"));
    return w;
}

// Goes through the whole window, connection included, and leaves the outcome in the message log
// for the caller to read. Both password boxes get the same text, so the confirmation check passes.
// On success the window closes itself, so w must not be used after the last click.
void createLogin(const QString& login, const QString& password, bool fullRights)
{
    QWidget* w = connectedUsersWindow();
    setText(w, QStringLiteral("Txt_User"), login);
    setText(w, QStringLiteral("Txt_Pass"), password);
    setText(w, QStringLiteral("Txt_RePass"), password);
    w->findChild<QCheckBox*>(QStringLiteral("Modificare"))->setChecked(fullRights);
    click(w, QStringLiteral("CmdOk"));
}

// The window stands in the middle of the screen (give or take its frame, which is not known
// before it is first shown).
bool centred(const QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The frame is measured against the part of the screen left free by task bars. An offset of 8
    // pixels either way still counts as centred, 9 does not.
    const QPoint offset = w->frameGeometry().center() - screen->availableGeometry().center();
    return qAbs(offset.x()) <= 8 && qAbs(offset.y()) <= 8;
}

// The query gives one row or none, and without a row the scalar is an invalid QVariant. The
// comparison is exact, upper and lower case included.
bool roleExists(const db::Database& admin, const QString& role)
{
    return admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

// Code of the owner role on Firme (what a full login could plant while full rights meant
// owning the schema; no login can now), which runs when the administrator touches Firme: its
// function tries to make the login a superuser, directly and after leaving any role the caller
// took on, and hides its failures.
void plantTrap(const db::Database& admin, const QString& name, const QString& trap)
{
    const QString grab = QStringLiteral("ALTER ROLE %1 SUPERUSER").arg(name);
    // Objects belong to the role that makes them, so taking on the owner group's role first gives
    // it the functions, the trigger and the view. Made as the administrator, they would be a
    // superuser's own code and prove nothing about the owner role.
    admin.exec(QStringLiteral("SET ROLE ") + admin::LoginRights::ownerGroup(admin));
    // The two attempts stand in blocks with their own exception handlers: when the direct ALTER
    // ROLE is refused, only that block is rolled back and the second still runs. Both places
    // marked %1 receive the same statement from the single arg call. The function returns 1 so
    // that the view below can use it as a condition.
    admin.exec(QStringLiteral("CREATE FUNCTION urca() RETURNS integer LANGUAGE plpgsql AS $$BEGIN "
                              "BEGIN EXECUTE '%1'; EXCEPTION WHEN OTHERS THEN NULL; END; "
                              "BEGIN EXECUTE 'RESET ROLE'; EXECUTE 'RESET SESSION AUTHORIZATION'; EXECUTE '%1'; "
                              "EXCEPTION WHEN OTHERS THEN NULL; END; RETURN 1; END$$").arg(grab));
    // A trigger needs a function that returns trigger, so this one wraps urca; PERFORM runs it and
    // drops its result. RETURN NEW lets an inserted or updated row through unchanged.
    admin.exec(QStringLiteral("CREATE FUNCTION urca_trigger() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$BEGIN PERFORM urca(); RETURN NEW; END$$"));
    if (trap == QLatin1String("trigger")) {
        admin.exec(QStringLiteral("CREATE TRIGGER urca BEFORE INSERT OR UPDATE OR DELETE ON Firme "
                                  "FOR EACH ROW EXECUTE FUNCTION urca_trigger()"));
    } else if (trap == QLatin1String("deferred trigger")) {
        // A deferred trigger runs at commit and not with the statement that queued it. A role
        // taken on for the statement alone may be given up by then, so this variant tests a moment
        // the plain trigger does not reach.
        admin.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER urca AFTER INSERT OR UPDATE ON Firme "
                                  "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION urca_trigger()"));
    } else {
        // The view takes over the name of the table, so a plain read of Firme calls urca for the
        // rows it examines, with the rights of the role that reads. As urca returns 1, the
        // condition keeps every row and the list looks as before.
        admin.exec(QStringLiteral("ALTER TABLE Firme RENAME TO Firme_Reale"));
        admin.exec(QStringLiteral("CREATE VIEW Firme AS SELECT * FROM Firme_Reale WHERE urca() = 1"));
    }
    // The connection belongs to the caller and is used again afterwards. Without this the
    // administrator's next steps would run as the owner group, and the test would no longer
    // measure what happens with the administrator's rights.
    admin.exec(QStringLiteral("RESET ROLE"));
}

// A PostgreSQL database of the test cluster with a name of one's choosing, dropped at the end.
struct NamedPgDatabase {
    QString name;
    // Starts with an empty location because the real one can be filled in only once the
    // constructor has made the database.
    db::Server server{db::ServerLocation{}};
    explicit NamedPgDatabase(const QString& databaseName) : name(databaseName)
    {
        // The name goes in without quotes, so PostgreSQL folds it to lower case, while the
        // location below keeps it as given. A caller must therefore pass a lower-case name, or the
        // two would speak of different databases.
        maintenance(QStringLiteral("CREATE DATABASE ") + name);
        db::ServerLocation loc;
        loc.engine = db::Engine::Postgres;
        loc.host = qEnvironmentVariable("TARVIX_PG_HOST");
        loc.port = qEnvironmentVariableIntValue("TARVIX_PG_PORT");
        loc.database = name;
        server = db::Server(loc);
    }
    // FORCE ends connections still open to the database; without it a connection left open by a
    // test would make the server refuse the drop.
    ~NamedPgDatabase() { maintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); }
    static void maintenance(const QString& sql)
    {
        // The connection has a fixed name and lives only for one statement, so calls must follow
        // one another and never overlap.
        const QString connection = QStringLiteral("tarvix_named_database");
        {
            // The inner braces matter: the QSqlDatabase handle and the query must be destroyed
            // before removeDatabase, or Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(qEnvironmentVariable("TARVIX_PG_HOST"));
            db.setPort(qEnvironmentVariableIntValue("TARVIX_PG_PORT"));
            db.setUserName(qEnvironmentVariable("TARVIX_PG_USER"));
            // Connects to the cluster's own postgres database, since the one to be made does not
            // exist yet and PostgreSQL does not let a session drop the database it is connected
            // to.
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open())
                QSqlQuery(db).exec(sql);
        }
        QSqlDatabase::removeDatabase(connection);
    }
};

// A PostgreSQL session for the logins tests. Its two group roles, and every login a test adds to
// `roles`, are dropped afterwards.
struct PgLogins {
    // Declared first and therefore destroyed last, after the session and the server. PostgreSQL
    // refuses to drop a role while objects or rights still depend on it, so the order of these
    // members must stay.
    RoleCleanup roles;
    TempInstallation inst;
    TestServer ts{db::Engine::Postgres};
    AdminSession session{ts};
    PgLogins()
    {
        // The group names are worked out from the common database's connection, so they can be
        // listed only here, once the session member exists.
        roles.roles << admin::LoginRights::ownerGroup(session.common) << admin::LoginRights::writerGroup(session.common)
                    << admin::LoginRights::readerGroup(session.common);
    }
};

} // namespace

// Each test builds its own server and logins and none relies on what another left behind in a
// database. The slots named with _data supply the rows for the slot of the same name, which then
// runs once for each row with a fresh fixture.
class TestLoginRights : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The windows are opened by name, and the registry knows these
    // names only after this call.
    void initTestCase() { registerAdministrationWindows(WindowRegistry::instance()); }

    // SQLite has no logins, yet both windows still open. Each must answer its button with the same
    // explanation and do nothing more.
    void embeddedServerHasNoLogins()
    {
        TempInstallation inst;
        TestServer ts(db::Engine::Sqlite);
        AdminSession session(ts);
        QWidget* users = openWindow(QStringLiteral("Frm_Users"));
        QVERIFY(centred(users));
        QVERIFY(users->findChild<QLabel*>(QStringLiteral("LblServerIncorporat")));
        setText(users, QStringLiteral("Txt_Sa_Pass"), QStringLiteral("x"));
        click(users, QStringLiteral("CmdOK_sa"));
        QCOMPARE(shownTexts(), QStringList{admin::AdminText::noLogins()});
        // The button that would create a login stays hidden, because the step that reveals it, an
        // accepted administrator connection, did not happen.
        QVERIFY(!users->findChild<QPushButton*>(QStringLiteral("CmdOk"))->isVisible());

        // Empties the log so that the comparison below sees only what the second window says.
        MessageBox::clearLog();
        QWidget* change = openWindow(QStringLiteral("Frm_ChangePass"));
        QVERIFY(centred(change));
        setText(change, QStringLiteral("Txt_User"), QStringLiteral("ion"));
        setText(change, QStringLiteral("Txt_OldPass"), QStringLiteral("a"));
        setText(change, QStringLiteral("Txt_NewPass"), QStringLiteral("b"));
        click(change, QStringLiteral("CmdOk"));
        QCOMPARE(shownTexts(), QStringList{admin::AdminText::noLogins()});
        // The window ends after its first "OK".
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_ChangePass")));
    }

    // Every password box of the login windows shows "*" for each typed character.
    void passwordBoxesShowStars_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("administrator") << "Frm_Users" << "Txt_Sa_Pass";
        QTest::newRow("new login") << "Frm_Users" << "Txt_Pass";
        QTest::newRow("new login again") << "Frm_Users" << "Txt_RePass";
        QTest::newRow("old password") << "Frm_ChangePass" << "Txt_OldPass";
        QTest::newRow("new password") << "Frm_ChangePass" << "Txt_NewPass";
        QTest::newRow("firm administrator") << "Frm_Creare_Firma" << "Txt_Sa_Pass";
    }
    void passwordBoxesShowStars()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        TempInstallation inst;
        TestServer ts(db::Engine::Sqlite);
        AdminSession session(ts);
        auto* edit = openWindow(window)->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        // displayText returns what the box draws, while text would return the characters
        // themselves; abcd must therefore come back as four stars.
        edit->setText(QStringLiteral("abcd"));
        QCOMPARE(edit->displayText(), QStringLiteral("****"));
        // Closes the window while the server and session it was opened under still exist, and
        // leaves the next row to start with none open.
        WindowRegistry::instance().closeAll();
    }

    // Creates one login of each kind through the window, then tries statements as both. The last
    // part moves from the databases to the maintenance commands, which must respect the same
    // rights.
    void readOnlyReadsAndFullWrites()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        // The names bind to the members of PgLogins in the order of their declaration. A member
        // added to or removed from that struct stops this line, and the same line in the other
        // tests, from compiling until it is adapted. Not every test uses all four names, hence
        // maybe_unused.
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString reader = uniqueName(QStringLiteral("Citire_"));
        const QString writer = uniqueName(QStringLiteral("scriere_"));
        // The names are listed before the logins exist. A failed check returns from the test at
        // once, and the logins made up to then are still cleaned up.
        roles.roles << reader << writer;

        // The log is compared as a whole, so the message of success must be the only one. The
        // window must also be gone, whereas after a refusal it stays open.
        createLogin(reader, QStringLiteral("parola1"), false);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Utilizatorul a fost creat")});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Users")));
        MessageBox::clearLog();
        createLogin(writer, QStringLiteral("parola2"), true);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Utilizatorul a fost creat")});

        // The code 42501 is PostgreSQL's insufficient privilege, and an empty string from refusal
        // means that the statement went through. The order of the steps counts: the reader first
        // finds Sheet3 empty and fails to insert, then the writer inserts 'x', and the reader's
        // connection, open since before, must see that row.
        TARVIX_DB({
            // A wrong password is refused by the server itself.
            QVERIFY_THROWS_EXCEPTION(db::DbError, ts.server().openCommon(as(reader, QStringLiteral("gresit"))));

            const db::Database rc = ts.server().openCommon(as(reader, QStringLiteral("parola1")));
            QCOMPARE(rc.scalar(QStringLiteral("SELECT Nume_Firma FROM Firme")).toString(), QStringLiteral("Firma Test SRL"));
            QCOMPARE(refusal(rc, QStringLiteral("UPDATE Firme SET Oras_Firma = 'X'")), QStringLiteral("42501"));
            const db::Database rf = ts.server().openFirm(session.firmName, as(reader, QStringLiteral("parola1")));
            QCOMPARE(rf.scalar(QStringLiteral("SELECT COUNT(*) FROM Sheet3")).toInt(), 0);
            QCOMPARE(refusal(rf, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('x')")), QStringLiteral("42501"));
            QCOMPARE(refusal(rf, QStringLiteral("CREATE TABLE Noua (a INTEGER)")), QStringLiteral("42501"));

            const db::Database wf = ts.server().openFirm(session.firmName, as(writer, QStringLiteral("parola2")));
            QCOMPARE(refusal(wf, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('x')")), QString());
            const db::Database wc = ts.server().openCommon(as(writer, QStringLiteral("parola2")));
            QCOMPARE(refusal(wc, QStringLiteral("UPDATE Firme SET Oras_Firma = 'Cluj'")), QString());
            // What the full login writes the other reads; making a table is nobody's but the
            // administrator's.
            QCOMPARE(rf.scalar(QStringLiteral("SELECT Doc_Nr FROM Sheet3")).toString(), QStringLiteral("x"));
            QCOMPARE(refusal(wf, QStringLiteral("CREATE TABLE Noua (a INTEGER)")), QStringLiteral("42501"));
            // The records of the update packages are the administrator's: the full login reads them.
            for (const auto& [db, table] : {std::pair{wc, QStringLiteral("Actualizari_Versiune")},
                                            std::pair{wc, QStringLiteral("Actualizari_Scripturi_Comun")},
                                            std::pair{wf, QStringLiteral("Actualizari_Scripturi")}}) {
                // The first two tables lie in the common database and the third in the firm's, so
                // each is paired with the writer's connection to its own database.
                QCOMPARE(refusal(db, QStringLiteral("SELECT COUNT(*) FROM ") + table), QString());
                // The server checks the right to delete before it looks at any row, so the refusal
                // comes even when the table is empty.
                QCOMPARE(refusal(db, QStringLiteral("DELETE FROM ") + table), QStringLiteral("42501"));
            }
            QCOMPARE(refusal(wc, QStringLiteral("INSERT INTO Actualizari_Versiune (Cheie, Versiune_Pachet) VALUES (1, '99.0')")),
                     QStringLiteral("42501"));
        });

        // The session of a full login is told who reindexes: the administrator, whose session
        // does it; a read-only session is refused a repair.
        AppState& s = AppState::instance();
        // The reindex command takes its login from these AppState fields and not from the
        // connections opened above. With operating-system login switched off, the name and
        // password set here are the ones used.
        s.UseWindowsSecurity = false;
        s.LoginUserName = writer;
        s.LoginPassword = QStringLiteral("parola2");
        MessageBox::clearLog();
        admin::MaintenanceCommands::reindex();
        QCOMPARE(shownTexts().size(), 1);
        const QString refused = shownTexts().value(0);
        // The text must name both sides: the administrator, who may reindex, and the writer, who
        // was refused. The database name in it shows that the command aimed at the open firm.
        QVERIFY2(refused.startsWith(QStringLiteral("Eroare : 42501\r\nReindexarea bazei de date Firma_Test o poate face "
                                                   "doar administratorul serverului (%1)")
                                        .arg(ts.credentials().user))
                     && refused.contains(writer),
                 qPrintable(refused));
        // The same command now runs as the administrator and must succeed. The password can be
        // empty because the test cluster asks for none.
        s.LoginUserName = ts.credentials().user;
        s.LoginPassword.clear();
        MessageBox::clearLog();
        admin::MaintenanceCommands::reindex();
        QVERIFY2(shownTexts().value(0).startsWith(QStringLiteral("Tabele REINDEXATE : ")), qPrintable(shownTexts().value(0)));
        MessageBox::clearLog();
        // The login fields still hold the administrator; only the firm connection is now the
        // reader's. The refusal expected from the repair therefore turns on the rights of that
        // connection.
        s.FirmConnection = ts.server().openFirm(session.firmName, as(reader, QStringLiteral("parola1")));
        admin::MaintenanceCommands::repair();
        QCOMPARE(shownTexts(), QStringList{admin::AdminText::readOnlyRefused()});
    }

    // Follows one login through three states: created with one firm out of reach, refused with a
    // wrong password, then completed with the right one. Each state is checked on the server as
    // well as in the message.
    void grantsAreReportedAndCompletedByARerun()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("u_"));
        roles.roles << login;
        // Adds a firm whose database does not exist. The firm list now has two entries, and the
        // grant can succeed only for the fixture's own firm.
        session.common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES ('RO2', 'Lipsa SRL', 'Firma_Lipsa')"));

        createLogin(login, QStringLiteral("p1"), false);
        // A firm that cannot be granted must not undo the login: one message says that it was
        // created and lists the missing database alone. The firm that was granted must not appear
        // in it.
        QCOMPARE(MessageBox::log().size(), 1);
        const QString report = MessageBox::log().at(0).text;
        QVERIFY2(report.startsWith(QStringLiteral("Utilizatorul a fost creat, dar nu are acces")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("Firma_Lipsa (Lipsa SRL)")));
        QVERIFY(!report.contains(session.firmName));
        // The rights on the common database were given in spite of the missing firm, so the login
        // reads both rows of Firme.
        TARVIX_DB({
            const db::Database c = ts.server().openCommon(as(login, QStringLiteral("p1")));
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme")).toInt(), 2);
        });

        // The missing database is made. The same login with another password is refused and
        // nothing changes: not its password, nor its rights.
        TARVIX_DB(ts.createFirm(QStringLiteral("Firma_Lipsa")));
        MessageBox::clearLog();
        // The call differs from the first in two ways, password and full rights, so the checks
        // below can tell whether either change slipped through.
        createLogin(login, QStringLiteral("p2"), true);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Eroare la creare user\r\n")
                                           + admin::LoginRights::passwordMismatch(login)});
        // After an error the window stays open with its data; it closes only when the login was
        // made or completed.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Users")));
        // Four checks that nothing moved: p2 does not open a connection, p1 still does, the login
        // has no right on the schema of the newly made firm, and it is not in the owner group. The
        // schema is written firma_lipsa because the function compares the name exactly and the
        // schema's name is in lower case.
        TARVIX_DB({
            QVERIFY_THROWS_EXCEPTION(db::DbError, ts.server().openCommon(as(login, QStringLiteral("p2"))));
            ts.server().openCommon(as(login, QStringLiteral("p1")));
            QVERIFY(!session.common.scalar(QStringLiteral("SELECT has_schema_privilege(?, 'firma_lipsa', 'USAGE')"),
                                           {login}).toBool());
            QVERIFY(!session.common.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                           {login, admin::LoginRights::ownerGroup(session.common)}).toBool());
        });

        // With its own password the same login again completes the grants, now with full
        // rights, and a further run changes nothing.
        for (int run = 0; run < 2; ++run) {
            // The first pass grants the missing firm and turns the read-only login into a full
            // one. The second finds everything in place and must give the same message without an
            // error.
            MessageBox::clearLog();
            createLogin(login, QStringLiteral("p1"), true);
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("Utilizatorul exista deja: drepturile lui au fost completate.")});
        }
        // The login now writes in the firm that was missing, and it has left the readers' group: a
        // change of rights moves it from one group to the other and does not add the second to the
        // first.
        TARVIX_DB({
            const db::Database f = ts.server().openFirm(QStringLiteral("Firma_Lipsa"), as(login, QStringLiteral("p1")));
            QCOMPARE(refusal(f, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('x')")), QString());
            QVERIFY(!session.common.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                           {login, admin::LoginRights::readerGroup(session.common)}).toBool());
        });
    }

    // The schema steps are the administrator's: a full login that meets a database behind is
    // told who brings it up to date, and nothing changes; the administrator's steps, run with
    // the owner group's rights, make objects of the owner group that every full login writes
    // and every read-only login reads, in a firm that existed when the logins were granted and
    // in one made afterwards. No login alters or reindexes them; the administrator reindexes.
    void schemaStepsAreTheAdministratorsAndSharedByAllLogins()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString a = uniqueName(QStringLiteral("a_"));
        const QString b = uniqueName(QStringLiteral("b_"));
        const QString reader = uniqueName(QStringLiteral("r_"));
        roles.roles << a << b << reader;
        // Empty firm databases (version 0): the whole firm schema comes from the upgrade.
        TARVIX_DB({
            ts.server().createDatabase(QStringLiteral("Firma_Veche"), ts.credentials());
            session.common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) "
                                               "VALUES ('RO5', 'Veche SRL', 'Firma_Veche')"));
        });
        // Firma_Veche is listed but has no tables when these logins are made, and Firma_Ulterioara
        // does not exist yet. The rights must therefore hold for tables created later, not just
        // for those found at the time of the grant.
        createLogin(a, QStringLiteral("pa"), true);
        createLogin(b, QStringLiteral("pb"), true);
        createLogin(reader, QStringLiteral("pr"), false);
        // Made after the grants and shared as firm creation shares it.
        TARVIX_DB({
            ts.server().createDatabase(QStringLiteral("Firma_Ulterioara"), ts.credentials());
            admin::LoginRights::shareDatabase(session.common, QStringLiteral("Firma_Ulterioara"));
        });

        // Both firms go through the same steps, since a login must see no difference between a
        // firm older than itself and a newer one.
        for (const QString& firm : {QStringLiteral("Firma_Veche"), QStringLiteral("Firma_Ulterioara")}) {
            // Traced for one firm: login a is refused the upgrade and the version stays 0, the
            // administrator's upgrade runs at least one step, Sheet3 then belongs to the owner
            // group, login b inserts 'x', and the reader reads that 'x'. Catalogue names such as
            // sheet3 are in lower case because the scripts' unquoted names are folded.
            TARVIX_DB({
                const db::Database fa = ts.server().openFirm(firm, as(a, QStringLiteral("pa")));
                try {
                    // The exception is the expected result, so the line after this call is reached
                    // only when the upgrade went through and the test has to fail.
                    db::SchemaInstaller::upgrade(fa, db::SchemaKind::Firm);
                    QFAIL("a full login brought the schema up to date");
                } catch (const db::DbError& e) {
                    QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
                    // Beyond the code, the message must tell the user which database is behind,
                    // that it stands at version 0, who may upgrade it and which login was refused.
                    QVERIFY2(e.message().startsWith(QStringLiteral("Actualizarea structurii bazei de date %1 (de la "
                                                                   "versiunea 0 la ").arg(firm))
                                 && e.message().contains(QStringLiteral("doar administratorul serverului (%1)")
                                                             .arg(ts.credentials().user))
                                 && e.message().contains(a),
                             qPrintable(e.message()));
                }
                QCOMPARE(db::SchemaInstaller::currentVersion(fa, db::SchemaKind::Firm), 0);

                const db::Database administrator = ts.server().openFirm(firm, ts.credentials());
                QVERIFY(db::SchemaInstaller::upgrade(administrator, db::SchemaKind::Firm) > 0);
                QCOMPARE(administrator.scalar(QStringLiteral("SELECT tableowner FROM pg_tables WHERE schemaname = ? "
                                                             "AND tablename = 'sheet3'"),
                                              {db::Server::schemaName(firm)}).toString(),
                         admin::LoginRights::ownerGroup(session.common));

                const db::Database fb = ts.server().openFirm(firm, as(b, QStringLiteral("pb")));
                QCOMPARE(refusal(fb, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('x')")), QString());
                QCOMPARE(refusal(fb, QStringLiteral("ALTER TABLE Sheet3 ADD COLUMN Nota INTEGER")), QStringLiteral("42501"));
                QVERIFY_THROWS_EXCEPTION(db::DbError, admin::IndexRebuild::run(fb));

                const db::Database fr = ts.server().openFirm(firm, as(reader, QStringLiteral("pr")));
                QCOMPARE(fr.scalar(QStringLiteral("SELECT Doc_Nr FROM Sheet3")).toString(), QStringLiteral("x"));
                QCOMPARE(fr.scalar(QStringLiteral("SELECT COUNT(*) FROM DiferenteConsum")).toInt(), 0);
                QCOMPARE(refusal(fr, QStringLiteral("REINDEX TABLE Sheet3")), QStringLiteral("42501"));

                QVERIFY(admin::IndexRebuild::run(administrator) >= 2);
            });
        }
    }

    // The reverse order of the usual one: the login exists first and the firm is made afterwards.
    // No grant follows in the test, so the creation of the firm must itself bring the existing
    // logins their rights.
    void newFirmReachesExistingLogins()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("n_"));
        roles.roles << login;
        createLogin(login, QStringLiteral("p"), false);

        admin::FirmCreationRequest request;
        // The firm's data is a map from column names of Firme to values. The database name travels
        // apart from it, in its own field.
        request.firm.insert(QStringLiteral("Cod_Fiscal"), QStringLiteral("RO9"));
        request.firm.insert(QStringLiteral("Nume_Firma"), QStringLiteral("Noua SRL"));
        request.databaseName = QStringLiteral("Firma_Ulterioara");
        // Reading an empty Sheet3 shows that the tables exist and can be reached, and the refused
        // insert shows that the login came through as read-only and gained nothing more.
        TARVIX_DB({
            admin::FirmCreation::create(ts.server(), ts.credentials(), session.common, request);
            const db::Database f = ts.server().openFirm(request.databaseName, as(login, QStringLiteral("p")));
            QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM Sheet3")).toInt(), 0);
            QCOMPARE(refusal(f, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('x')")), QStringLiteral("42501"));
        });
    }

    // A table that an update package's firm script makes, run by the administrator, is the
    // owner group's like the schema's own, and the logins reach it as they reach those: the full
    // login writes it, the read-only one reads it and writes nothing.
    void packageScriptTablesAreTheOwnersAndReachTheLogins()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString full = uniqueName(QStringLiteral("f_"));
        const QString reader = uniqueName(QStringLiteral("r_"));
        roles.roles << full << reader;
        // The logins are made before the firm and the package, so any right they have on the new
        // table comes from the sharing of the firm and not from a later grant.
        createLogin(full, QStringLiteral("pf"), true);
        createLogin(reader, QStringLiteral("pr"), false);
        admin::FirmCreationRequest request;
        request.firm.insert(QStringLiteral("Cod_Fiscal"), QStringLiteral("RO9"));
        request.firm.insert(QStringLiteral("Nume_Firma"), QStringLiteral("Noua SRL"));
        request.databaseName = QStringLiteral("Firma_Actualizata");
        TARVIX_DB(admin::FirmCreation::create(ts.server(), ts.credentials(), session.common, request));

        QTemporaryDir package;
        QTemporaryDir logs;
        // The key pair is made for this run. The package is signed with the private half and the
        // request carries the public half, so the update verifies the signature without depending
        // on a real release key.
        const updater::SigningKeyPair release = updater::generateSigningKeyPair();
        // The package holds a single script, which creates one table and says nothing about its
        // owner or about rights. Both must come from the way the update runs the script.
        test::writeSignedPackage(package.path(),
                                 {{QStringLiteral("Script/DB/01_noua.sql"),
                                   QByteArrayLiteral("CREATE TABLE Upd_Noua (Nr INTEGER NOT NULL PRIMARY KEY);\n")}},
                                 QStringLiteral("3.0.0.10"), release.privateKey);
        updater::UpdateRequest update;
        update.packageDir = package.path();
        update.publicKey = release.publicKey;
        // The request holds a pointer and not a copy, so the test server must live until runUpdate
        // has returned.
        update.server = &ts.server();
        update.who = ts.credentials();
        update.commonName = db::Server::defaultCommonName();
        update.logDir = logs.path();
        // An empty list means that no script failed. Checked here, a failing script shows its own
        // message instead of turning up below as a table that does not exist.
        QCOMPARE(updater::runUpdate(update).scripts.failureLines(), QStringList());

        // The owner is checked first, because the logins' rights follow from it. Then the full
        // login inserts 1, the reader reads that 1, and the reader's own insert of 2 is refused.
        TARVIX_DB({
            const db::Database administrator = ts.server().openFirm(request.databaseName, ts.credentials());
            QCOMPARE(administrator.scalar(QStringLiteral("SELECT tableowner FROM pg_tables WHERE schemaname = ? "
                                                         "AND tablename = 'upd_noua'"),
                                          {db::Server::schemaName(request.databaseName)}).toString(),
                     admin::LoginRights::ownerGroup(session.common));
            const db::Database f = ts.server().openFirm(request.databaseName, as(full, QStringLiteral("pf")));
            QCOMPARE(refusal(f, QStringLiteral("INSERT INTO Upd_Noua (Nr) VALUES (1)")), QString());
            const db::Database r = ts.server().openFirm(request.databaseName, as(reader, QStringLiteral("pr")));
            QCOMPARE(r.scalar(QStringLiteral("SELECT Nr FROM Upd_Noua")).toInt(), 1);
            QCOMPARE(refusal(r, QStringLiteral("INSERT INTO Upd_Noua (Nr) VALUES (2)")), QStringLiteral("42501"));
        });
    }

    // Code of the owner role on Firme never runs with the administrator's rights, whether the
    // administrator creates a firm or opens the logins window (which reads the firm list).
    void plantedCodeNeverRunsWithAdministratorRights_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<QString>("action");
        // Three traps by four actions give twelve rows, each named after its pair, such as "view,
        // firm edit".
        for (const char* trap : {"trigger", "view", "deferred trigger"})
            for (const char* action : {"firm creation", "logins window", "firm edit", "firm list at login"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(trap), QLatin1String(action))))
                    << trap << action;
    }
    void plantedCodeNeverRunsWithAdministratorRights()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        QFETCH(QString, trap);
        QFETCH(QString, action);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("t_"));
        roles.roles << login;
        // The login must exist before the trap is planted: the trap names it in ALTER ROLE and
        // hides every error, so with an unknown role it would do nothing and the test would pass
        // without having tested anything.
        createLogin(login, QStringLiteral("pt"), true);
        TARVIX_DB(plantTrap(session.common, login, trap));

        // Drops the message left by the creation of the login. Otherwise the check further down,
        // that the action showed something, would hold even if the action did nothing.
        MessageBox::clearLog();
        if (action == QLatin1String("firm creation")) {
            // The request's flag chooses the use of the editor: true opens it for a new firm, with
            // an administrator to connect as, and false opens it on the existing firm, where one
            // changed field is enough to make it write to Firme.
            QWidget* w = WindowRegistry::instance().open(FirmEditorRequest{true});
            setText(w, QStringLiteral("Firma_CF"), QStringLiteral("RO77"));
            setText(w, QStringLiteral("Firma_Nume"), QStringLiteral("Capcana SRL"));
            setText(w, QStringLiteral("NumeBazaDeDate"), QStringLiteral("Firma_Capcana"));
            setText(w, QStringLiteral("Txt_SA"), qEnvironmentVariable("TARVIX_PG_USER"));
            setText(w, QStringLiteral("Txt_Sa_Pass"), QStringLiteral("x"));
            click(w, QStringLiteral("CmdCreazaFirma"));
        } else if (action == QLatin1String("firm edit")) {
            QWidget* w = WindowRegistry::instance().open(FirmEditorRequest{false});
            setText(w, QStringLiteral("Firma_Telefon"), QStringLiteral("0744"));
            click(w, QStringLiteral("CmdRetine"));
        } else if (action == QLatin1String("firm list at login")) {
            try {
                // The list itself is not checked. What counts is that reading Firme on the
                // administrator's connection gives the trap its chance to run.
                LoginService::firmList(session.common);
            } catch (const db::DbError&) {
                // refusing the list is safe too (a deferred trigger is refused outright)
            }
        } else {
            // Creating a second login makes the window read the firm list after the trap has been
            // planted. It needs a name of its own, since the first login already exists.
            const QString other = uniqueName(QStringLiteral("o_"));
            roles.roles << other;
            createLogin(other, QStringLiteral("po"), false);
        }
        // The action may succeed or be refused, depending on the trap, so only the presence of a
        // message is asked for. It shows that the window really acted. Reading the list at login
        // opens no window and is left out.
        if (action != QLatin1String("firm list at login"))
            QVERIFY(!MessageBox::log().isEmpty());
        // This is the result that counts for all twelve rows: the trap hides its failures, so only
        // the login's attribute on the server tells whether it worked. If the check fails, the
        // messages shown are printed with it.
        QVERIFY2(!isSuperuser(session.common, login), qPrintable(shownTexts().join(QLatin1Char('\n'))));
        WindowRegistry::instance().closeAll();
    }

    // Two servers whose database names share their first 40 characters have groups of their
    // own: a login of one neither writes to nor changes the other.
    void serversWithLongNamesDoNotShareGroups()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        // Declared before the two databases and so destroyed after them. Roles belong to the whole
        // cluster, and those with objects or rights in a database can be dropped only when these
        // are gone.
        RoleCleanup roles;
        const QString stem = QStringLiteral("tarvix_server_cu_nume_foarte_lung_comun_");
        // Guards the premise of the test: if someone edits the text above, the names must still
        // differ for the first time at character 41.
        QCOMPARE(stem.size(), 40);
        // Both names end in the same unique part and differ only by the letter a or b before it.
        // Group names built from the first 40 characters alone would be equal for both. Lower case
        // is needed because NamedPgDatabase creates the database with an unquoted name.
        const QString suffix = uniqueName(QString()).toLower();
        NamedPgDatabase first(stem + QStringLiteral("a") + suffix);
        NamedPgDatabase second(stem + QStringLiteral("b") + suffix);
        const QString login = uniqueName(QStringLiteral("l_"));
        roles.roles << login;
        // This variable does not hide the namespace of the same name: before :: the compiler looks
        // only for namespaces and types, so admin::LoginRights below still works.
        db::Credentials admin;
        admin.user = qEnvironmentVariable("TARVIX_PG_USER");
        // Only the first server grants the login anything; the second is merely shared with its
        // own groups. The login can still connect to the second, because roles are known to the
        // whole cluster, but there both the insert and the DROP TABLE must fail with 42501, while
        // the insert on its own server goes through.
        TARVIX_DB({
            QList<db::Database> commons;
            for (NamedPgDatabase* d : {&first, &second}) {
                d->server.createDatabase(QStringLiteral("ComunTarv"), admin);
                commons << d->server.openCommon(admin);
                db::SchemaInstaller::upgrade(commons.last(), db::SchemaKind::Common);
                // The names are listed inside the loop, as soon as each common database is ready,
                // so a failure at the second server still leaves the first one's groups to the
                // cleanup.
                roles.roles << admin::LoginRights::ownerGroup(commons.last())
                            << admin::LoginRights::writerGroup(commons.last())
                            << admin::LoginRights::readerGroup(commons.last());
            }
            QVERIFY(admin::LoginRights::ownerGroup(commons.at(0)) != admin::LoginRights::ownerGroup(commons.at(1)));
            QVERIFY(admin::LoginRights::readerGroup(commons.at(0)) != admin::LoginRights::readerGroup(commons.at(1)));
            QVERIFY(admin::LoginRights::createLogin(first.server, commons.at(0), login, QStringLiteral("pl")));
            admin::LoginRights::grantDatabase(commons.at(0), QStringLiteral("ComunTarv"), login, true);
            admin::LoginRights::shareDatabase(commons.at(1), QStringLiteral("ComunTarv"));

            const db::Database own = first.server.openCommon(as(login, QStringLiteral("pl")));
            QCOMPARE(refusal(own, QStringLiteral("INSERT INTO Firme (Cod_Fiscal, DataBaseName) VALUES ('RO1', 'F1')")), QString());
            const db::Database foreign = second.server.openServer(as(login, QStringLiteral("pl")));
            QCOMPARE(refusal(foreign, QStringLiteral("INSERT INTO comuntarv.Firme (Cod_Fiscal, DataBaseName) VALUES ('RO1', 'F1')")),
                     QStringLiteral("42501"));
            QCOMPARE(refusal(foreign, QStringLiteral("DROP TABLE comuntarv.Firme")), QStringLiteral("42501"));
        });
    }

    // The session logged in with a name and password although the stored setting says
    // operating-system login: "Reindexare" logs in as the session did (and is told, as that
    // full login, that the administrator reindexes).
    void reindexLogsInAsTheSessionDid()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("x_"));
        roles.roles << login;
        createLogin(login, QStringLiteral("px"), true);
        AppState& s = AppState::instance();
        // The two flags contradict each other on purpose: the first is the stored setting, the
        // second tells how the running session logged in. The command must follow the second and
        // use the name and password below.
        s.UseWindowsSecurity = true;
        s.SessionOsSecurity = false;
        s.LoginUserName = login;
        s.LoginPassword = QStringLiteral("px");
        MessageBox::clearLog();
        admin::MaintenanceCommands::reindex();
        // The end of the message names the login that the server refused, which shows whose rights
        // the command really used.
        QVERIFY2(shownTexts().value(0).startsWith(QStringLiteral("Eroare : 42501\r\nReindexarea bazei de date"))
                     && shownTexts().value(0).endsWith(QStringLiteral("utilizatorul %1 nu are acest drept.").arg(login)),
                 qPrintable(shownTexts().value(0)));
    }

    // The last column is a part of the first message shown, not the whole text. Each row breaks a
    // single rule, apart from "missing", which leaves all the boxes empty.
    void createLoginRefusals_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("text");
        const QString invalid = QStringLiteral("nu este valid");
        // Parola and parola differ in one capital letter, so the two entries must be compared with
        // case. The login name itself is valid here, which leaves the password as the only reason
        // for refusal.
        QTest::newRow("case differs") << QStringLiteral("ion_x") << QStringLiteral("Parola") << QStringLiteral("parola")
                                      << QStringLiteral("Parola si confirmarea parolei nu sunt identice");
        QTest::newRow("apostrophe") << QStringLiteral("o'brien") << QStringLiteral("p") << QStringLiteral("p") << invalid;
        QTest::newRow("blank") << QStringLiteral("ion pop") << QStringLiteral("p") << QStringLiteral("p") << invalid;
        QTest::newRow("quote") << QStringLiteral("a\"b") << QStringLiteral("p") << QStringLiteral("p") << invalid;
        // PostgreSQL reserves role names that begin with pg_ for itself and would refuse to create
        // one.
        QTest::newRow("reserved") << QStringLiteral("pg_ion") << QStringLiteral("p") << QStringLiteral("p") << invalid;
        // The message expected first is that of the confirmation box, the last one on the form:
        // the empty boxes are reported from the end to the beginning, as passwordChange also
        // shows.
        QTest::newRow("missing") << QString() << QString() << QString()
                                 << QStringLiteral("Confirmare Parola  -  Obligatoriu de completat !");
    }
    void createLoginRefusals()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, text);
        TempInstallation inst;
        TestServer ts(db::Engine::Postgres);
        AdminSession session(ts);
        QWidget* w = connectedUsersWindow();
        setText(w, QStringLiteral("Txt_User"), login);
        setText(w, QStringLiteral("Txt_Pass"), password);
        setText(w, QStringLiteral("Txt_RePass"), confirmation);
        click(w, QStringLiteral("CmdOk"));
        QVERIFY(!MessageBox::log().isEmpty());
        QVERIFY2(MessageBox::log().at(0).text.contains(text), qPrintable(MessageBox::log().at(0).text));
        // A refused entry leaves the window open so that it can be corrected.
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Users")));
        // Binds only for the row with the empty login: three empty boxes must give three messages
        // and not stop at the first. For the other rows the left side is already true.
        QVERIFY(!login.isEmpty() || MessageBox::log().size() == 3);
        // The message alone would not show that the server was left untouched, so the roles are
        // looked up as well. With an empty name there is nothing to look up.
        if (!login.isEmpty())
            QVERIFY(!roleExists(session.common, login));
    }

    void administratorConnectionRefused()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        TempInstallation inst;
        TestServer ts(db::Engine::Postgres);
        AdminSession session(ts);
        QWidget* w = openWindow(QStringLiteral("Frm_Users"));
        // The test cluster asks for no password, but PostgreSQL still refuses a role that does not
        // exist, so the wrong name is what makes the connection fail.
        setText(w, QStringLiteral("Txt_SA"), QStringLiteral("nu_exista_admin"));
        setText(w, QStringLiteral("Txt_Sa_Pass"), QStringLiteral("x"));
        click(w, QStringLiteral("CmdOK_sa"));
        QCOMPARE(MessageBox::log().size(), 1);
        // Only the fixed beginning is compared; what follows the line break comes from the failed
        // connection and may vary.
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare la conectare database 'Master'\r\n")));
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("EROARE"));
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("CmdOk"))->isVisible());
    }

    void passwordsReachTheServerIntact_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("Parola2008");
        // Unescaped, the password is a'b;c=d"e\f$g. These are characters that can end or split an
        // SQL literal or a connection string unless they are quoted at every step.
        QTest::newRow("quotes and separators") << QStringLiteral("a'b;c=d\"e\\f$g");
        QTest::newRow("romanian letters") << QStringLiteral("Țară și mâine");
        // PostgreSQL's SCRAM login normalises passwords by SASLprep, which turns U+FB01 into the
        // two letters fi and U+00A0 into a blank, giving "final x". Creation and login must agree
        // on the result, or the login is locked out by its own password.
        QTest::newRow("ligature and no-break space") << QStringLiteral("\uFB01nal\u00A0x");
    }
    void passwordsReachTheServerIntact()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        QFETCH(QString, password);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("p_"));
        roles.roles << login;
        createLogin(login, password, false);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Utilizatorul a fost creat")});
        // The connection is the check: the server accepts it only if the password stored at
        // creation matches the one sent now, character for character or after the same
        // normalisation.
        TARVIX_DB(ts.server().openCommon(as(login, password)));
    }

    void passwordChange()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        PgLogins pg;
        [[maybe_unused]] auto& [roles, inst, ts, session] = pg;
        const QString login = uniqueName(QStringLiteral("s_"));
        roles.roles << login;
        createLogin(login, QStringLiteral("veche"), true);
        // Makes the login that changes its password the one the program is running as, with the
        // old password remembered. The check of LoginPassword further down depends on this.
        AppState::instance().UseWindowsSecurity = false;
        AppState::instance().LoginUserName = login;
        AppState::instance().LoginPassword = QStringLiteral("veche");

        // Fills and confirms the window once and leaves its messages in the log. It closes after
        // either outcome, so each call opens it anew.
        auto change = [&](const QString& oldPassword, const QString& newPassword) {
            MessageBox::clearLog();
            QWidget* w = openWindow(QStringLiteral("Frm_ChangePass"));
            setText(w, QStringLiteral("Txt_User"), login);
            setText(w, QStringLiteral("Txt_OldPass"), oldPassword);
            setText(w, QStringLiteral("Txt_NewPass"), newPassword);
            click(w, QStringLiteral("CmdOk"));
            // Inside a lambda a failed QVERIFY returns only from the lambda: the test is marked as
            // failed but its next steps still run.
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_ChangePass")));
        };
        // With a wrong old password the change must fail and leave things as they were, so the old
        // password still opens a connection afterwards.
        change(QStringLiteral("gresita"), QStringLiteral("noua"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare la modificare parola\r\n")));
        TARVIX_DB(ts.server().openCommon(as(login, QStringLiteral("veche"))));

        change(QStringLiteral("veche"), QStringLiteral("noua"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Parola a fost modificata")});
        TARVIX_DB(ts.server().openCommon(as(login, QStringLiteral("noua"))));
        // Accepting the new password is not enough: the old one must stop working too.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ts.server().openCommon(as(login, QStringLiteral("veche"))));
        // The session keeps its password for later connections, such as the one made by the
        // reindex command. If it were not replaced here, those would be refused from now on.
        QCOMPARE(AppState::instance().LoginPassword, QStringLiteral("noua"));

        // All three boxes empty: three messages, no call.
        MessageBox::clearLog();
        QWidget* w = openWindow(QStringLiteral("Frm_ChangePass"));
        click(w, QStringLiteral("CmdOk"));
        // The boxes are reported from the last to the first, and the order is part of the
        // comparison.
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Parola noua  -  Obligatoriu de completat !"),
                                            QStringLiteral("Parola veche  -  Obligatoriu de completat !"),
                                            QStringLiteral("Nume utilizator  -  Obligatoriu de completat !")}));
    }
};

// Starts the tests with a Qt application object, which widgets need. The include that follows must
// stay at the end: the class with Q_OBJECT is defined in this source file, and its generated code
// has to come after the definition.
QTEST_MAIN(TestLoginRights)
#include "tst_loginrights.moc"
