#pragma once

#include "invoices/InvoiceRequests.h"

#include <QDialog>
#include <memory>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QComboBox;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix::invoices {

// "Facturi Export - Preluare Iesiri": the closed deliveries an export invoice can take its lines
// from (an in-memory copy the user ticks), the calculation mode and the waste flag. "OK -
// Preluare Date" replaces the invoice's lines (asking first when it has some) by the ticked
// deliveries' lines, valued, in one transaction, tells how many lines the invoice has, closes
// and opens the lines window. A failure is shown and leaves the invoice as it was.
class Frm_Fact_Exp_Preluare : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = ExportInvoiceTakeOverRequest;

    explicit Frm_Fact_Exp_Preluare(QWidget* parent = nullptr);
    ~Frm_Fact_Exp_Preluare() override;

    // Reads the list and the modes; false (shown) when either cannot be had.
    bool apply(const Request& request);

    // "OK - Preluare Date".
    void takeOver();

    db::RecordSet* deliveries() const { return m_list.get(); }

private:
    void openLines();

    db::ExportInvoiceKey m_invoice;
    std::unique_ptr<db::RecordSet> m_list;
    ui::RecordSetModel* m_model = nullptr;
    QCheckBox* m_waste = nullptr;
    QComboBox* m_modes = nullptr;
    ui::DataGrid* m_grid = nullptr;
    ui::CommandButton* m_ok = nullptr;
};

} // namespace tarvix::invoices
