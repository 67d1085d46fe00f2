#pragma once

#include "invoices/InvoiceRequests.h"
#include "invoices/logic/InvoiceLines.h"

#include <QDialog>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
} // namespace tarvix::ui

namespace tarvix::invoices {

class InvoiceLinesGrid;

// "FACTURA EXPORT CONTINUT": the goods lines of one export invoice in GridFactCon, with the five
// totals in the footer summed again after each written or deleted line and at each activation,
// the grid's remembered layout (System/Layout) and "Transfera Excel". Viewing opens the lines
// read-only, without cell buttons, and marks the caption once.
class Frm_Factura_Export_Continut : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = ExportInvoiceLinesRequest;

    explicit Frm_Factura_Export_Continut(QWidget* parent = nullptr);
    ~Frm_Factura_Export_Continut() override;

    // False (shown) when the lines cannot be read.
    bool apply(const Request& request);

    ui::DataGrid* grid() const;
    db::RecordSet* lines() const { return m_records.lines.get(); }
    // The mode lines typed by hand take (TXT_Mod).
    const QString& handMode() const { return m_mode; }
    void refreshFooters();
    void exportLines();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openLines();
    void readAgainByHeading(int column);
    void updateCaption();

    ExportInvoiceLinesRequest m_request;
    InvoiceLineRecords m_records;
    InvoiceLinesGrid* m_grid = nullptr;
    QLabel* m_message = nullptr;
    ui::CommandButton* m_excel = nullptr;
    QString m_mode = QStringLiteral("1");
};

} // namespace tarvix::invoices
