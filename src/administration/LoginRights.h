#pragma once

#include "database/Database.h"

#include <QString>

namespace tarvix::admin {

// Logins and their rights on a PostgreSQL server, run on an administrator's connection (a
// superuser: it creates roles and hands over the ownership of schemas).
//
// Each server (one PostgreSQL database) has two group roles, made on first need:
//   <database>_db_owner       owns the schema of every Tarvix database and all in it: its
//                             members may read, write and change the schema (reindex, upgrade
//                             steps), as the owner role of a database on the original server;
//   <database>_db_doarcitire  USAGE on those schemas and SELECT on their tables, views and
//                             sequences, with default privileges so that tables made later stay
//                             readable.
// A login with full rights is a member of the first, a read-only login of the second, never
// of both. Every step is idempotent: a second run changes nothing and completes what an
// earlier run could not do.
class LoginRights {
public:
    static QString ownerGroup(const db::Database& admin);
    static QString readerGroup(const db::Database& admin);

    // Creates the login with its password, or gives an existing ordinary login that password.
    // Throws db::DbError for an invalid name, for a role that is a superuser, a group or not a
    // login, and for the server's refusals.
    static void createLogin(const db::Database& admin, const QString& login, const QString& password);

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
