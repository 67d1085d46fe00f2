#pragma once

#include "Engine.h"
#include "ResultSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace tarvix::db {

class Dialect;
class EngineDialect;
class PreparedStatement;
class WriteTurns;

// One open connection to one Tarvix database (the common one or a firm's), and the one way
// the program runs SQL: every value goes in as a bound positional parameter ("?").
// Errors are thrown as DbError. Copies share the connection; the last copy closes it.
class Database {
public:
    Database() = default;

    bool isValid() const { return bool(m_impl); }
    bool isOpen() const;
    void close();

    Engine engine() const;
    // The SQL text that differs between the engines.
    const Dialect& dialect() const;
    // What the database layer does differently per engine (binding, scripts, locks, catalogue).
    const EngineDialect& engineDialect() const;
    // The logical database name ("ComunTarv", a firm's DataBaseName).
    QString databaseName() const;
    // The PostgreSQL schema or the SQLite file of this database.
    QString storageName() const;
    // The connection, for a statement about to run on it: a streamed read still in progress on
    // it hands its remaining rows over first (PostgreSQL runs one statement at a time on a
    // connection).
    QSqlDatabase handle() const;
    // A streamed read in progress on this connection: `settle` takes its remaining rows off the
    // connection; called before anything else runs on it. One read at a time; a new one settles
    // the one before. Released by its owner when it ends.
    void holdStream(const void* owner, std::function<void()> settle) const;
    void releaseStream(const void* owner) const;

    void exec(const QString& sql, const QVariantList& params = {}) const;
    // Runs a data change and returns the number of rows it touched.
    int execAffected(const QString& sql, const QVariantList& params = {}) const;
    ResultSet query(const QString& sql, const QVariantList& params = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // A statement prepared once on this connection, to be run many times with new values
    // (PreparedStatement): a loop of many runs then neither parses the statement again nor, on
    // PostgreSQL, prepares and frees it on the server around every run (three round trips).
    PreparedStatement prepare(const QString& sql) const;
    // The same, kept with the connection: the first call with a text prepares it, every later
    // one (while the connection is open) runs that very statement again. For the fixed texts of
    // hot paths that run many times over a connection's life (a batch's statements per group),
    // so that PostgreSQL sends each run as one execution and nothing else.
    PreparedStatement preparedOnce(const QString& sql) const;
    // Runs a script of the portable schema form, statement by statement.
    void execScript(const QString& script) const;

    // Transactions nest: the outermost is a real transaction, inner ones are savepoints.
    // Use TransactionGuard rather than calling these directly. Every transaction is opened
    // as one that writes (on SQLite it waits for the write lock, so that reading first never
    // makes the later write fail on another connection's lock). On SQLite a writer waits its
    // turn (WriteTurns): it is let in between another process's transactions, and gives up with
    // a message only after lockWaitSeconds(); a transaction that ends lets a writer waiting in
    // another process in first.
    void begin() const;
    void commit() const;
    void rollback() const;
    int transactionDepth() const;

    // How long the connection waits for a lock that another connection holds (a row, a named
    // lock, on SQLite the write lock) before the statement gives up with a message naming what
    // it waited for: kLockWaitSeconds, longer than any one ordinary write transaction of another
    // workstation, unless set otherwise (tests shorten it).
    static constexpr int kLockWaitSeconds = 30;
    int lockWaitSeconds() const;
    void setLockWait(int seconds) const;

    // Work tied to the transaction open now (std::logic_error when none is open).
    // onCommit: runs once the outermost transaction has committed, in the order given; a
    // savepoint rolled back drops what was given inside it.
    // onRollback: runs once the level open now (a savepoint, or the transaction itself) has
    // been rolled back, newest first; a savepoint released hands it to the level around it.
    // Rollback work runs from destructors: whatever it throws is dropped.
    void onCommit(std::function<void()> work) const;
    void onRollback(std::function<void()> work) const;

    // Internal: used by Server when it opens a connection.
    struct Impl;
    explicit Database(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}

private:
    friend class PreparedStatement;
    void settleStream() const;
    QSqlQuery run(const QString& sql, const QVariantList& params) const;
    void beginWriting() const;
    void runPrepared(QSqlQuery& query, const QString& sql, const QVariantList& params) const;
    std::shared_ptr<Impl> m_impl;
};

// One statement of one connection, prepared once (Database::prepare) and run with new values
// each time; the values are bound as always, and errors are thrown as DbError. Copies share the
// statement. Keep it no longer than the work it serves; one run at a time. Freed inside a
// transaction, it is kept until that transaction ends (PostgreSQL cannot free it in a
// transaction an error has broken).
class PreparedStatement {
public:
    // On SQLite both run this very statement through the engine's C API (sqliteStatementExec,
    // sqliteStatementRows), bound and read as Qt's driver binds and reads, without the driver's
    // record of the fields and QVariant per value on every run; on PostgreSQL through the driver.
    void exec(const QVariantList& params = {}) const;
    ResultSet query(const QVariantList& params = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QVariantList& params = {}) const;

private:
    friend class Database;
    PreparedStatement(Database db, QString sql, std::shared_ptr<QSqlQuery> query)
        : m_db(std::move(db)),
          m_sql(std::move(sql)),
          m_query(std::move(query))
    {
    }
    Database m_db;
    QString m_sql;
    std::shared_ptr<QSqlQuery> m_query;
};

struct Database::Impl {
    QString connectionName;
    Engine engine = Engine::Sqlite;
    QString databaseName;
    QString storageName;
    int depth = 0;
    // What onCommit and onRollback gave, one level per open transaction or savepoint.
    struct Level {
        QList<std::function<void()>> commit;
        QList<std::function<void()>> rollback;
    };
    QList<Level> levels;
    // Statements that failed, or prepared statements let go, inside a transaction: PostgreSQL
    // cannot free them in a transaction an error has broken, so they are kept until it ends.
    QList<QSqlQuery> failedInTransaction;
    // The statements preparedOnce() keeps, by their text.
    QHash<QString, std::shared_ptr<QSqlQuery>> kept;
    // The streamed read in progress (holdStream) and its owner.
    std::function<void()> settleStream;
    const void* streamOwner = nullptr;
    // On SQLite, the turns at writing shared with the other processes of the folder (WriteTurns).
    std::shared_ptr<WriteTurns> writeTurns;
    int lockWaitSeconds = Database::kLockWaitSeconds;
    ~Impl();
};

} // namespace tarvix::db
