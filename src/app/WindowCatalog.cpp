#include "WindowCatalog.h"

#include "administration/AdministrationWindows.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/DeliveriesRegistration.h"
#include "discharge/DischargeRegistration.h"
#include "entries/EntriesRegistration.h"
#include "lookup/ColumnSearchResult.h"
#include "lookup/LookupWindows.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "reference/CodeListWindows.h"
#include "reference/CustomsCodeWindows.h"
#include "reference/Frm_Actualizari_Generale.h"
#include "reference/Frm_HS.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/TariffWindows.h"
#include "reports/ReportsRegistration.h"
#include "reports/logic/BuiltInReports.h"
#include "mainwindow/MainWindowRegistration.h"
#include "session/AppState.h"
#include "startup/Frm_Setari.h"
#include "startup/GridSettings.h"
#include "startup/StartupWindows.h"
#include "database/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::app {

void registerAllWindows(ui::WindowRegistry& registry)
{
    db::ProcedureRegistry& procedures = db::ProcedureRegistry::instance();
    reports::BuiltInReports& printouts = reports::BuiltInReports::instance();
    registerStartupWindows(registry);
    registerAdministrationWindows(registry);
    registerMainWindow(registry);
    registry.registerFactory(QStringLiteral("Frm_Setari"), [] { return new Frm_Setari; });
    lookup::registerLookupWindows(registry);
    registerTariffWindows(registry);
    registerCodeListWindows(registry);
    registerCustomsCodeWindows(registry);
    registerReferenceEditorWindows(registry);
    registerEntries(registry, procedures, printouts);
    registerDeliveries(registry, procedures);
    registerDischarge(registry, procedures);
    reports::registerReports(registry, procedures, printouts);

    // Ctrl+F of the read-only lists opens the column search on the list's rows; a list that
    // closes lets go of the search result.
    registry.whenLoaded<Frm_HS>([&registry](Frm_HS& browser) {
        QObject::connect(&browser, &Frm_HS::columnSearchRequested, &browser,
                         [](ui::DataGrid* grid, db::RecordSet* rows, bool onCommon) {
                             if (grid && rows)
                                 lookup::SearchGridColumn(*grid, *rows, onCommon);
                         });
        QObject::connect(&browser, &Frm_HS::closing, &browser, [&registry] {
            lookup::ColumnSearchResult::instance().release();
            registry.unload(QStringLiteral("FRM_cautare"));
        });
    });
    registry.whenLoaded<Frm_Actualizari_Generale>([&registry](Frm_Actualizari_Generale& editor) {
        QObject::connect(&editor, &Frm_Actualizari_Generale::columnSearchRequested, &editor,
                         [](ui::DataGrid* grid, db::RecordSet* rows, bool onCommon) {
                             if (grid && rows)
                                 lookup::SearchGridColumn(*grid, *rows, onCommon);
                         });
        QObject::connect(&editor, &Frm_Actualizari_Generale::closing, &editor, [&registry] {
            lookup::ColumnSearchResult::instance().release();
            registry.unload(QStringLiteral("FRM_cautare"));
        });
    });
    // Saved settings recolour the grids and the main window's menus.
    registry.whenLoaded<Frm_Setari>([&registry](Frm_Setari& settings) {
        QObject::connect(&settings, &Frm_Setari::settingsSaved, &settings, [&registry] {
            GridSettings::applyColours(AppState::instance());
            auto* main = qobject_cast<Frm_Meniu_Principal*>(registry.find(ui::windowNameOf<MainWindowRequest>()));
            if (main)
                main->recolourMenus();
        });
    });
}

} // namespace tarvix::app
