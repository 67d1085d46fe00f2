#pragma once

#include "entries/logic/TaxLinesRequest.h"

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

namespace tarvix {

class CodeListDropDown;

namespace ui {
class DataGrid;
class RecordSetModel;
} // namespace ui

// "TAXARE PENTRU : …": the tax rows of one import entry beside their lines. Opened to modify,
// the user corrects a row's tax kind, base, percentage, value and payment mode (kind and mode
// from their code lists) and deletes rows after a question; nothing is recalculated. Opened to
// view (a validated entry) every row is read-only. It prints the rows and copies them to Excel.
class Frm_Intrari_Taxare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = entries::TaxLinesRequest;

    explicit Frm_Intrari_Taxare(QWidget* parent = nullptr);
    ~Frm_Intrari_Taxare() override;

    // Reads the tax rows of the request's entry. False (the error shown) when they cannot be read.
    bool apply(const Request& request);

    db::RecordSet* rows() const { return m_rows.get(); }
    EditorMode mode() const { return m_mode; }

    void print();
    void exportRows();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpColumns();
    void release();

    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_rows;
    std::unique_ptr<CodeListDropDown> m_taxKinds;
    std::unique_ptr<CodeListDropDown> m_paymentModes;
    EditorMode m_mode = EditorMode::View;
};

} // namespace tarvix
