#pragma once

#include "database/Server.h"

namespace tarvix {
struct AppState;
}

namespace tarvix::admin {

// The server and the login of the running session, as the login window left them in the
// application state: commands that open connections of their own log in as the session did
// (with the operating-system login or a user name and password, whatever the stored setting).
class SessionLogin {
public:
    static db::Server server(const AppState& state);
    static db::Credentials credentials(const AppState& state);
    // The common database the session works with: the configured name, "ComunTarv" when none.
    static QString commonDatabaseName(const AppState& state);
};

} // namespace tarvix::admin
