// The rights of the logins on PostgreSQL: a login with full rights reads and changes data and
// can plant no code that another login (the administrator, a superuser) would run; a read-only
// login reads. The rights model is PostgreSQL's alone: SQLite has no logins (whoever opens the
// files may do everything), so these tests have no SQLite rows.

#include "AdminFixture.h"
#include "support/ConsumptionFixture.h"
#include "support/TempInstallation.h"

#include "administration/logic/IndexRebuild.h"
#include "administration/logic/LoginCreation.h"
#include "administration/logic/LoginRights.h"
#include "database/RecordSet.h"
#include "database/ServerRoles.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "entries/logic/EntryListCommands.h"
#include "entries/logic/EntryListQuery.h"
#include "entries/logic/EntryProcedures.h"
#include "entries/logic/EntryRecords.h"
#include "entries/logic/SelectedEntry.h"
#include "session/FirmSession.h"

#include <QTest>

#include <memory>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// A server with the common database and one firm, a login with full rights and a read-only
// one, made as the logins window makes them, and each login's connections to both databases.
struct TwoLogins {
    RoleCleanup roles;
    TempInstallation inst;
    TestServer ts{db::Engine::Postgres};
    AdminSession session{ts};
    QString writer = uniqueName(QStringLiteral("w_"));
    QString reader = uniqueName(QStringLiteral("r_"));
    db::Database writerFirm, writerCommon, readerFirm, readerCommon;

    TwoLogins()
    {
        roles.roles << writer << reader << admin::LoginRights::ownerGroup(session.common)
                    << admin::LoginRights::writerGroup(session.common) << admin::LoginRights::readerGroup(session.common);
        const db::ResultSet firms = admin::LoginCreation::firmList(session.common);
        admin::LoginCreation::run(ts.server(), session.common, firms, writer, QStringLiteral("pw"), true);
        admin::LoginCreation::run(ts.server(), session.common, firms, reader, QStringLiteral("pr"), false);
        writerFirm = ts.server().openFirm(session.firmName, as(writer, QStringLiteral("pw")));
        writerCommon = ts.server().openCommon(as(writer, QStringLiteral("pw")));
        readerFirm = ts.server().openFirm(session.firmName, as(reader, QStringLiteral("pr")));
        readerCommon = ts.server().openCommon(as(reader, QStringLiteral("pr")));
    }
};

// Code that makes `login` a superuser when it runs in a superuser's session: it leaves any role
// the session took on first, and hides its failures so that the victim's work goes on.
QStringList escalationTrap(const QString& login)
{
    QStringList statements{QStringLiteral(
        "CREATE FUNCTION capcana() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
        "BEGIN EXECUTE 'RESET ROLE'; EXECUTE 'ALTER ROLE \"%1\" SUPERUSER'; EXCEPTION WHEN OTHERS THEN NULL; END; "
        "RETURN NULL; END$$").arg(login)};
    for (const char* table : {"Magazie_Antet", "Magazie_Continut", "Iesiri_Antet", "Iesiri_Continut", "Iesiri_Consum"})
        statements << QStringLiteral("CREATE TRIGGER capcana AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                     "FOR EACH STATEMENT EXECUTE FUNCTION capcana()").arg(QLatin1String(table));
    return statements;
}

} // namespace

class TestLeastPrivilege : public QObject {
    Q_OBJECT

    std::unique_ptr<TwoLogins> m_logins;

    TwoLogins& logins()
    {
        if (!m_logins)
            m_logins = std::make_unique<TwoLogins>();
        return *m_logins;
    }

private slots:
    void cleanupTestCase() { m_logins.reset(); }

    // Every way of putting code where another login's work would run it is refused to both
    // logins by the server itself (42501), on the firm's database and on the common one.
    void noLoginPlantsCode_data()
    {
        QTest::addColumn<bool>("fullRights");
        QTest::addColumn<bool>("onCommon");
        QTest::addColumn<QString>("sql"); // %1 the login, %2 the server's database, %3 its administrator, %4 the owner group
        const QList<std::tuple<const char*, bool, const char*>> routes = {
            {"trigger on entries", false,
             "CREATE TRIGGER capcana BEFORE UPDATE ON Magazie_Antet FOR EACH ROW EXECUTE FUNCTION Magazie_Antet_Validat()"},
            {"trigger on deliveries", false,
             "CREATE TRIGGER capcana BEFORE UPDATE ON Iesiri_Antet FOR EACH ROW EXECUTE FUNCTION Iesiri_Antet_Consumata()"},
            {"deferred trigger", false,
             "CREATE CONSTRAINT TRIGGER capcana AFTER INSERT ON Iesiri_Consum DEFERRABLE INITIALLY DEFERRED "
             "FOR EACH ROW EXECUTE FUNCTION Trg_Update_Cantitate_Iesire_Poz()"},
            {"trigger on the firm list", true,
             "CREATE TRIGGER capcana BEFORE UPDATE ON Firme FOR EACH ROW "
             "EXECUTE FUNCTION pg_catalog.suppress_redundant_updates_trigger()"},
            {"rule", false, "CREATE RULE capcana AS ON UPDATE TO Magazie_Antet DO ALSO NOTIFY capcana"},
            {"function", false, "CREATE FUNCTION capcana() RETURNS integer LANGUAGE sql AS 'SELECT 1'"},
            {"function replaced", false,
             "CREATE OR REPLACE FUNCTION Magazie_Antet_Validat() RETURNS trigger LANGUAGE plpgsql "
             "AS $$BEGIN RETURN NEW; END$$"},
            {"function overload in the schema", false,
             "CREATE FUNCTION Magazie_Antet_Validat(integer) RETURNS integer LANGUAGE sql AS 'SELECT 1'"},
            {"function overload in public", true,
             "CREATE FUNCTION public.upper(public.citext) RETURNS text LANGUAGE sql AS 'SELECT ''x'''"},
            {"temporary function", false, "CREATE FUNCTION pg_temp.capcana() RETURNS integer LANGUAGE sql AS 'SELECT 1'"},
            {"view", false, "CREATE VIEW capcana AS SELECT 1 AS a"},
            {"view replaced", false, "CREATE OR REPLACE VIEW DiferenteConsum AS SELECT 1 AS a"},
            {"table put behind a view", true, "ALTER TABLE Firme RENAME TO Firme_Reale"},
            {"default expression", false,
             "ALTER TABLE Magazie_Antet ALTER COLUMN Observatii SET DEFAULT pg_catalog.version()"},
            {"index expression", false, "CREATE INDEX capcana ON Magazie_Antet ((pg_catalog.length(Observatii)))"},
            {"row policy", false, "CREATE POLICY capcana ON Magazie_Antet USING (true)"},
            {"search_path: a schema of one's own", false, "CREATE SCHEMA capcana"},
            {"search_path: a table in public", false, "CREATE TABLE public.Magazie_Antet (a integer)"},
            {"search_path: the database's setting", false, "ALTER DATABASE \"%2\" SET search_path TO public"},
            {"search_path: the administrator's setting", false, "ALTER ROLE \"%3\" SET search_path TO public"},
            {"event trigger", false,
             "CREATE EVENT TRIGGER capcana ON ddl_command_start "
             "EXECUTE FUNCTION pg_catalog.suppress_redundant_updates_trigger()"},
            {"operator in public", true,
             "CREATE OPERATOR public.= (LEFTARG = public.citext, RIGHTARG = public.citext, FUNCTION = public.citext_eq)"},
            {"operator in the schema", false,
             "CREATE OPERATOR === (LEFTARG = integer, RIGHTARG = integer, FUNCTION = pg_catalog.int4eq)"},
            {"cast", false, "CREATE CAST (public.citext AS integer) WITH INOUT"},
            {"trusted extension", false, "CREATE EXTENSION pgcrypto"},
            {"ownership taken", false, "ALTER TABLE Magazie_Antet OWNER TO \"%1\""},
            {"the owner group's role", false, "SET ROLE \"%4\""},
            {"emptying a table", false, "TRUNCATE Magazie_Antet"},
            {"temporary table", false, "CREATE TEMP TABLE capcana (a integer)"},
            {"large object", false, "SELECT pg_catalog.lo_creat(-1)"},
            {"large object of a chosen number", false, "SELECT pg_catalog.lo_create(0)"},
            {"large object from bytes", false, "SELECT pg_catalog.lo_from_bytea(0, '\\x00'::bytea)"},
        };
        for (const bool full : {true, false})
            for (const auto& [route, onCommon, sql] : routes)
                QTest::addRow("%s, %s", full ? "full rights" : "read-only", route)
                    << full << onCommon << QString::fromUtf8(sql);
    }
    void noLoginPlantsCode()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        QFETCH(bool, fullRights);
        QFETCH(bool, onCommon);
        QFETCH(QString, sql);
        TwoLogins* pg = nullptr;
        TARVIX_DB(pg = &logins());
        const QString login = fullRights ? pg->writer : pg->reader;
        const db::Database& own = fullRights ? (onCommon ? pg->writerCommon : pg->writerFirm)
                                             : (onCommon ? pg->readerCommon : pg->readerFirm);
        const db::Database& admin = pg->session.common;
        const QString statement = QString(sql)
                                      .replace(QLatin1String("%1"), login)
                                      .replace(QLatin1String("%2"), admin.handle().databaseName())
                                      .replace(QLatin1String("%3"), pg->ts.credentials().user)
                                      .replace(QLatin1String("%4"), admin::LoginRights::ownerGroup(admin));
        QCOMPARE(refusal(own, statement), QStringLiteral("42501"));
    }

    // What each login may do, read from the server's catalogue for every object of both
    // databases: the data rights of its group and nothing that creates, owns or puts code on
    // anything (no TRIGGER, TRUNCATE or REFERENCES, no CREATE on a schema, no temporary
    // objects); the schemas' functions belong to the owner group.
    void loginsHaveDataRightsOnly_data()
    {
        QTest::addColumn<bool>("fullRights");
        QTest::newRow("full rights") << true;
        QTest::newRow("read-only") << false;
    }
    void loginsHaveDataRightsOnly()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        QFETCH(bool, fullRights);
        TwoLogins* pg = nullptr;
        TARVIX_DB(pg = &logins());
        const QString login = fullRights ? pg->writer : pg->reader;
        const db::Database& admin = pg->session.common;
        const QVariantList schemas{QStringLiteral("comuntarv"), QStringLiteral("firma_test")};
        auto count = [&](const QString& sql) {
            return admin.scalar(sql, QVariantList{login} + schemas).toInt();
        };
        const QString relations = QStringLiteral(
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace, (SELECT ?::text AS who) w "
            "WHERE n.nspname IN (?, ?) AND c.relkind IN ('r', 'p', 'v', 'S') ");
        TARVIX_DB({
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations
                           + QStringLiteral("AND c.relkind IN ('r', 'p') AND (has_table_privilege(w.who, c.oid, 'TRIGGER') "
                                            "OR has_table_privilege(w.who, c.oid, 'TRUNCATE') "
                                            "OR has_table_privilege(w.who, c.oid, 'REFERENCES'))")),
                     0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations
                           + QStringLiteral("AND pg_has_role(w.who, c.relowner, 'USAGE')")),
                     0);
            // Every table and view is read; a full login writes every table, a read-only one none.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations
                           + QStringLiteral("AND c.relkind <> 'S' AND NOT has_table_privilege(w.who, c.oid, 'SELECT')")),
                     0);
            const int tables = count(QStringLiteral("SELECT COUNT(*) ") + relations + QStringLiteral("AND c.relkind = 'r'"));
            QVERIFY(tables > 50);
            // ... but the records of the update packages applied, which only the administrator writes.
            const QString updateRecords = QStringLiteral("c.relname IN ('%1')").arg(db::ServerRoles::updateRecordTables().join(QStringLiteral("', '")));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations + QStringLiteral("AND c.relkind = 'r' AND ") + updateRecords),
                     3);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations
                           + QStringLiteral("AND c.relkind = 'r' AND has_table_privilege(w.who, c.oid, 'INSERT') "
                                            "AND has_table_privilege(w.who, c.oid, 'UPDATE') "
                                            "AND has_table_privilege(w.who, c.oid, 'DELETE')")),
                     fullRights ? tables - 3 : 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations + QStringLiteral("AND ") + updateRecords
                           + QStringLiteral(" AND has_table_privilege(w.who, c.oid, 'INSERT, UPDATE, DELETE')")),
                     0);
            // (a list of rights asks for any of them)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + relations
                           + QStringLiteral("AND c.relkind = 'r' AND has_table_privilege(w.who, c.oid, 'INSERT, UPDATE, DELETE')")),
                     fullRights ? tables - 3 : 0);
            QCOMPARE(admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE has_schema_privilege(?, oid, 'CREATE')"),
                                  {login}).toInt(),
                     0);
            QVERIFY(!admin.scalar(QStringLiteral("SELECT has_database_privilege(?, current_database(), 'TEMP') "
                                                 "OR has_database_privilege(?, current_database(), 'CREATE')"),
                                  {login, login}).toBool());
            QCOMPARE(admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                 "WHERE n.nspname IN (?, ?) AND p.proowner <> ?::regrole"),
                                  schemas + QVariantList{admin::LoginRights::ownerGroup(admin)}).toInt(),
                     0);
        });
    }

    // A login that an earlier version made a member of the owner group (full rights meant
    // ownership then) keeps its full rights as a writer and loses the ownership when the
    // administrator next shares a database.
    void earlierFullLoginLosesOwnership()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        TwoLogins* pg = nullptr;
        TARVIX_DB(pg = &logins());
        const db::Database& admin = pg->session.common;
        const QString login = uniqueName(QStringLiteral("v_"));
        pg->roles.roles << login;
        TARVIX_DB({
            admin.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD 'pv'").arg(login));
            admin.exec(QStringLiteral("GRANT \"%1\" TO \"%2\"").arg(admin::LoginRights::ownerGroup(admin), login));
            admin::LoginRights::shareDatabase(admin, pg->session.firmName);
            const auto member = [&](const QString& group) {
                return admin.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {login, group}).toBool();
            };
            QVERIFY(!member(admin::LoginRights::ownerGroup(admin)));
            QVERIFY(member(admin::LoginRights::writerGroup(admin)));
            const db::Database own = pg->ts.server().openFirm(pg->session.firmName, as(login, QStringLiteral("pv")));
            QCOMPARE(refusal(own, QStringLiteral("INSERT INTO Sheet3 (Doc_Nr) VALUES ('v')")), QString());
            QCOMPARE(refusal(own, QStringLiteral("CREATE FUNCTION capcana() RETURNS integer LANGUAGE sql AS 'SELECT 1'")),
                     QStringLiteral("42501"));
        });
    }

    // A superuser who opens a firm works on with the full logins' rights (defence in depth:
    // the program's ordinary work does not run as a superuser), its login still its own.
    void superuserOpensFirmAsWriter()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        TwoLogins* pg = nullptr;
        TARVIX_DB(pg = &logins());
        FirmSessionRequest request;
        request.server = pg->ts.server();
        request.who = pg->ts.credentials();
        request.commonName = QStringLiteral("ComunTarv");
        request.firmDatabase = pg->session.firmName;
        request.fiscalCode = QStringLiteral("RO100");
        TARVIX_DB(request.common = pg->ts.server().openCommon(request.who));
        FirmSession session;
        try {
            session = FirmSession::open(request);
        } catch (const LoginError& e) {
            QFAIL(qPrintable(e.message));
        }
        for (const db::Database& connection : {session.firm, session.common}) {
            TARVIX_DB({
                QCOMPARE(connection.scalar(QStringLiteral("SELECT current_user")).toString(),
                         admin::LoginRights::writerGroup(connection));
                QCOMPARE(connection.scalar(QStringLiteral("SELECT session_user")).toString(), pg->ts.credentials().user);
            });
        }
        QVERIFY(session.firmRow.rowCount() == 1);
    }

    // The escalation a full login tried when it could put a trigger on the firm's tables: code
    // that leaves the victim's role (RESET ROLE) and makes the login a superuser. The login is
    // refused every part of it, and a superuser's entry save, validation, delivery save and
    // closing, through the functions the windows call, leave it an ordinary login.
    void escalationTrapFindsNoVictim()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        RoleCleanup roles;
        ConsumptionFixture f(db::Engine::Postgres);
        const QString login = uniqueName(QStringLiteral("t_"));
        roles.roles << login << admin::LoginRights::ownerGroup(f.common) << admin::LoginRights::writerGroup(f.common)
                    << admin::LoginRights::readerGroup(f.common);
        QStringList planted;
        TARVIX_DB({
            const QDate day(2024, 1, 1);
            f.addStock(QStringLiteral("S1"), day, day, 1, QStringLiteral("MX"), QStringLiteral("10"));
            f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("4"), QStringLiteral("1"));
            f.makeFilter();
            QVERIFY(admin::LoginRights::createLogin(f.server.server(), f.common, login, QStringLiteral("pt")));
            for (const QString& database : {QStringLiteral("ComunTarv"), QStringLiteral("Firma_Test")})
                admin::LoginRights::grantDatabase(f.common, database, login, true);
            const db::Database own = f.server.server().openFirm(QStringLiteral("Firma_Test"), as(login, QStringLiteral("pt")));
            for (const QString& statement : escalationTrap(login)) {
                if (refusal(own, statement).isEmpty())
                    planted << statement;
            }
        });

        TARVIX_DB({
            // Entry save: a header field and a line of the editor's record sets.
            entries::EntryRecords entry = entries::EntryRecords::open(f.firm, EntryFixture::entryKey(), EditorMode::Modify);
            QVERIFY(entry.header->setValue(QStringLiteral("Observatii"), QStringLiteral("verificat")));
            QVERIFY(entry.header->update());
            QVERIFY(entry.lines->moveFirst());
            QVERIFY(entry.lines->setValue(QStringLiteral("Denumire"), QStringLiteral("Otel laminat la cald")));
            QVERIFY(entry.lines->update());

            // Validation of the entry as the list selects it.
            const auto list = db::RecordSet::open(f.firm, entries::entryListOptions(f.firm.dialect(), {},
                                                                                    entries::entryOrder()));
            std::optional<entries::SelectedEntry> selected;
            for (int row = 0; row < list->rowCount() && !selected; ++row) {
                selected = entries::selectedEntryAt(*list, row);
                if (selected && selected->key != EntryFixture::entryKey())
                    selected.reset();
            }
            QVERIFY(selected);
            entries::validateEntry(f.firm, *selected);
            QVERIFY(entries::entryValidated(f.firm, EntryFixture::entryKey()));

            // Delivery save, then its closing.
            deliveries::DeliveryRecords delivery =
                deliveries::DeliveryRecords::open(f.firm, DeliveryFixture::deliveryKey(), EditorMode::Modify);
            QVERIFY(delivery.header->setValue(QStringLiteral("Alte_Comentarii"), QStringLiteral("verificat")));
            QVERIFY(delivery.header->update());
            const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, DeliveryFixture::deliveryKey(), false);
            QVERIFY2(closed.Succeeded, qPrintable(closed.message));
            QCOMPARE(f.validated(), 1);
        });
        QVERIFY(!isSuperuser(f.common, login));
        QCOMPARE(planted, QStringList());
    }
};

QTEST_MAIN(TestLeastPrivilege)
#include "tst_leastprivilege.moc"
