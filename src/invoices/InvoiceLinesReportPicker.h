#pragma once

#include "invoices/logic/InvoiceLinesReport.h"
#include "reports/ReportPickerWindow.h"

namespace tarvix::invoices {

// "Selectie Raport" over the export invoice list (exportReportPicker).
class Frm_Export_Report : public reports::ReportPickerWindow {
    Q_OBJECT
public:
    using Request = ExportReportPickerRequest;
    explicit Frm_Export_Report(QWidget* parent = nullptr);
    void apply(const Request& request) { take(request.selectedRow); }
};

} // namespace tarvix::invoices
