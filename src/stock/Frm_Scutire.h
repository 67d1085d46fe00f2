#pragma once

#include "firmui/FirmWindow.h"
#include "stock/logic/ExemptionRecords.h"
#include "stock/logic/ExemptionRequests.h"
#include "widgets/DocumentEditor.h"
#include "widgets/RecordFormBinding.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix {

class ExemptionLinesGrid;

// "Facturi Scutire" (ui::DocumentEditor): one exemption invoice, its header above the grid of
// its lines with the invoice's total in the footer, opened by the list to add, modify or view
// (ExemptionEditorRequest). "Retine Modificari" stores the header (a new invoice's before its
// first line) and reports a save the database refuses; a new number or date carries the lines
// along, refused while entry lines carry the invoice or when another invoice has that key.
// "Refresh" asks "Doar daca ati modificat:Numar, Data" and reads the invoice of the number and
// the date typed, the date read strictly. View mode stores nothing ("Doar Vizualizare").
class Frm_Scutire : public ui::DocumentEditor<db::ExemptionInvoiceKey>, private FirmWindow {
    Q_OBJECT
public:
    using Request = stock::ExemptionEditorRequest;

    explicit Frm_Scutire(QWidget* parent = nullptr);
    ~Frm_Scutire() override;

    bool apply(const Request& request);

    EditorMode mode() const { return m_mode; }
    ExemptionLinesGrid* linesGrid() const { return m_lines; }
    void refreshFooters() override;
    void exportLines();
    void print();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc in the lines grid, when the grid has no cell or line change of its own to drop, gives
    // up the header's typed values: the boxes show the stored header again.
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool viewOnly() const override { return m_mode == EditorMode::View; }
    ui::DocumentLines* linesPart() const override;
    Records readRecords(const db::ExemptionInvoiceKey& key) const override;
    QString writeHeader(db::RecordSet& header, bool& changed) override;
    QString keyRefusal(const std::optional<db::ExemptionInvoiceKey>& stored,
                       const db::ExemptionInvoiceKey& typed) override;
    db::ExemptionInvoiceKey keyShown() const override;
    void showHeader(bool lists) override;
    void afterRefresh(bool reread) override;
    bool consumedFrom(const db::ExemptionInvoiceKey& key) const override;
    QString missingText(const db::ExemptionInvoiceKey& key) const override;

private:
    QDate invoiceDate() const;

    EditorMode m_mode = EditorMode::View;
    ui::RecordFormBinding m_form;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    ui::LookupCombo* m_currency = nullptr;
    QPlainTextEdit* m_remarks = nullptr;
    ExemptionLinesGrid* m_lines = nullptr;
};

} // namespace tarvix
