#pragma once

#include "database/ResultSet.h"
#include "firmui/FirmWindow.h"
#include "stock/logic/ExemptionRequests.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// "Verificare scutire" (modal, from "Verifica Scutire" of the entry list): checks the selected
// entry's declaration group against the exemption invoices once per opening and lists the
// exemption lines whose quantity or value is exceeded, or shows "VERIFICARE OK" when none is.
// The check takes the group's typed key; the seven hidden boxes only mirror it. A failing
// check shows "Eroare: " with its number and text, never "VERIFICARE OK".
class Frm_Verificare_Scutire : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = stock::ExemptionCheckRequest;

    explicit Frm_Verificare_Scutire(QWidget* parent = nullptr);
    bool apply(const Request& request);

    // Runs the check unless it already ran for this opening.
    void check();
    void exportRows();
    void printRows();

private:
    void showRows();

    db::DvGroupKey m_group;
    std::optional<db::ResultSet> m_rows; // the check of this opening, once it ran
    ui::DataGrid* m_grid = nullptr;
    QLineEdit* m_message = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace tarvix
