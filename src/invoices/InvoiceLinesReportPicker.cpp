/*
 * Supplies the general report picker with the export report choices at construction.
 */
#include "InvoiceLinesReportPicker.h"

namespace tarvix::invoices {

Frm_Export_Report::Frm_Export_Report(QWidget* parent) : reports::ReportPickerWindow(exportReportPicker(), parent)
{
    setObjectName(QStringLiteral("Frm_Export_Report"));
}

} // namespace tarvix::invoices
