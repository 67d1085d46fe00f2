#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/ReadOnlyQuery.h"
#include "database/ReadOnlySession.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// A firm database (the common one reachable from it) with a small table, a sequence on
// PostgreSQL, and a PRAGMA value on SQLite, whose state shows whether anything was changed.
struct Fixture {
    TestServer ts;
    Database common;
    Database firm;

    explicit Fixture(Engine engine) : ts(engine)
    {
        std::tie(common, firm) = ts.createCommonAndFirm(QStringLiteral("Proba"));
        firm.execScript(QStringLiteral("CREATE TABLE Proba (Cod CI_TEXT NOT NULL PRIMARY KEY, Nr INTEGER);"));
        for (const auto& [code, number] : {std::pair{"B", 2}, {"A", 1}, {"C", 3}})
            firm.exec(QStringLiteral("INSERT INTO Proba (Cod, Nr) VALUES (?, ?)"), {QString::fromLatin1(code), number});
        if (engine == Engine::Postgres)
            firm.exec(QStringLiteral("CREATE SEQUENCE proba_seq"));
    }

    // What a change would alter: the rows, the sequence, the file's user version.
    QString state() const
    {
        QString s =
            firm.query(QStringLiteral("SELECT Cod FROM Proba ORDER BY Cod")).rowCount() == 3 ? "rows" : "changed";
        s += QLatin1Char(' ') + firm.scalar(QStringLiteral("SELECT SUM(Nr) FROM Proba")).toString();
        if (ts.engine() == Engine::Postgres)
            s += QLatin1Char(' ') + firm.scalar(QStringLiteral("SELECT last_value FROM proba_seq")).toString();
        else
            s += QLatin1Char(' ') + firm.scalar(QStringLiteral("PRAGMA user_version")).toString();
        return s;
    }
};

} // namespace

class TestReadOnlyQuery : public QObject {
    Q_OBJECT

private slots:
    // A query reads the firm's rows in its own order and the common tables through the firm's
    // connection; a comment on its last line and the semicolons that end it are part of one
    // statement.
    void readsRows_data() { test::addEngineRows(); }
    void readsRows()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine);
            const ResultSet rows = ReadOnlyQuery::run(
                f.firm, QStringLiteral("SELECT Cod, Nr FROM Proba ORDER BY Nr DESC -- cele mai mari"));
            QCOMPARE(rows.rowCount(), 3);
            QCOMPARE(rows.value(0, QStringLiteral("Cod")).toString(), QStringLiteral("C"));
            QCOMPARE(rows.value(2, QStringLiteral("Cod")).toString(), QStringLiteral("A"));
            const ResultSet country =
                ReadOnlyQuery::run(f.firm, QStringLiteral("SELECT Tara_DESC FROM Tari WHERE Tara_COD = 'RO' ; ;\n"));
            QCOMPARE(country.rowCount(), 1);
            QCOMPARE(f.firm.transactionDepth(), 0);
        });
    }

    // Texts that a check of their words lets through and that would change data, state or
    // files, or run several statements: each is refused with an error and nothing changes.
    void refusesChanges_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        const QList<std::pair<const char*, const char*>> both = {
            {"second statement", "SELECT 1; TRUNCATE Proba"},
            {"second statement in a literal's place", "SELECT ';'; DELETE FROM Proba"},
            {"data-modifying common table expression", "WITH d AS (DELETE FROM Proba RETURNING *) SELECT * FROM d"},
            {"closes the derived table", "SELECT 1) q; DELETE FROM Proba; SELECT * FROM (SELECT 1"},
        };
        const QList<std::pair<const char*, const char*>> sqlite = {
            {"writing PRAGMA", "PRAGMA user_version = 7"},
            {"query_only off", "PRAGMA query_only = 0"},
            {"vacuum into a file", "VACUUM INTO 'copie.sqlite'"},
            {"attach without the word DATABASE", "ATTACH 'alta.sqlite' AS alta"},
        };
        const QList<std::pair<const char*, const char*>> postgres = {
            {"truncate", "TRUNCATE Proba"},
            {"nextval in a SELECT", "SELECT nextval('proba_seq')"},
            {"copy to a server file", "COPY (SELECT 1) TO '/tmp/tarvix_copie.txt'"},
            {"lock", "LOCK TABLE Proba"},
            {"read-write again", "SELECT set_config('transaction_read_only', 'off', true)"},
        };
        for (const auto& [name, sql] : both)
            for (Engine engine : {Engine::Sqlite, Engine::Postgres})
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name)
                    << engine << QString::fromLatin1(sql);
        for (const auto& [name, sql] : sqlite)
            QTest::addRow("sqlite %s", name) << Engine::Sqlite << QString::fromLatin1(sql);
        for (const auto& [name, sql] : postgres)
            QTest::addRow("postgres %s", name) << Engine::Postgres << QString::fromLatin1(sql);
    }
    void refusesChanges()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        TARVIX_DB({
            Fixture f(engine);
            const QString before = f.state();
            QVERIFY_THROWS_EXCEPTION(DbError, ReadOnlyQuery::run(f.firm, sql));
            QCOMPARE(f.state(), before);
            QVERIFY(!QFileInfo::exists(QStringLiteral("copie.sqlite")));
            QVERIFY(!QFileInfo::exists(QStringLiteral("alta.sqlite")));
            // The connection is as it was: no transaction left open, and it writes again.
            QCOMPARE(f.firm.transactionDepth(), 0);
            f.firm.exec(QStringLiteral("UPDATE Proba SET Nr = Nr + 1 WHERE Cod = ?"), {QStringLiteral("A")});
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Nr FROM Proba WHERE Cod = 'A'")).toInt(), 2);
        });
    }

    // The session itself, whatever statement it is given: it reads, and refuses every change.
    void sessionRefusesChanges_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        const QList<std::pair<const char*, const char*>> both = {
            {"insert", "INSERT INTO Proba (Cod, Nr) VALUES ('X', 9)"},
            {"update", "UPDATE Proba SET Nr = 0"},
            {"create", "CREATE TABLE Alta (A INTEGER)"},
            {"drop", "DROP TABLE Proba"},
        };
        for (const auto& [name, sql] : both)
            for (Engine engine : {Engine::Sqlite, Engine::Postgres})
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name)
                    << engine << QString::fromLatin1(sql);
        QTest::addRow("sqlite writing PRAGMA") << Engine::Sqlite << QStringLiteral("PRAGMA user_version = 7");
        QTest::addRow("sqlite query_only off") << Engine::Sqlite << QStringLiteral("PRAGMA query_only = 0");
        QTest::addRow("sqlite attach") << Engine::Sqlite << QStringLiteral("ATTACH DATABASE 'alta.sqlite' AS alta");
        QTest::addRow("sqlite detach") << Engine::Sqlite << QStringLiteral("DETACH DATABASE comuntarv");
        QTest::addRow("sqlite temporary table") << Engine::Sqlite << QStringLiteral("CREATE TEMP TABLE t (a INTEGER)");
        QTest::addRow("postgres data-modifying common table expression")
            << Engine::Postgres << QStringLiteral("WITH d AS (DELETE FROM Proba RETURNING *) SELECT * FROM d");
        QTest::addRow("postgres truncate") << Engine::Postgres << QStringLiteral("TRUNCATE Proba");
    }
    void sessionRefusesChanges()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        TARVIX_DB({
            Fixture f(engine);
            const QString before = f.state();
            {
                ReadOnlySession session(f.firm, 10000);
                QCOMPARE(session.database().scalar(QStringLiteral("SELECT COUNT(*) FROM Proba")).toInt(), 3);
                QVERIFY_THROWS_EXCEPTION(DbError, session.database().exec(sql));
            }
            QCOMPARE(f.state(), before);
            QVERIFY(!QFileInfo::exists(QStringLiteral("alta.sqlite")));
            QCOMPARE(f.firm.transactionDepth(), 0);
        });
    }

    // What a statement sets for its connection ends with it: the firm's connection still finds
    // the firm's tables afterwards.
    void settingsEndWithTheStatement()
    {
        TARVIX_REQUIRE_ENGINE(Engine::Postgres);
        TARVIX_DB({
            Fixture f(Engine::Postgres);
            ReadOnlyQuery::run(f.firm, QStringLiteral("SELECT set_config('search_path', 'public', false)"));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Proba")).toInt(), 3);
        });
    }

    // A query that runs past the time-out is stopped with an error.
    void stopsAtTimeOut_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::newRow("sqlite") << Engine::Sqlite
                                << QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                                  "WHERE n < 2000000000) SELECT COUNT(*) FROM c");
        QTest::newRow("postgres") << Engine::Postgres << QStringLiteral("SELECT pg_sleep(60)");
    }
    void stopsAtTimeOut()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        TARVIX_DB({
            Fixture f(engine);
            QVERIFY_THROWS_EXCEPTION(DbError, ReadOnlyQuery::run(f.firm, sql, 50));
            QCOMPARE(f.firm.transactionDepth(), 0);
            QCOMPARE(ReadOnlyQuery::run(f.firm, QStringLiteral("SELECT Cod FROM Proba")).rowCount(), 3);
        });
    }

    // On SQLite a statement is bounded in what it may take, not only in time: a value made in
    // one step past the length bound, a text of SQL past its own, and the memory the engine
    // holds; each is refused in Romanian, in a moment, and the connection goes on.
    void sqliteStatementsAreBounded_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("a blob of a gigabyte") << QStringLiteral("SELECT length(zeroblob(1000000000))")
                                              << QStringLiteral("O valoare este prea mare pentru baza de date.");
        QTest::newRow("a text of a gigabyte") << QStringLiteral("SELECT length(replace(hex(zeroblob(30000000)), '0', 'xxxx'))")
                                              << QStringLiteral("O valoare este prea mare pentru baza de date.");
        QTest::newRow("texts joined past the bound")
            << QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100) "
                              "SELECT length(group_concat(zeroblob(1000000))) FROM c")
            << QStringLiteral("O valoare este prea mare pentru baza de date.");
        QTest::newRow("memory held past the bound")
            << QStringLiteral("WITH RECURSIVE c(n, t) AS (SELECT 1, hex(zeroblob(500)) UNION ALL SELECT n + 1, t FROM c "
                              "WHERE n < 50000) SELECT length(group_concat(t)), length(group_concat(t || 'a')), "
                              "length(group_concat(t || 'b')), length(group_concat(t || 'c')), "
                              "length(group_concat(t || 'd')), length(group_concat(t || 'e')) FROM c")
            << QStringLiteral("Interogarea a fost oprita: a depasit memoria maxima de 256 MB.");
        QTest::newRow("a text of SQL past its bound")
            << QStringLiteral("SELECT 1 /*") + QString(300000, u'x') + QStringLiteral("*/")
            << QStringLiteral("Scriptul SQL este prea lung (cel mult 262144 caractere).");
        QTest::newRow("time past the bound")
            << QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000000000) SELECT COUNT(*) FROM c")
            << QStringLiteral("Interogarea a fost oprita: a depasit timpul maxim de 0.5 secunde.");
    }
    void sqliteStatementsAreBounded()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        TARVIX_DB({
            Fixture f(Engine::Sqlite);
            QString got;
            try {
                // The other bounds are given a time far past what they need even on a loaded
                // machine, so that the bound under test is the one that stops the statement.
                ReadOnlyQuery::run(f.firm, sql, message.contains(QStringLiteral("timpul")) ? 500 : 90000);
            } catch (const DbError& e) {
                got = e.message().section(QStringLiteral("\r\n"), 0, 0);
            }
            QCOMPARE(got, message);
            QCOMPARE(ReadOnlyQuery::run(f.firm, QStringLiteral("SELECT Cod FROM Proba")).rowCount(), 3);
        });
    }
};

QTEST_GUILESS_MAIN(TestReadOnlyQuery)
#include "tst_readonlyquery.moc"
