/*
 * Each accessor looks up the one AppState instance at every call and returns a reference into it,
 * so a caller that needs a fixed value must take a copy.
 */
#include "FirmWindow.h"

#include "session/AppState.h"

namespace tarvix {

AppState& FirmWindow::session()
{
    return AppState::instance();
}

const db::Database& FirmWindow::firmDatabase()
{
    return AppState::instance().FirmConnection;
}

const db::Database& FirmWindow::commonDatabase()
{
    return AppState::instance().CommonConnection;
}

const QString& FirmWindow::loginUser()
{
    return AppState::instance().LoginUserName;
}

const QString& FirmWindow::firmFiscalCode()
{
    return AppState::instance().CurrentFirmFiscalCode;
}

} // namespace tarvix
