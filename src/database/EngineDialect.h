#pragma once

#include "Engine.h"

#include "core/DecimalFwd.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSqlQuery;

namespace tarvix::db {

class Database;
class DbError;
struct SqlCondition;

// What the database layer itself does differently per engine: the Qt driver, the schema
// scripts' type words, binding exact numbers, the writing transaction, transaction locks,
// catalogue reads and the kind of a failure. The SQL text of logic and windows is Dialect's.
class EngineDialect {
public:
    static const EngineDialect& of(Engine engine);

    Engine engine() const { return m_engine; }
    const char* qtDriver() const;

    // Replaces the schema scripts' portable type words (ID_KEY, CI_TEXT, BLOB_DATA, TIMESTAMP_DATA)
    // and exact quantity terms (EXACT_QUANTITY, QUANTITY_FIGURE: Dialect.h), and drops the lines
    // marked for the other engine ("-- @sqlite" / "-- @postgres" at the end).
    QString translateScript(const QString& script) const;

    // Exact numbers. PostgreSQL's NUMERIC keeps every digit a column's precision allows.
    // SQLite's NUMERIC keeps a whole number of up to 19 digits as an integer and any other as an
    // 8-byte real, which holds every number of up to 15 significant digits exactly and a longer
    // one only when the real reads back as the same digits.
    //
    // A value as the driver is to bind it: a Decimal goes to PostgreSQL as its text; to SQLite
    // as the integer or the real that holds it exactly, and one that neither holds is refused
    // (DbError with the Romanian reason), never stored changed. Every other value unchanged.
    QVariant bindable(const QVariant& value) const;
    // Binds the values to the positional parameters of a prepared query, each through bindable().
    void bindValues(QSqlQuery& query, const QVariantList& values) const;
    // The 64-bit integer that is a whole number, when there is one (how SQLite keeps it).
    static std::optional<qlonglong> wholeNumber(const Decimal& number);

    // The statement that opens a transaction that will write. SQLite takes the write lock at
    // once, so that a transaction that reads first waits for another connection's write
    // instead of failing when it comes to write; PostgreSQL locks rows as it goes.
    QString beginWriting() const;
    // Sets how long a statement of the connection waits for a lock another connection holds
    // (Database::setLockWait): PostgreSQL's lock_timeout; SQLite's busy timeout, which bounds each
    // try at the write lock (Database::begin tries again until the wait is over).
    void applyLockWait(const Database& db, int seconds) const;

    // Holds a lock named by a kind (a small number the caller owns) and a text until the open
    // transaction ends, so that two connections working on the same thing (a declaration group)
    // take turns and a third working on another thing does not wait. On PostgreSQL the row of
    // the firm table Blocari_Lucru for the kind and the name, made when missing, locked for
    // update: only a login that may change the data can lock it (a read-only login is refused),
    // so nobody who may not write holds a writer up. A wait longer than the connection's lock
    // wait ends with lockWaitRefusal(), which names `what` (a noun phrase the user reads). SQLite's
    // writing transaction holds the whole database already, so there it does nothing.
    void lockUntilTransactionEnds(const Database& db, int kind, const QString& name, const QString& what) const;
    // The same for many names, taken in one order whatever the order given (the order of their
    // UTF-8 bytes), so that two connections never wait for each other, by two statements for up
    // to 500 names.
    void lockUntilTransactionEnds(const Database& db, int kind, const QStringList& names, const QString& what) const;

    // Locks the rows of `from` (a table, with an alias when the condition uses one) that the
    // condition picks until the open transaction ends, so that what a check reads of them holds
    // until the transaction writes: another writer of those rows waits, and this connection
    // waits for one that changes them now, then reads them as that one left them. Returns the
    // number of rows (0: none to lock). On PostgreSQL a row lock for update, which only a login
    // that may change the table can take; a wait longer than the connection's lock wait ends with
    // lockWaitRefusal() naming `what`. SQLite's writing transaction holds the whole database
    // already: there the rows are only counted.
    int lockRowsUntilTransactionEnds(const Database& db, const QString& from, const SqlCondition& where,
                                     const QString& what) const;

    // The tables (or the views) of the database a connection works in, not those of the
    // common database it reaches, by their stored names in the order of their characters.
    QStringList tablesOf(const Database& db) const;
    QStringList viewsOf(const Database& db) const;
    // The statement that rebuilds the indexes of one table of that database.
    QString reindexTable(const Database& db, const QString& table) const;
    // Whether the login may change the data of that database: on SQLite a file it may write to,
    // on PostgreSQL the right to insert into its tables.
    bool mayWrite(const Database& db) const;
    // Whether a failed statement broke an integrity rule of the database (a key, a reference, a
    // check, or a guard trigger that refused the change), rather than failing otherwise.
    bool isIntegrityViolation(const DbError& error) const;
    // Whether it failed because a row with the same primary or unique key exists already.
    bool isDuplicateKey(const DbError& error) const;

private:
    QStringList namesOf(const Database& db, const QString& sqliteType, const QString& pgCatalogue,
                        const QString& pgSchemaColumn, const QString& pgNameColumn) const;

    explicit EngineDialect(Engine engine) : m_engine(engine) {}
    Engine m_engine;
};

} // namespace tarvix::db
