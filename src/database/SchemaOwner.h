#pragma once

#include "Database.h"

namespace tarvix::db {

// Runs statements on a database's own objects with the rights of the role that owns the
// database's schema, never with more: an administrator (a superuser) who reads or writes
// Firme, or installs a firm's tables, runs nothing that the owner role's code put there (a
// trigger, a view calling its function) with the administrator's rights, and what the schema
// steps make belongs to the owner role.
//
// On PostgreSQL, when the connection's user is not the schema's owner but may act as it (a
// superuser, or a member of the owner role), each statement runs inside a SECURITY DEFINER
// function owned by the owner, with the system catalogue searched first and temporary objects last: inside it the server
// forbids changing role or session user, so code of the owner's members cannot climb back
// to the caller's rights. The statement runs in a transaction of its own (a savepoint inside
// an open one) that is refused when it leaves a deferred trigger, which would fire at commit
// with the caller's rights. Results come back as text (a number as its exact digits, bytes as
// \x and hexadecimal). Otherwise, and on SQLite, statements run as they stand.
//
// Only the owner may change the schema (its steps, the reindex): on PostgreSQL no login owns it
// (ServerGroups), so that is the administrator's work; mayChange() tells whether this
// connection may, and refusal() words what a login that may not is told.
class SchemaOwner {
public:
    explicit SchemaOwner(const Database& db);

    const Database& database() const { return m_db; }
    // True when the statements go through the owner's function.
    bool acting() const { return !m_owner.isEmpty(); }
    const QString& owner() const { return m_owner; }
    // Whether this connection may change the schema: it owns the schema or acts as its owner
    // (always on SQLite).
    bool mayChange() const { return m_mayChange; }
    // Who may do `work` (a sentence's subject, "Actualizarea structurii bazei de date X") that
    // this connection's login may not: the server's administrators, by name.
    QString refusal(const QString& work) const;

    void exec(const QString& sql, const QVariantList& params = {}) const;
    // Runs a data change and returns the number of rows it touched.
    int execAffected(const QString& sql, const QVariantList& params = {}) const;
    ResultSet query(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // The bytes of a blob value that this object read (given as text when acting).
    QByteArray bytesOf(const QVariant& value) const;
    // A script of the portable schema form, statement by statement.
    void execScript(const QString& script) const;

private:
    enum class Mode { Exec, Affected, Rows };
    ResultSet run(const QString& sql, const QVariantList& params, Mode mode) const;
    Database m_db;
    QString m_owner;
    QString m_searchPath;
    bool m_mayChange = true;
};

} // namespace tarvix::db
