#pragma once

#include "FirmFields.h"

#include "database/Server.h"

namespace tarvix::admin {

// What the firm window hands over to create a firm.
struct FirmCreationRequest {
    FirmValues firm;
    QString databaseName; // after the name rule
    QString folder;       // where the server keeps its databases (empty: filled in)
    // On SQLite, the database's file in that folder, as typed (checkRequest() refuses an empty
    // one); left empty by a caller other than the window: <databaseName>.sqlite.
    QString fileName;
};

// Creating a firm: its database, made from the firm schema scripts (an SQLite file beside the
// common one, or a schema on PostgreSQL), then its row of Firme. Runs on an administrator's
// connections; the database lives where the server keeps its databases, so the folder given
// must be that place (or empty, and then it is filled in).
class FirmCreation {
public:
    // The server's place for databases, ending with a separator.
    static QString serverFolder(const db::Server& server);
    static bool folderIsServer(const db::Server& server, const QString& folder);
    // What Firme.DataBaseFile holds: where the firm's database really is, as text. SQLite: the
    // full path of its file (<folder>/<file name>.sqlite, the file name box of the window, in
    // the server's folder whatever the folder box says); PostgreSQL: the server's name, "/" and
    // the schema (postgresql://host:port/database/schema), the file name playing no part. Every
    // opening of the firm finds its file from there (db::Server::openFirm).
    static QString databaseLocation(const db::Server& server, const FirmCreationRequest& request);

    // Checks made before connecting: the database name, the file name, the fiscal code (which
    // names the firm's letterhead file) and the folder. The refusal's message, or empty.
    static QString checkRequest(const db::Server& server, const FirmCreationRequest& request);
    // Checks made on the administrator's connection: a firm with that fiscal code, a database of
    // that name (on the server, unless a cut-off creation left it, or in Firme), a database
    // already kept in the chosen file (a file of that name on the server, or a firm of Firme
    // whose database is there). The refusal's message, or empty.
    static QString checkExisting(const db::Server& server, const db::Credentials& admin,
                                 const db::Database& adminCommon, const FirmCreationRequest& request);

    // Makes the database with the current firm schema, gives it to the login groups when the
    // server has them and writes the firm's row, all or nothing (db::NewDatabase): a failure at
    // any step, a killed process or a second workstation making the same name at the same time
    // leaves either the whole firm or a free name, and never removes what another made.
    // Statements on the common tables run with their owner's rights (db::SchemaOwner). Rethrows
    // the db::DbError; a creation that lost the race for the same firm or name to another
    // workstation is refused in the words of checkExisting().
    static void create(const db::Server& server, const db::Credentials& admin, const db::Database& adminCommon,
                       const FirmCreationRequest& request);
};

} // namespace tarvix::admin
