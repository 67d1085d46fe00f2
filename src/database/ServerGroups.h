#pragma once

#include "Database.h"

namespace tarvix::db {

// The group roles through which the logins of a PostgreSQL server get their rights on every
// Tarvix database (schema) of the server's database. <prefix> is that database's name in lower
// case, or for a name longer than 40 characters its first 31 characters, "_" and 8 hexadecimal
// digits of a digest of the whole name (two databases never share their groups):
//   <prefix>_db_owner       owns the schemas and everything in them (tables, views, sequences,
//                           functions). No login is a member: the administrator (a superuser)
//                           acts as it (SchemaOwner) for the schema steps and the reindex;
//   <prefix>_db_scriere     reads and changes the data (SELECT, INSERT, UPDATE, DELETE; the
//                           sequences' USAGE and SELECT): the logins with full rights;
//   <prefix>_db_doarcitire  reads the data (SELECT): the read-only logins.
// Neither login group may create, alter or own anything, create triggers, truncate or
// reference tables (admin::LoginRights hands the rights out).
class ServerGroups {
public:
    static QString owner(const Database& db);
    static QString writer(const Database& db);
    static QString reader(const Database& db);

    // On a superuser's connection, the rest of the connection's work runs as the writer group
    // (SET ROLE) when that group exists and reaches every schema the connection names: the
    // program does its ordinary work with a full login's rights, not the superuser's. Defence in
    // depth only: code running in the session could RESET ROLE; what keeps code out is that no
    // login may plant any. Nothing on SQLite, for another login or when the group is missing.
    static void workAsWriter(const Database& db);
};

} // namespace tarvix::db
