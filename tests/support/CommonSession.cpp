#include "support/CommonSession.h"

#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::test {

CommonSession::CommonSession(db::Engine engine) : server(engine)
{
    common = server.createCommon();
    AppState::instance().CommonConnection = common;
    ui::MessageBox::clearLog();
}

CommonSession::~CommonSession()
{
    // Windows let their connections go before the server is removed.
    ui::WindowRegistry::instance().closeAll();
    AppState::instance().CommonConnection = db::Database();
}

} // namespace tarvix::test
