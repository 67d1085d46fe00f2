#pragma once

#include "reports/logic/ReportRequest.h"

class QWidget;

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix::reports {

// The report window and the report pickers.
void registerReportWindows(ui::WindowRegistry& registry);

// Opens the report window for this request: loads it when missing, or rebuilds the open one
// with the new request, and shows it (modal for a catalogue request, modeless for a built-in
// printout). Other subsystems do the same with ui::WindowRegistry::instance().open(request).
// Returns the window, nullptr when it could not be opened.
QWidget* openReport(const ReportRequest& request);

} // namespace tarvix::reports
