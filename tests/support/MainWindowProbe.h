#pragma once

#include "mainwindow/logic/MainWindowRequest.h"
#include "widgets/WindowRegistry.h"

#include <QWidget>

namespace tarvix::test {

// Stands in for the main window in the tests of the firm opening: it takes the main window's
// request and keeps the module it was opened with.
class MainWindowProbe : public QWidget {
public:
    using Request = MainWindowRequest;

    MainWindowProbe() { setObjectName(ui::windowNameOf<Request>()); }
    void apply(const Request& request) { openedModule() = request.module; }

    // The module of the last opening; empty when none since install().
    static QString& openedModule()
    {
        static QString module;
        return module;
    }
    // Registers the probe in place of the main window and forgets earlier openings.
    static void install()
    {
        openedModule().clear();
        ui::WindowRegistry::instance().registerWindow<MainWindowProbe>();
    }
};

} // namespace tarvix::test
