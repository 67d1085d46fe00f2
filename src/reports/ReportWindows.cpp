/*
 * Fills the given window registry with the report windows, while opening goes through the
 * registry's shared instance, which therefore has to be the one filled beforehand.
 */
#include "ReportWindows.h"

#include "Frm_Report.h"
#include "RegisterPeriodDialog.h"
#include "ReportPickerWindow.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::reports {

void registerReportWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Report>();
    registerRegisterWindows(registry);
    registerReportPickers(registry);
}

QWidget* openReport(const ReportRequest& request)
{
    return ui::WindowRegistry::instance().open(request);
}

} // namespace tarvix::reports
