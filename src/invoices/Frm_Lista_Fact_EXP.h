#pragma once

#include "InvoiceRequests.h"

#include "firmui/FirmWindow.h"
#include "session/EditorMode.h"
#include "widgets/DocumentListWindow.h"

#include <optional>

namespace tarvix {

// "Lista FACTURILOR DE EXPORT": the firm's export invoices, number and date frozen at the left.
// A heading click sorts by its column, then by the invoice order; the two buttons above go
// back to the invoice or the declaration order; the search row finds by one column. The
// commands work on the selected invoice by its key; whether it is closed is read from the
// database at the moment a command runs, so an invoice closed a moment ago is refused at once.
// The list reads its rows again, keeping the current invoice, after a close or a delete and
// when it is activated after an editor it opened to change data.
class Frm_Lista_Fact_EXP : public ui::DocumentListWindow, private FirmWindow {
    Q_OBJECT
public:
    using Request = invoices::ExportInvoiceListRequest;

    explicit Frm_Lista_Fact_EXP(QWidget* parent = nullptr);

    // Reads the invoices; false (the error shown) when they could not be read.
    bool apply(const Request& request);

    std::optional<db::ExportInvoiceKey> selectedInvoice() const;
    EditorMode lastEditorMode() const { return m_lastMode; }

    void addInvoice();
    void modifyInvoice();
    void viewInvoice();
    void closeInvoice();
    void deleteInvoice();
    void openReports();

protected:
    void closeEvent(QCloseEvent* event) override;
    db::RecordSetOptions listOptions(const db::Dialect& dialect,
                                     const QList<db::RecordSetSortKey>& order) const override;
    bool requeriesOnActivation() const override { return m_lastMode != EditorMode::View; }

private:
    // The selected invoice, or "Selectati un document" and nullopt.
    std::optional<db::ExportInvoiceKey> requireSelection();
    // The selected invoice when it is still open in the database; a closed one is refused with
    // its message, one that is gone is said to be gone.
    std::optional<db::ExportInvoiceKey> requireOpenInvoice();
    void refuseClosed(const db::ExportInvoiceKey& key);
    void refuseMissing(const db::ExportInvoiceKey& key);
    void closeOtherWindows();

    EditorMode m_lastMode = EditorMode::Modify;
};

} // namespace tarvix
