#pragma once

#include <QDialog>

class QLabel;
class QPrinter;

namespace tarvix::reports {

// The report window's print progress: caption "Tiparesc...", the device line "on the %s on %s"
// (the printer's name and its port: the file it prints to, else its name), the page line
// "Tiparesc pagina %d din" and the button "Renunta", which stops the printing after the page
// being printed.
class PrintProgress : public QDialog {
    Q_OBJECT
public:
    PrintProgress(const QPrinter& printer, QWidget* parent);

    // Shows that `page` (from 1) is being printed and lets the window answer the user; false
    // once "Renunta" was pressed.
    bool printing(int page);
    bool cancelled() const { return m_cancelled; }

private:
    QLabel* m_page = nullptr;
    bool m_cancelled = false;
};

} // namespace tarvix::reports
