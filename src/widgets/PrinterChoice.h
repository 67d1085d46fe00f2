#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QWidget;

namespace tarvix::ui {

// The settings of the current printer that the print dialog can change. `outputFile` is the PDF
// file chosen in place of a printer ("Print to File"); empty when the printout goes to `name`.
struct PrinterSetup {
    QString name;
    QString outputFile;
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// What the current printer becomes after the user chose `chosen` in the print dialog. The
// chosen name is compared in upper case and only up to 31 characters, as the dialog hands it
// back: when it differs from the current printer's, the last installed printer whose name
// matches becomes current; no match keeps the current printer. A file chosen in place of a
// printer is taken whole and leaves the printer as it was; a printer chosen after a file prints
// on the printer again. Copies, duplex and orientation are always taken from the choice.
PrinterSetup choosePrinterSetup(const PrinterSetup& current, const PrinterSetup& chosen,
                                const QStringList& installedPrinters);

PrinterSetup readPrinterSetup(const QPrinter& printer);
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);

// Shows the print dialog preset with `current` (its file too, and its document name, from which
// the dialog may propose a file name); on OK makes the choice current, a PDF file as well as a
// printer, and returns true; on Cancel returns false and leaves `current` unchanged.
bool ChoosePrinter(QWidget* owner, QPrinter& current);

} // namespace tarvix::ui
