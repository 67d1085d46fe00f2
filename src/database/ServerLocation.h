#pragma once

#include "Engine.h"

#include <QString>

namespace tarvix::db {

// Where a server's databases live, read from the setting ServerName:
//   "(local)"                        the embedded SQLite server in <data folder>/Data
//   a folder path                    an SQLite server in that folder
//   postgresql://host[:port]/dbname  one PostgreSQL database; a host that starts with "/"
//                                    (percent-encoded as %2F) is a Unix socket folder
struct ServerLocation {
    Engine engine = Engine::Sqlite;
    QString folder;     // SQLite
    QString host;       // PostgreSQL
    int port = 5432;
    QString database;   // PostgreSQL

    static ServerLocation parse(const QString& serverName, const QString& dataFolder);
    bool isValid() const;
    // The server name back in its setting form.
    QString toServerName() const;
};

} // namespace tarvix::db
