#include "support/FirmDatabases.h"

#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <tuple>

namespace tarvix::test {

FirmDatabases::FirmDatabases(db::Engine engine, const QString& fiscalCode) : server(engine)
{
    std::tie(common, firm) = server.createCommonAndFirm(QStringLiteral("Firma_Test"));
    AppState& state = AppState::instance();
    state.CommonConnection = common;
    state.FirmConnection = firm;
    state.CurrentFirmFiscalCode = fiscalCode;
    ui::MessageBox::clearLog();
}

FirmDatabases::~FirmDatabases()
{
    // Windows let their connections go before the server is removed.
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppState::instance().CommonConnection = db::Database();
    AppState::instance().FirmConnection = db::Database();
}

} // namespace tarvix::test
