#pragma once

#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "database/Database.h"

#include <QString>

namespace tarvix::test {

// A fresh installation and server with the common database and one firm's database as the
// session's two connections, the firm's fiscal code as the current firm's, for tests of the
// windows that read and write both.
struct FirmDatabases {
    explicit FirmDatabases(db::Engine engine, const QString& fiscalCode = QStringLiteral("RO100"));
    ~FirmDatabases();
    TempInstallation installation;
    TestServer server;
    db::Database common;
    db::Database firm;
};

} // namespace tarvix::test
