#include "SessionLogin.h"

#include "database/Server.h"
#include "session/AppState.h"
#include "session/LoginService.h"

namespace tarvix::admin {

db::Server SessionLogin::server(const AppState& state)
{
    return LoginService::serverFor(state.SqlServerName);
}

db::Credentials SessionLogin::credentials(const AppState& state)
{
    return LoginService::credentialsFor(server(state), state.SessionOsSecurity, state.LoginUserName,
                                        state.LoginPassword);
}

QString SessionLogin::commonDatabaseName(const AppState& state)
{
    return state.CommonDatabaseName.isEmpty() ? db::Server::defaultCommonName() : state.CommonDatabaseName;
}

} // namespace tarvix::admin
