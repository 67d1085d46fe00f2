/*
 * Checks the text side of the database layer without opening a database: cutting a script into
 * statements, translating it for each engine, the numbering of the schema steps, and reading a
 * server name into a location. Splitting and name parsing are table driven, so a slot ending in
 * _data supplies the rows and its partner runs once per row. The slots share no state and can run
 * in any order.
 */
#include "database/EngineDialect.h"
#include "database/SchemaScripts.h"
#include "database/ServerLocation.h"

#include <QTest>

using namespace tarvix::db;

class TestSchemaScripts : public QObject {
    Q_OBJECT

private slots:
    // The expected texts fix the form of a split statement: without its closing semicolon, the
    // line breaks between statements or a comment standing before it.
    void splitStatements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two") << "CREATE TABLE a (x INTEGER);\nCREATE TABLE b (y INTEGER);"
                             << QStringList{"CREATE TABLE a (x INTEGER)", "CREATE TABLE b (y INTEGER)"};
        // Only the semicolon after the closing parenthesis ends a statement here. The doubled
        // quote in 'it''s' must not be taken for the end of the text, and it comes back still
        // doubled.
        QTest::newRow("semicolon in text and comment")
            << "-- a; comment\nINSERT INTO t VALUES ('x;y', 'it''s');\n"
            << QStringList{"INSERT INTO t VALUES ('x;y', 'it''s')"};
        // The two semicolons between BEGIN and END belong to the body; the one after END closes
        // the trigger, so this gives two statements, not four.
        QTest::newRow("trigger body stays whole")
            << "CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  UPDATE b SET y = 1;\n  UPDATE b SET y = 2;\nEND;\nSELECT 1;"
            << QStringList{"CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  UPDATE b SET y = 1;\n  UPDATE b SET y = 2;\nEND",
                           "SELECT 1"};
        QTest::newRow("dollar body stays whole")
            << "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql;"
            << QStringList{"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql"};
        QTest::newRow("no final semicolon") << "SELECT 2" << QStringList{"SELECT 2"};
    }
    void splitStatements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(SchemaScripts::splitStatements(script), statements);
    }

    // One source script serves both engines: column type words are replaced by the engine's own,
    // and a line ending in an engine mark is kept only for that engine.
    void translateScript()
    {
        const QString script = QStringLiteral("CREATE TABLE t (Id ID_KEY, Nume CI_TEXT, Poza BLOB_DATA);\n"
                                              "SELECT 1; -- @sqlite\nSELECT 2; -- @postgres");
        const QString sqlite = EngineDialect::of(Engine::Sqlite).translateScript(script);
        const QString pg = EngineDialect::of(Engine::Postgres).translateScript(script);
        QVERIFY(sqlite.contains(QStringLiteral("Nume TEXT COLLATE NOCASE")));
        QVERIFY(sqlite.contains(QStringLiteral("Id INTEGER PRIMARY KEY AUTOINCREMENT")));
        QVERIFY(sqlite.contains(QStringLiteral("SELECT 1;")) && !sqlite.contains(QStringLiteral("SELECT 2")));
        QVERIFY(pg.contains(QStringLiteral("Nume CITEXT")) && pg.contains(QStringLiteral("Poza BYTEA")));
        QVERIFY(pg.contains(QStringLiteral("SELECT 2;")) && !pg.contains(QStringLiteral("SELECT 1")));
    }

    void schemaStepsAreNumberedWithoutGaps()
    {
        // Each kind counts from 1 on its own. Versions 1, 2, 4 would fail at the third step, where
        // 3 is expected, and a repeated or misplaced version fails in the same way.
        for (SchemaKind kind : {SchemaKind::Common, SchemaKind::Firm}) {
            int expected = 1;
            for (const SchemaStep& step : SchemaScripts::steps(kind))
                QCOMPARE(step.version, expected++);
        }
    }

    void parseServerName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("folderOrHost");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        // For a folder the port and database columns are only fillers, since they are compared for
        // Postgres rows alone.
        QTest::newRow("local") << "(local)" << false << "/data/Tarvix/Data" << 5432 << "";
        QTest::newRow("empty") << "" << false << "/data/Tarvix/Data" << 5432 << "";
        QTest::newRow("folder") << "/srv/tarvix/" << false << "/srv/tarvix" << 5432 << "";
        QTest::newRow("pg") << "postgresql://db.firma.ro/tarvix" << true << "db.firma.ro" << 5432 << "tarvix";
        QTest::newRow("pg port") << "postgresql://srv:5433/tv" << true << "srv" << 5433 << "tv";
        // A socket directory stands in the host's place with its slashes written as %2F, and must
        // come back decoded.
        QTest::newRow("pg socket") << "postgresql://%2Fvar%2Frun%2Fpostgresql:5432/tv" << true << "/var/run/postgresql"
                                   << 5432 << "tv";
    }
    void parseServerName()
    {
        QFETCH(QString, name);
        QFETCH(bool, postgres);
        QFETCH(QString, folderOrHost);
        QFETCH(int, port);
        QFETCH(QString, database);
        const ServerLocation loc = ServerLocation::parse(name, QStringLiteral("/data/Tarvix"));
        QCOMPARE(loc.engine == Engine::Postgres, postgres);
        QCOMPARE(postgres ? loc.host : loc.folder, folderOrHost);
        if (postgres) {
            QCOMPARE(loc.port, port);
            // The second parse gets an empty base folder, so the name written out has to carry the
            // host and database by itself.
            QCOMPARE(loc.database, database);
            // The setting form reads back to the same place.
            const ServerLocation again = ServerLocation::parse(loc.toServerName(), QString());
            QCOMPARE(again.host, loc.host);
            QCOMPARE(again.database, loc.database);
        }
    }
};

QTEST_GUILESS_MAIN(TestSchemaScripts)
#include "tst_schemascripts.moc"
