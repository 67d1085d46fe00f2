#pragma once

#include "entries/logic/RedistributionRequest.h"

#include <QDialog>
#include "firmui/FirmWindow.h"

class QLineEdit;
class QRadioButton;

namespace tarvix {

// "Redistribuire": shares a total net weight over the lines of one saved import entry, by
// quantity ("Redistribuire dupa cantitate", the default) or by value, through IMP_Redistribuie.
// Refused for an entry opened to view ("Doar Vizualizare"), a validated entry and one that is not
// saved. After a redistribution it tells the user to press "Refresh" and closes; the editor's
// lines show the new weights after its refresh.
class Frm_Redistribuire : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = RedistributionRequest;

    explicit Frm_Redistribuire(QWidget* parent = nullptr);

    // Takes the entry; false, with the reason shown, when it may not be redistributed.
    bool apply(const Request& request);

    // "Redistribuie": true when the weights were shared. An empty total, a text that is no
    // number and an entry without a key stop silently; a refusal of the database is shown and
    // the window stays open.
    bool redistribute();

    const db::EntryKey& entry() const { return m_entry; }

private:
    db::EntryKey m_entry;
    QLineEdit* m_total = nullptr;
    QRadioButton* m_byQuantity = nullptr;
    QRadioButton* m_byValue = nullptr;
};

} // namespace tarvix
