#include "PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace tarvix::ui {

PrinterSetup choosePrinterSetup(const PrinterSetup& current, const PrinterSetup& chosen,
                                const QStringList& installedPrinters)
{
    PrinterSetup result = current;
    // The dialog gives the printer's whole name, so names are compared whole: a long network
    // printer name must still be choosable.
    const QString chosenName = chosen.name.toUpper();
    if (current.name.toUpper() != chosenName) {
        for (const QString& printer : installedPrinters)
            if (printer.toUpper() == chosenName)
                result.name = printer;
    }
    result.copies = chosen.copies;
    result.duplex = chosen.duplex;
    result.orientation = chosen.orientation;
    return result;
}

PrinterSetup readPrinterSetup(const QPrinter& printer)
{
    PrinterSetup setup;
    setup.name = printer.printerName();
    setup.copies = printer.copyCount();
    setup.duplex = printer.duplex();
    setup.orientation = printer.pageLayout().orientation();
    return setup;
}

void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup)
{
    if (printer.printerName() != setup.name)
        printer.setPrinterName(setup.name);
    printer.setCopyCount(setup.copies);
    printer.setDuplex(setup.duplex);
    printer.setPageOrientation(setup.orientation);
}

bool ChoosePrinter(QWidget* owner, QPrinter& current)
{
    const PrinterSetup before = readPrinterSetup(current);
    // The dialog works on its own printer, so Cancel leaves the current one untouched.
    QPrinter choice;
    applyPrinterSetup(choice, before);
    QPrintDialog dialog(&choice, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applyPrinterSetup(current, choosePrinterSetup(before, readPrinterSetup(choice), QPrinterInfo::availablePrinterNames()));
    return true;
}

} // namespace tarvix::ui
