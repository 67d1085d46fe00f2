#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"
#include "firmui/FirmWindow.h"
#include "session/EditorMode.h"
#include "stock/logic/ExemptionInvoices.h"

#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Lista Facturilor globale de scutire": the register of the exemption invoices. From it the
// editor adds an invoice or modifies or views the selected one, the selected invoice is deleted
// with its lines (refused while entry lines carry it) and its balance ("Sold Scutire", report
// 10006) is printed. A click on a heading sorts by that column and a second click goes back to
// the default order (ExemptionListOrder); the search finds the first row whose value in the
// chosen column matches the typed one, as the column's type reads it (texts begin with it,
// taken literally). The rows are read again on activation after a command that may have
// changed them.
class Frm_Lista_Scutire : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Lista_Scutire(QWidget* parent = nullptr);
    ~Frm_Lista_Scutire() override;

    ui::DataGrid* list() const { return m_grid; }
    db::RecordSet* rows() const { return m_rows.get(); }
    const stock::ExemptionListOrder& order() const { return m_order; }

    void addInvoice();
    void modifyInvoice();
    void viewInvoice();
    void showBalance();
    void deleteInvoice();
    void search();
    void sortByColumn(int column);
    // Reads the rows again and returns to the invoice that was current.
    bool requery();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool openRows();
    std::optional<db::ExemptionInvoiceKey> selectedKey() const;
    std::optional<db::ExemptionInvoiceKey> requireSelection() const;
    void openEditor(EditorMode mode);
    void showSelection();

    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_rows;
    QLabel* m_status = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_value = nullptr;
    stock::ExemptionListOrder m_order;
    EditorMode m_lastMode = EditorMode::Modify;
};

} // namespace tarvix
