#pragma once

#include "database/Database.h"
#include "database/Server.h"

#include <QString>

namespace tarvix::admin {

// Logins and their rights on a PostgreSQL server, run on an administrator's connection (a
// superuser: it creates roles and hands over the ownership of schemas).
//
// Least privilege: each server (one PostgreSQL database) has the three group roles of
// db::ServerGroups, made on first need. The owner group owns every Tarvix schema and all in it
// and has no login among its members; a login with full rights is a member of the writer group
// (it reads and changes the data), a read-only login of the reader group, never of two. No
// login may create anything (no CREATE on the schemas, on public or on the database, no
// temporary objects, no large objects), own anything, or put a trigger on a table, empty it or
// reference it: no login can plant code that a more powerful login would run. The schema steps
// and the reindex, which need ownership, are the administrator's, done with the owner group's
// rights (db::SchemaOwner). Full rights are a writer's rights, not the database owner's.
//
// Every step is idempotent: a second run changes nothing and completes what an earlier run
// could not do. A run also keeps the owner group without logins: a login found among its
// members leaves it and keeps full rights as a writer.
class LoginRights {
public:
    static QString ownerGroup(const db::Database& admin);
    static QString writerGroup(const db::Database& admin);
    static QString readerGroup(const db::Database& admin);

    // Creates the login with its password and returns true. An existing ordinary login is left
    // as it is and false returned, but only when the password given is its own (checked by
    // logging in as it on `server`): otherwise db::DbError, and nothing changes, so that
    // nobody takes over a login by "creating" it again. Also throws db::DbError for an invalid
    // name, for a role that is a superuser, a group or not a login, and for the server's
    // refusals.
    static bool createLogin(const db::Server& server, const db::Database& admin, const QString& login,
                            const QString& password);
    static QString passwordMismatch(const QString& login);

    // The groups exist, the owner group owns the schema of the Tarvix database and all in it,
    // the others have their rights in it, PUBLIC has nothing beyond connecting and reading the
    // catalogue. Throws db::DbError (also when the database does not exist).
    static void shareDatabase(const db::Database& admin, const QString& databaseName);

    // shareDatabase, then the login's membership: the writer group for full rights, else the
    // reader group.
    static void grantDatabase(const db::Database& admin, const QString& databaseName, const QString& login,
                              bool fullRights);

    // Whether any of the groups exists (then a new database is shared at once).
    static bool groupsExist(const db::Database& admin);

private:
    static void ensureGroups(const db::Database& admin);
};

} // namespace tarvix::admin
