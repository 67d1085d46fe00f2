#include "WindowCatalog.h"

#include "administration/AdministrationWindows.h"
#include "lookup/ColumnSearchResult.h"
#include "lookup/LookupWindows.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "reference/CodeListWindows.h"
#include "reference/Frm_HS.h"
#include "reference/TariffWindows.h"
#include "mainwindow/MainWindowRegistration.h"
#include "session/AppState.h"
#include "startup/Frm_Setari.h"
#include "startup/GridSettings.h"
#include "startup/logic/SessionHost.h"
#include "startup/StartupWindows.h"
#include "widgets/WindowRegistry.h"

#include <QScreen>

namespace tarvix::app {

namespace {

Frm_Meniu_Principal* mainWindow(ui::WindowRegistry& registry, bool load)
{
    const QString name = QStringLiteral("Frm_Meniu_Principal");
    return qobject_cast<Frm_Meniu_Principal*>(load ? registry.load(name) : registry.find(name));
}

} // namespace

void registerAllWindows(ui::WindowRegistry& registry)
{
    registerStartupWindows(registry);
    registerAdministrationWindows(registry);
    registerMainWindow(registry);
    registry.registerFactory(QStringLiteral("Frm_Setari"), [] { return new Frm_Setari; });
    lookup::registerLookupWindows(registry);
    registerTariffWindows(registry);
    registerCodeListWindows(registry);

    // Ctrl+F of the read-only lists opens the column search on the list's rows; a list that
    // closes lets go of the search result.
    Frm_HS::onColumnSearch = [](QWidget*, ui::DataGrid* grid, db::RecordSet* rows, bool onCommon) {
        if (grid && rows)
            lookup::SearchGridColumn(*grid, *rows, onCommon);
    };
    Frm_HS::onClosing = [&registry](QWidget*) {
        lookup::ColumnSearchResult::instance().release();
        registry.unload(QStringLiteral("FRM_cautare"));
    };

    SessionHost::showMainWindow() = [&registry](const QString& module) {
        Frm_Meniu_Principal* w = mainWindow(registry, true);
        if (!w)
            return;
        const AppState& state = AppState::instance();
        w->setFooter(state.SqlServerName, state.CurrentFirmName, state.LoginUserName);
        w->applyWorkingModule(module);
        // The work area first, so that the window fills it also where no window manager maximises it.
        if (const QScreen* screen = w->screen())
            w->setGeometry(screen->availableGeometry());
        w->showMaximized();
        w->raise();
        w->activateWindow();
    };
    Frm_Setari::onSettingsSaved = [&registry] {
        GridSettings::applyColours(AppState::instance());
        if (Frm_Meniu_Principal* w = mainWindow(registry, false))
            w->recolourMenus();
    };
}

} // namespace tarvix::app
