#pragma once

#include "database/DbError.h"
#include "database/SchemaScripts.h"
#include "database/Server.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <tuple>
#include <utility>

namespace tarvix::test {

// A fresh, empty server for one test: a temporary SQLite folder, or a new PostgreSQL database
// on the test cluster that scripts/pg-test-server starts (found through TARVIX_PG_HOST,
// TARVIX_PG_PORT and TARVIX_PG_USER). Everything it made is removed when it goes.
// The PostgreSQL database is made when first needed: by server(), empty, or by the first
// createCommon(), as a copy of a template that holds the installed schema (SchemaTemplates).
class TestServer {
public:
    explicit TestServer(db::Engine engine);
    ~TestServer();

    db::Engine engine() const { return m_engine; }
    const db::Server& server() const;
    db::Credentials credentials() const { return m_credentials; }

    // Creates ComunTarv (and a firm database) with the current schema, copied from a template
    // when the server is still untouched (SQLite: when no database of the name is there).
    db::Database createCommon();
    db::Database createFirm(const QString& firmName);
    // Both (common, firm), on PostgreSQL from one template (a firm made after createCommon()
    // is installed step by step there).
    std::pair<db::Database, db::Database> createCommonAndFirm(const QString& firmName);

    // True when this engine can run here; PostgreSQL needs the test cluster.
    static bool available(db::Engine engine);
    static QString engineName(db::Engine engine);

private:
    // Makes the PostgreSQL database, as a copy of `templateName` when given; false when it was
    // made before.
    bool makePgDatabase(const QString& templateName = {}) const;
    // On SQLite, copies the template file of that kind as the database `name`; false on
    // PostgreSQL and when a file of that name is there.
    bool copySqlite(const QString& name, db::SchemaKind kind);

    db::Engine m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Server> m_server;
    db::Credentials m_credentials;
    QString m_pgDatabase;
    mutable bool m_pgMade = false;
};

// Adds the "engine" column and one row per engine to a data-driven test.
void addEngineRows();

// True under CI=true, where a missing PostgreSQL fails instead of skipping.
bool allEnginesRequired();

} // namespace tarvix::test

Q_DECLARE_METATYPE(tarvix::db::Engine)

// Goes on only where `engine` can run: skips the test when PostgreSQL is missing, except under
// CI=true, where a missing PostgreSQL fails it.
#define TARVIX_REQUIRE_ENGINE(engine)                                                       \
    if (!tarvix::test::TestServer::available(engine)) {                                     \
        if (tarvix::test::allEnginesRequired())                                             \
            QFAIL("PostgreSQL test server is not reachable and CI=true");                   \
        QSKIP("PostgreSQL test server not running (scripts/pg-test-server start)");          \
    }

// Fetches the row's engine into `engine` and requires it (TARVIX_REQUIRE_ENGINE).
#define TARVIX_ENGINE()                                                                     \
    QFETCH(tarvix::db::Engine, engine);                                                     \
    TARVIX_REQUIRE_ENGINE(engine)

// Verifies a database step and prints the driver's error when it throws. The step may be a
// braced block whose commas are not in parentheses.
#define TARVIX_DB(...)                                                                                    \
    do {                                                                                                 \
        try {                                                                                            \
            __VA_ARGS__;                                                                                 \
        } catch (const tarvix::db::DbError& e_) {                                                        \
            QFAIL(qPrintable(QStringLiteral("database error: %1 [%2]").arg(e_.message(), e_.nativeCode()))); \
        }                                                                                                \
    } while (false)
