#include "WindowCatalog.h"

#include "administration/AdministrationWindows.h"
#include "database/procedures/ProcedureRegistry.h"
#include "declarations/DeclarationsRegistration.h"
#include "deliveries/DeliveriesRegistration.h"
#include "discharge/DischargeRegistration.h"
#include "discharge/DischargeRequestWindows.h"
#include "entries/EntriesRegistration.h"
#include "invoices/InvoiceLinesRegistration.h"
#include "invoices/InvoiceListWindows.h"
#include "lookup/LookupWindows.h"
#include "mainwindow/MainWindowRegistration.h"
#include "reference/ReferenceRegistration.h"
#include "reports/ReportsRegistration.h"
#include "reports/logic/BuiltInReports.h"
#include "startup/StartupWindows.h"
#include "stock/StockCardRegistration.h"
#include "stock/ExemptionRegistration.h"
#include "takeover/TakeoverRegistration.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::app {

void registerAllWindows(ui::WindowRegistry& registry)
{
    db::ProcedureRegistry& procedures = db::ProcedureRegistry::instance();
    reports::BuiltInReports& printouts = reports::BuiltInReports::instance();
    registerStartupWindows(registry);
    registerAdministrationWindows(registry);
    registerMainWindow(registry);
    lookup::registerLookupWindows(registry);
    registerReference(registry, procedures);
    registerEntries(registry, procedures, printouts);
    registerDeliveries(registry, procedures);
    registerDischarge(registry, procedures);
    registerDischargeRequests(registry, procedures);
    registerDeclarations(registry, procedures);
    invoices::registerInvoiceLines(registry, procedures);
    reports::registerReports(registry, procedures, printouts);
    registerStockCard(registry, procedures);
    registerExemptions(registry, procedures);
    registerExportInvoiceWindows(registry);
    registerTakeover(registry);
}

} // namespace tarvix::app
