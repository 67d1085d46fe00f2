#pragma once

#include "database/Database.h"
#include "database/Server.h"

#include <QString>

namespace tarvix::admin {

// Logins and their rights on a PostgreSQL server, run on an administrator's connection (a
// superuser: it creates roles and hands over the ownership of schemas).
//
// Each server (one PostgreSQL database) has two group roles of its own, made on first need
// (<database> is the database's name, or for a name longer than 40 characters its beginning
// and a digest of the whole name):
//   <database>_db_owner       owns the schema of every Tarvix database and all in it: its
//                             members may read, write and change the schema (reindex, upgrade
//                             steps), as the owner role of a database on the original server;
//   <database>_db_doarcitire  USAGE on those schemas and SELECT on their tables, views and
//                             sequences, with default privileges so that tables made later stay
//                             readable.
// A login with full rights is a member of the first, a read-only login of the second, never
// of both. The schema upgrade steps that a full login runs act as the owner group
// (SchemaInstaller), so what they make belongs to the group as well and stays readable by the
// read-only group through the group's default privileges, also in databases made later.
// Every step is idempotent: a second run changes nothing and completes what an earlier run
// could not do.
class LoginRights {
public:
    static QString ownerGroup(const db::Database& admin);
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

    // The groups exist, own the schema of the Tarvix database and have their rights in it.
    // Throws db::DbError (also when the database does not exist).
    static void shareDatabase(const db::Database& admin, const QString& databaseName);

    // shareDatabase, then the login's membership: full rights or read-only.
    static void grantDatabase(const db::Database& admin, const QString& databaseName, const QString& login,
                              bool fullRights);

    static bool groupsExist(const db::Database& admin);

private:
    static void ensureGroups(const db::Database& admin);
};

} // namespace tarvix::admin
