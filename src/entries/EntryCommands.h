#pragma once

#include <QObject>
#include "firmui/FirmWindow.h"

class QCheckBox;

namespace tarvix {

class Frm_INTRARI;

// The commands of the import entry editor, to the right of its header: "Retine Modificari",
// "Refresh", "Excel", "Tipareste", "Reds. Net" and the box that marks the lines from which
// goods were consumed.
class EntryCommands : public QObject, private FirmWindow {
    Q_OBJECT
public:
    explicit EntryCommands(Frm_INTRARI* window);

    // The consumed-lines box shows only for an entry from which goods were consumed.
    void showConsumedBox(bool shown);

private:
    void print();
    void exportLines();
    void redistribute();

    Frm_INTRARI* m_window;
    QCheckBox* m_consumed = nullptr;
};

} // namespace tarvix
