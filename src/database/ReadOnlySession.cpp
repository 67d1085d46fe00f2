#include "ReadOnlySession.h"
#include "database/EngineDialect.h"
#include "database/Dialect.h"

#include "DbError.h"
#include "SqliteFunctions.h"
#include "TransactionGuard.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// What a statement on the read-only connection may do: read tables and views, call functions,
// recurse in a common table expression, and read a PRAGMA that is given no value. Everything
// else (ATTACH and DETACH, writes, schema changes, transactions) is refused.
int authorize(void*, int action, const char*, const char* fourth, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return fourth == nullptr ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// What a statement may take: its time, and the memory the engine holds beyond what it held
// when the session began. One text or value may not pass ReadOnlySession::MaxValueBytes (an
// engine limit, checked in the step that makes it) and a text of SQL not MaxSqlBytes.
struct Deadline {
    QElapsedTimer started;
    qint64 limitMs = 0;
    qint64 memoryAtStart = 0;
    qint64 memoryLimit = 0;
    ReadOnlySession::Stop stopped = ReadOnlySession::Stop::None;
};

// Asked every so many steps of a statement: a non-zero answer interrupts it.
int pastDeadline(void* data)
{
    auto* deadline = static_cast<Deadline*>(data);
    if (deadline->started.elapsed() > deadline->limitMs) {
        deadline->stopped = ReadOnlySession::Stop::Time;
        return 1;
    }
    if (sqlite3_memory_used() - deadline->memoryAtStart > deadline->memoryLimit) {
        deadline->stopped = ReadOnlySession::Stop::Memory;
        return 1;
    }
    return 0;
}

QString nextReadOnlyConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarvix_readonly_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

struct ReadOnlySession::Sqlite {
    sqlite3* handle = nullptr;
    Deadline deadline;
};

ReadOnlySession::ReadOnlySession(const Database& db, int timeoutMs)
{
    if (!db.isValid())
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    if (db.engine() == Engine::Postgres) {
        m_run = db;
        m_transaction = std::make_unique<TransactionGuard>(db);
        db.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
        db.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qMax(1, timeoutMs)));
        return;
    }

    auto impl = std::make_shared<Database::Impl>();
    impl->connectionName = nextReadOnlyConnectionName();
    impl->engine = db.engine();
    impl->databaseName = db.databaseName();
    impl->storageName = db.storageName();
    {
        QSqlDatabase connection =
            QSqlDatabase::addDatabase(QString::fromLatin1(db.engineDialect().qtDriver()), impl->connectionName);
        connection.setDatabaseName(db.storageName());
        // A private in-memory database (openPrivateMemoryDatabase) is named by a URI.
        const bool uri = db.storageName().startsWith(QLatin1String("file:"));
        connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000")
                                     + (uri ? QStringLiteral(";QSQLITE_OPEN_URI") : QString()));
        if (!connection.open()) {
            const QSqlError err = connection.lastError();
            Database closer(impl); // removes the connection
            throw DbError::fromDriver(db.engine(), err);
        }
    }
    m_run = Database(impl);
    m_sqlite = std::make_unique<Sqlite>();
    m_sqlite->handle = sqliteHandle(m_run.handle());
    if (!m_sqlite->handle || !registerSqliteFunctions(m_run.handle()))
        throw DbError(QStringLiteral("Conexiunea de citire nu a putut fi pregatita."));

    // The databases the connection has attached (the common one of a firm), read-only as the
    // connection's own file, and its temporary views, before anything is refused.
    const ResultSet attached = db.query(QStringLiteral("PRAGMA database_list"));
    for (int row = 0; row < attached.rowCount(); ++row) {
        const QString name = attached.value(row, QStringLiteral("name")).toString();
        const QString file = attached.value(row, QStringLiteral("file")).toString();
        if (name == QLatin1String("main") || name == QLatin1String("temp") || file.isEmpty())
            continue;
        m_run.exec(QStringLiteral("ATTACH DATABASE ? AS ") + db.dialect().quoteIdentifier(name), {file});
    }
    const ResultSet views = db.query(
        QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE type = 'view' AND sql IS NOT NULL ORDER BY rowid"));
    for (int row = 0; row < views.rowCount(); ++row)
        m_run.exec(views.value(row, 0).toString());

    m_run.exec(QStringLiteral("PRAGMA query_only = 1"));
    sqlite3_set_authorizer(m_sqlite->handle, &authorize, nullptr);
    sqlite3_limit(m_sqlite->handle, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    sqlite3_limit(m_sqlite->handle, SQLITE_LIMIT_SQL_LENGTH, MaxSqlBytes);
    m_sqlite->deadline.limitMs = qMax(1, timeoutMs);
    m_sqlite->deadline.memoryAtStart = sqlite3_memory_used();
    m_sqlite->deadline.memoryLimit = MaxMemoryBytes;
    m_sqlite->deadline.started.start();
    sqlite3_progress_handler(m_sqlite->handle, 1000, &pastDeadline, &m_sqlite->deadline);
}

ReadOnlySession::Stop ReadOnlySession::stopped() const
{
    return m_sqlite ? m_sqlite->deadline.stopped : Stop::None;
}

ReadOnlySession::~ReadOnlySession()
{
    if (m_sqlite && m_sqlite->handle) {
        sqlite3_progress_handler(m_sqlite->handle, 0, nullptr, nullptr);
        sqlite3_set_authorizer(m_sqlite->handle, nullptr, nullptr);
    }
    // PostgreSQL: the transaction guard rolls the read-only transaction back.
}

} // namespace tarvix::db
