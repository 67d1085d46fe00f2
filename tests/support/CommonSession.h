#pragma once

#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::test {

// A fresh installation and server whose common database is the session's common connection,
// for tests of the windows that read the common tables.
struct CommonSession {
    explicit CommonSession(db::Engine engine) : server(engine)
    {
        common = server.createCommon();
        AppState::instance().CommonConnection = common;
        ui::MessageBox::clearLog();
    }
    ~CommonSession()
    {
        // Windows let their connections go before the server is removed.
        ui::WindowRegistry::instance().closeAll();
        AppState::instance().CommonConnection = db::Database();
    }
    TempInstallation installation;
    TestServer server;
    db::Database common;
};

} // namespace tarvix::test
