/*
 * Prints the two value declaration forms from the work file, one after the other.
 * printValueDeclaration opens the file once, gets a printout per form and hands it to printOnA4,
 * which asks for the printer and paints the report. A missing printout turns into a warning, not
 * an error. Exceptions are caught and shown here, so callers get no result to check.
 */
#include "DvvPrinting.h"

#include "declarations/logic/ValueDeclarationFile.h"
#include "declarations/logic/ValueDeclarationPrint.h"

#include "reports/logic/ReportRender.h"
#include "reports/logic/ReportSession.h"
#include "widgets/MessageBox.h"
#include "widgets/PrinterChoice.h"
#include "widgets/ShowError.h"

#include <QPrinter>

namespace tarvix {

namespace {

using ui::MessageBox;

void printOnA4(QWidget* owner, const declarations::DvvPrintout& printout, const QLocale& locale)
{
    QPrinter printer;
    // The form's caption names the print job and the PDF file it may be printed to.
    printer.setDocName(printout.definition.title());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!ui::ChoosePrinter(owner, printer))
        return;
    // The dialog lets the user change paper and orientation, so A4 portrait is set again before
    // painting.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const reports::ReportLayout layout(printout.definition, printout.data, locale);
    reports::paintReport(layout, printer);
}

} // namespace

void printValueDeclaration(QWidget* owner)
{
    const reports::ReportSession session = reports::ReportSession::current();
    const QLocale locale;
    const auto nothing = [](const QString& text) {
        MessageBox::show(text, QStringLiteral("Tiparire"), MessageBox::Icon::Warning);
    };
    try {
        const db::Database file = declarations::dvv::openWorkFile();
        // The inner catch keeps a failure of the first form from skipping the second; a failure to
        // open the work file goes to the outer catch and prints neither.
        try {
            const std::optional<declarations::DvvPrintout> first =
                declarations::firstPagePrintout(file, session.definitionFolder);
            if (!first)
                nothing(QStringLiteral("Nimic de tiparit"));
            else
                printOnA4(owner, *first, locale);
        } catch (const std::exception& e) {
            ui::showError(e, {}, owner);
        }
        const std::optional<declarations::DvvPrintout> other =
            declarations::otherPagesPrintout(file, session.definitionFolder, locale);
        if (!other)
            nothing(QStringLiteral("Nimic de tiparit - Complementare"));
        else
            printOnA4(owner, *other, locale);
    } catch (const std::exception& e) {
        ui::showError(e, {}, owner);
    }
}

} // namespace tarvix
