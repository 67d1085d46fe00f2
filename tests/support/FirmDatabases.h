#pragma once

#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCoreApplication>

namespace tarvix::test {

// A fresh installation and server with the common database and one firm's database as the
// session's two connections, the firm's fiscal code as the current firm's, for tests of the
// windows that read and write both.
struct FirmDatabases {
    explicit FirmDatabases(db::Engine engine, const QString& fiscalCode = QStringLiteral("RO100")) : server(engine)
    {
        std::tie(common, firm) = server.createCommonAndFirm(QStringLiteral("Firma_Test"));
        AppState& state = AppState::instance();
        state.CommonConnection = common;
        state.FirmConnection = firm;
        state.CurrentFirmFiscalCode = fiscalCode;
        ui::MessageBox::clearLog();
    }
    ~FirmDatabases()
    {
        // Windows let their connections go before the server is removed.
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::instance().CommonConnection = db::Database();
        AppState::instance().FirmConnection = db::Database();
    }
    TempInstallation installation;
    TestServer server;
    db::Database common;
    db::Database firm;
};

} // namespace tarvix::test
