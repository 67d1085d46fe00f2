#pragma once

#include "database/DbError.h"
#include "database/Server.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tarvix::test {

// A fresh, empty server for one test: a temporary SQLite folder, or a new PostgreSQL database
// on the test cluster that scripts/pg-test-server starts (found through TARVIX_PG_HOST,
// TARVIX_PG_PORT and TARVIX_PG_USER). Everything it made is removed when it goes.
class TestServer {
public:
    explicit TestServer(db::Engine engine);
    ~TestServer();

    db::Engine engine() const { return m_engine; }
    const db::Server& server() const { return *m_server; }
    db::Credentials credentials() const { return m_credentials; }

    // Creates ComunTarv (and a firm database) with the current schema.
    db::Database createCommon();
    db::Database createFirm(const QString& firmName);

    // True when this engine can run here; PostgreSQL needs the test cluster.
    static bool available(db::Engine engine);
    static QString engineName(db::Engine engine);

private:
    db::Engine m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Server> m_server;
    db::Credentials m_credentials;
    QString m_pgDatabase;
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
