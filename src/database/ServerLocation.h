#pragma once

#include "Engine.h"

#include <QString>

namespace tarvix::db {

// Where a server's databases live, read from the setting ServerName:
//   "(local)"                        the embedded SQLite server in <data folder>/Data
//   an absolute folder path          an SQLite server in that folder; a relative name names
//                                    no server (isValid() is false), whatever the working folder
//   postgresql://host[:port]/dbname  one PostgreSQL database; a host that starts with "/"
//                                    (percent-encoded as %2F) is a Unix socket folder
struct ServerLocation {
    Engine engine = Engine::Sqlite;
    QString folder;     // SQLite
    QString host;       // PostgreSQL
    int port = 5432;
    QString database;   // PostgreSQL
    bool embedded = false; // "(local)": the program's own server, created at the first login

    static ServerLocation parse(const QString& serverName, const QString& dataFolder);
    // False for a server name that names no place: an SQLite folder given by a relative path,
    // a PostgreSQL address without host or database.
    bool isValid() const;
    // The server name back in its setting form.
    QString toServerName() const;
};

} // namespace tarvix::db
