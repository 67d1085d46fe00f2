#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QWidget;

namespace tarvix::ui {

// The settings of the current printer that the print dialog can change.
struct PrinterSetup {
    QString name;
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// What the current printer becomes after the user chose `chosen` in the print dialog. The
// chosen name is compared in upper case and only up to 31 characters, as the dialog hands it
// back: when it differs from the current printer's, the last installed printer whose name
// matches becomes current; no match keeps the current printer. Copies, duplex and orientation
// are always taken from the choice.
PrinterSetup choosePrinterSetup(const PrinterSetup& current, const PrinterSetup& chosen,
                                const QStringList& installedPrinters);

PrinterSetup readPrinterSetup(const QPrinter& printer);
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);

// Shows the print dialog preset with `current`; on OK makes the choice current and returns
// true, on Cancel returns false and leaves `current` unchanged.
bool ChoosePrinter(QWidget* owner, QPrinter& current);

} // namespace tarvix::ui
