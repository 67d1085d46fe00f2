#pragma once

#include "support/PdfText.h"

#include "reports/Frm_Report.h"
#include "reports/logic/ReportRender.h"
#include "widgets/WindowRegistry.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <QEvent>

namespace tarvix::test {

// Closes every window a discharge test opened, their deletion included.
inline void closeDischargeWindows()
{
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The printout the report window built, rendered to a PDF and read back, its pages joined; a
// text in angle brackets when it failed. `missing` tells that pdftotext is not installed here.
inline QString printedReportText(bool* missing)
{
    auto* report = qobject_cast<reports::Frm_Report*>(ui::WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
    *missing = false;
    if (!report || !report->layout())
        return report ? QStringLiteral("<failed: %1>").arg(report->failureText()) : QStringLiteral("<no report>");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tiparire.pdf"));
    reports::writePdf(*report->layout(), pdf);
    return pdfPages(pdf, missing).join(QLatin1Char('\n'));
}

} // namespace tarvix::test
