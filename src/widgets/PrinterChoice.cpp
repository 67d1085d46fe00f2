#include "PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace tarvix::ui {

PrinterSetup choosePrinterSetup(const PrinterSetup& current, const PrinterSetup& chosen,
                                const QStringList& installedPrinters)
{
    PrinterSetup result = current;
    result.outputFile = chosen.outputFile;
    result.copies = chosen.copies;
    result.duplex = chosen.duplex;
    result.orientation = chosen.orientation;
    // A file printed to names no printer: the current one stays for the next printout.
    if (!chosen.outputFile.isEmpty())
        return result;
    // The dialog gives the printer's whole name, so names are compared whole: a long network
    // printer name must still be choosable.
    const QString chosenName = chosen.name.toUpper();
    if (current.name.toUpper() != chosenName) {
        for (const QString& printer : installedPrinters)
            if (printer.toUpper() == chosenName)
                result.name = printer;
    }
    return result;
}

PrinterSetup readPrinterSetup(const QPrinter& printer)
{
    PrinterSetup setup;
    setup.name = printer.printerName();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        setup.outputFile = printer.outputFileName();
    setup.copies = printer.copyCount();
    setup.duplex = printer.duplex();
    setup.orientation = printer.pageLayout().orientation();
    return setup;
}

void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup)
{
    if (!setup.outputFile.isEmpty()) {
        // The format first: a file name without ".pdf" would otherwise leave the printer's own.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.outputFile);
    } else {
        // No file: back to the printer (an empty file name restores the printer's own format).
        if (!printer.outputFileName().isEmpty())
            printer.setOutputFileName(QString());
        if (!setup.name.isEmpty() && printer.printerName() != setup.name)
            printer.setPrinterName(setup.name);
    }
    printer.setCopyCount(setup.copies);
    printer.setDuplex(setup.duplex);
    printer.setPageOrientation(setup.orientation);
}

bool ChoosePrinter(QWidget* owner, QPrinter& current)
{
    const PrinterSetup before = readPrinterSetup(current);
    // The dialog works on its own printer, so Cancel leaves the current one untouched.
    QPrinter choice;
    choice.setDocName(current.docName());
    applyPrinterSetup(choice, before);
    QPrintDialog dialog(&choice, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applyPrinterSetup(current, choosePrinterSetup(before, readPrinterSetup(choice), QPrinterInfo::availablePrinterNames()));
    return true;
}

} // namespace tarvix::ui
