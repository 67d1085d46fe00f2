#pragma once

#include "database/ResultSet.h"
#include "discharge/logic/ExpiringDeadlinesRequest.h"

#include "firmui/FirmWindow.h"

#include <QDialog>

class QLabel;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// "Termene" (modal, at firm selection when TermeneLaPornire is on): the declarations, guarantee
// letters and authorisations that run out within 30 days. A list whose procedure fails says so
// in its own rows ("Eroare: …"), never an empty list that would read as nothing expiring; the
// other lists still fill. "Excel" exports the three lists, "Tipareste" prints the DVOT list.
class Frm_Expirate_30 : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = ExpiringDeadlinesRequest;
    explicit Frm_Expirate_30(QWidget* parent = nullptr);
    // The lists are read when the window is made.
    void apply(const Request&) {}

    ui::DataGrid* declarations() const { return m_dvot; }
    ui::DataGrid* letters() const { return m_sg; }
    ui::DataGrid* authorisations() const { return m_aut; }
    void exportLists();
    void printDeclarations();

private:
    void fill(ui::DataGrid* list, const std::function<db::ResultSet()>& read, db::ResultSet& kept);

    ui::DataGrid* m_dvot = nullptr;
    ui::DataGrid* m_sg = nullptr;
    ui::DataGrid* m_aut = nullptr;
    db::ResultSet m_dvotRows;
    db::ResultSet m_sgRows;
    db::ResultSet m_autRows;
};

} // namespace tarvix
