#pragma once

#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "database/Database.h"

namespace tarvix::test {

// A fresh installation and server whose common database is the session's common connection,
// for tests of the windows that read the common tables.
struct CommonSession {
    explicit CommonSession(db::Engine engine);
    ~CommonSession();
    TempInstallation installation;
    TestServer server;
    db::Database common;
};

} // namespace tarvix::test
