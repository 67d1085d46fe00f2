/*
 * Runs SQL over one shared Qt connection and keeps the books for its nested transactions. Plain
 * calls go through run(), prepared ones through runPrepared() or, for exec and query on SQLite,
 * straight to the engine; on each path a streamed read still in progress is settled first.
 * begin(), commit() and rollback() keep the depth and the list of levels in step, and callbacks
 * wait in their level until its outcome is known. The methods can be const because this state
 * lives in Impl, which copies share.
 */
#include "Database.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"

#include "DbError.h"
#include "DriverValues.h"
#include "SchemaScripts.h"
#include "SqliteStatementRows.h"
#include "WriteTurns.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <exception>
#include <stdexcept>

namespace tarvix::db {

namespace {

DbError errorOf(Engine engine, const QSqlError& error, const QString& sql)
{
    Q_UNUSED(sql)
    return DbError::fromDriver(engine, error);
}

} // namespace

Database::Impl::~Impl()
{
    // Kept statements go before the connection they were prepared on. The weak pointer in their
    // deleters no longer locks here, so they are deleted at once and not added to
    // failedInTransaction.
    kept.clear();
    {
        // The block ends this handle's life before removeDatabase(), which Qt wants called with no
        // QSqlDatabase for that name still around.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool Database::isOpen() const
{
    return m_impl && handle().isOpen();
}

void Database::close()
{
    // Gives up this object's share only: other copies, and prepared statements, which hold a copy,
    // keep the connection open.
    m_impl.reset();
}

Engine Database::engine() const
{
    // Without a connection the answer is SQLite, so dialect() and engineDialect() still have an
    // engine to look up.
    return m_impl ? m_impl->engine : Engine::Sqlite;
}

const Dialect& Database::dialect() const
{
    return Dialect::of(engine());
}

const EngineDialect& Database::engineDialect() const
{
    return EngineDialect::of(engine());
}

QString Database::databaseName() const
{
    return m_impl ? m_impl->databaseName : QString();
}

QString Database::storageName() const
{
    return m_impl ? m_impl->storageName : QString();
}

QSqlDatabase Database::handle() const
{
    if (!m_impl)
        return QSqlDatabase();
    settleStream();
    // The false stops Qt from opening a closed connection during the lookup, so isOpen() reports
    // the state as it is.
    return QSqlDatabase::database(m_impl->connectionName, false);
}

void Database::holdStream(const void* owner, std::function<void()> settle) const
{
    if (!m_impl)
        return;
    settleStream();
    m_impl->streamOwner = owner;
    m_impl->settleStream = std::move(settle);
}

void Database::releaseStream(const void* owner) const
{
    // A read that a newer one has displaced may still call this; the owner check keeps it from
    // dropping the newer read's callback.
    if (m_impl && m_impl->streamOwner == owner) {
        m_impl->streamOwner = nullptr;
        m_impl->settleStream = nullptr;
    }
}

void Database::settleStream() const
{
    if (!m_impl || !m_impl->settleStream)
        return;
    // The callback is moved out and the fields cleared before it runs, so a settle that calls
    // handle() or releaseStream() finds nothing pending and cannot start itself again.
    const std::function<void()> settle = std::move(m_impl->settleStream);
    m_impl->settleStream = nullptr;
    m_impl->streamOwner = nullptr;
    settle();
}

QSqlQuery Database::run(const QString& sql, const QVariantList& params) const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    auto fail = [&]() -> DbError {
        // The error is read out first, then the query is stored; storing a copy keeps the driver's
        // statement alive after this function unwinds.
        const DbError error = errorOf(m_impl->engine, query.lastError(), sql);
        if (m_impl->depth > 0)
            m_impl->failedInTransaction.append(query);
        return error;
    };
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw fail();
        return query;
    }
    if (!query.prepare(sql))
        throw fail();
    engineDialect().bindValues(query, params);
    if (!query.exec())
        throw fail();
    return query;
}

PreparedStatement Database::prepare(const QString& sql) const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    // A weak pointer, because Impl::kept may hold this query: a strong one in the deleter would
    // make a cycle and the connection would never close.
    const std::weak_ptr<Impl> owner = m_impl;
    std::shared_ptr<QSqlQuery> query(new QSqlQuery(handle()), [owner](QSqlQuery* q) {
        const std::shared_ptr<Impl> impl = owner.lock();
        if (impl && impl->depth > 0)
            impl->failedInTransaction.append(*q);
        delete q;
    });
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        const DbError error = errorOf(m_impl->engine, query->lastError(), sql);
        if (m_impl->depth > 0)
            m_impl->failedInTransaction.append(*query);
        throw error;
    }
    return PreparedStatement(*this, sql, std::move(query));
}

PreparedStatement Database::preparedOnce(const QString& sql) const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    // Found by the exact text, so a difference of one space prepares another statement. Callers
    // with the same text share one query.
    if (const auto found = m_impl->kept.constFind(sql); found != m_impl->kept.constEnd())
        return PreparedStatement(*this, sql, *found);
    PreparedStatement statement = prepare(sql);
    // Only the query is kept, not the PreparedStatement, whose Database copy would hold Impl from
    // inside itself.
    m_impl->kept.insert(sql, statement.m_query);
    return statement;
}

void Database::runPrepared(QSqlQuery& query, const QString& sql, const QVariantList& params) const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    // The query exists already, so handle() is not called on this path and the stream has to be
    // settled here.
    settleStream();
    engineDialect().bindValues(query, params);
    if (!query.exec()) {
        const DbError error = errorOf(m_impl->engine, query.lastError(), sql);
        if (m_impl->depth > 0)
            m_impl->failedInTransaction.append(query);
        throw error;
    }
}

void PreparedStatement::exec(const QVariantList& params) const
{
    if (m_db.engine() == Engine::Sqlite) {
        // This branch bypasses runPrepared(), so it settles the stream itself before using the
        // driver's native statement.
        m_db.settleStream();
        sqliteStatementExec(m_query->result()->handle(), params);
        return;
    }
    m_db.runPrepared(*m_query, m_sql, params);
    m_query->finish();
}

ResultSet PreparedStatement::query(const QVariantList& params) const
{
    if (m_db.engine() == Engine::Sqlite) {
        m_db.settleStream();
        return sqliteStatementRows(m_query->result()->handle(), params);
    }
    m_db.runPrepared(*m_query, m_sql, params);
    ResultSet rows = ResultSet::fromQuery(*m_query);
    // Finishing ends the result but leaves the statement prepared for the next run, so the rows
    // must be taken out first.
    m_query->finish();
    return rows;
}

QVariant PreparedStatement::scalar(const QVariantList& params) const
{
    m_db.runPrepared(*m_query, m_sql, params);
    const QVariant value = m_query->next() ? DriverValues(*m_query).value(*m_query, 0) : QVariant();
    m_query->finish();
    return value;
}

void Database::exec(const QString& sql, const QVariantList& params) const
{
    run(sql, params);
}

int Database::execAffected(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query = run(sql, params);
    // Qt gives -1 when the driver cannot tell the number.
    return query.numRowsAffected();
}

ResultSet Database::query(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query = run(sql, params);
    return ResultSet::fromQuery(query);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query = run(sql, params);
    if (!query.next())
        return {};
    return DriverValues(query).value(query, 0);
}

void Database::execScript(const QString& script) const
{
    // The whole script is translated before it is split. The first failing statement throws, and
    // those before it stay done unless a surrounding transaction is rolled back.
    for (const QString& statement : SchemaScripts::splitStatements(engineDialect().translateScript(script)))
        exec(statement);
}

void Database::begin() const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    if (m_impl->depth == 0) {
        beginWriting();
    } else {
        // At depth 1 this opens tx_1 and the depth becomes 2; commit() and rollback() find the
        // name again as depth minus one. If it throws, neither depth nor levels has changed.
        exec(QStringLiteral("SAVEPOINT tx_%1").arg(m_impl->depth));
    }
    ++m_impl->depth;
    m_impl->levels.append(Impl::Level());
}

void Database::beginWriting() const
{
    WriteTurns* turns = m_impl->writeTurns.get();
    if (!turns) {
        exec(engineDialect().beginWriting());
        return;
    }
    // Pairs waitBegins() with waitEnds() on every way out: the lock obtained, another error, or
    // the wait given up.
    struct Waiting {
        WriteTurns* turns;
        explicit Waiting(WriteTurns* t) : turns(t) { turns->waitBegins(); }
        ~Waiting() { turns->waitEnds(); }
    } waiting(turns);
    // Each try waits up to the connection's busy timeout; a busy lock is tried again until the
    // wait is long.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            exec(engineDialect().beginWriting());
            return;
        } catch (const DbError& e) {
            if (!WriteTurns::isBusy(e))
                throw;
            // Checked only after a failed try, so there is at least one try and the total can pass
            // the limit by the length of the last. With 30 seconds, a failure at 29,900 ms tries
            // again and one at 30,000 ms gives up.
            if (waited.elapsed() >= qint64(m_impl->lockWaitSeconds) * 1000)
                throw WriteTurns::longWait(e, m_impl->databaseName, m_impl->lockWaitSeconds);
        }
    }
}

int Database::lockWaitSeconds() const
{
    return m_impl ? m_impl->lockWaitSeconds : kLockWaitSeconds;
}

void Database::setLockWait(int seconds) const
{
    if (!m_impl)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    // The engine is told first: if that throws, the recorded wait keeps its old value.
    engineDialect().applyLockWait(*this, seconds);
    m_impl->lockWaitSeconds = seconds;
}

void Database::commit() const
{
    if (!m_impl || m_impl->depth == 0)
        throw DbError(QStringLiteral("Nu exista o tranzactie deschisa."));
    if (m_impl->depth == 1) {
        m_impl->failedInTransaction.clear();
        // A failed commit throws before depth and levels change, so the transaction still counts
        // as open and rollback() can end it and run its rollback work.
        if (!handle().commit())
            throw errorOf(m_impl->engine, handle().lastError(), QStringLiteral("COMMIT"));
        // The level is taken off and the depth brought to 0 before any callback runs, so a
        // callback may begin a transaction of its own. The rollback work is dropped here.
        const QList<std::function<void()>> work = m_impl->levels.takeLast().commit;
        m_impl->levels.clear();
        --m_impl->depth;
        if (m_impl->writeTurns)
            m_impl->writeTurns->letWaitingWritersIn();
        // Everything runs even when one throws; the first error is passed on, the commit stands.
        std::exception_ptr first;
        for (const std::function<void()>& w : work) {
            try {
                w();
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
        return;
    }
    exec(QStringLiteral("RELEASE SAVEPOINT tx_%1").arg(m_impl->depth - 1));
    const Impl::Level released = m_impl->levels.takeLast();
    // Nothing is final yet, so the savepoint's work joins the end of the surrounding level's
    // lists, which keeps the order in which it was given.
    m_impl->levels.last().commit += released.commit;
    m_impl->levels.last().rollback += released.rollback;
    --m_impl->depth;
}

void Database::rollback() const
{
    if (!m_impl || m_impl->depth == 0)
        return;
    // Lowered first, so the new depth is also the savepoint's number: from 2 it drops to 1 and
    // tx_1 is undone.
    --m_impl->depth;
    if (m_impl->depth == 0) {
        handle().rollback();
        m_impl->failedInTransaction.clear();
        if (m_impl->writeTurns)
            m_impl->writeTurns->letWaitingWritersIn();
    } else {
        const QString sp = QStringLiteral("tx_%1").arg(m_impl->depth);
        // A query of its own instead of run(), which would throw on failure; rollback() is called
        // from destructors.
        QSqlQuery q(handle());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
        // ROLLBACK TO undoes the changes but leaves the savepoint standing, so it has to be
        // released as well.
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    }
    // Taking the level off also discards its commit work. The rest runs backwards: given A, B, C,
    // it runs C, B, A, and one that throws does not stop the others.
    const QList<std::function<void()>> work = m_impl->levels.takeLast().rollback;
    for (auto w = work.crbegin(); w != work.crend(); ++w) {
        try {
            (*w)();
        } catch (...) {
            // called from guards' destructors: nothing may escape
        }
    }
}

void Database::onCommit(std::function<void()> work) const
{
    if (!m_impl || m_impl->depth == 0)
        throw std::logic_error("no open transaction to run work after its commit");
    // Joins the innermost level: work given inside tx_1 moves outward when that is released, and
    // runs after the outermost commit.
    m_impl->levels.last().commit.append(std::move(work));
}

void Database::onRollback(std::function<void()> work) const
{
    if (!m_impl || m_impl->depth == 0)
        throw std::logic_error("no open transaction to run work after its rollback");
    m_impl->levels.last().rollback.append(std::move(work));
}

int Database::transactionDepth() const
{
    return m_impl ? m_impl->depth : 0;
}

} // namespace tarvix::db
