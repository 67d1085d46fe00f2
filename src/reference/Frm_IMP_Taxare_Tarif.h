#pragma once

#include "database/ResultSet.h"
#include "reference/logic/TariffTaxRequest.h"

#include <QDialog>
#include "firmui/FirmWindow.h"

class QLabel;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// The tax rates of one customs code in one year: the rows that the rates procedure named by
// the request returns, in a read-only grid (`GridTaxare`) under the code and description of
// the current row. Applying the request runs the procedure; a year without rates says so, and
// a failed call shows its error and refuses the request, so that the opener does not show an
// empty window. "Transfera EXCEL"
// copies the rows to a workbook.
class Frm_IMP_Taxare_Tarif : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = TariffTaxRequest;

    explicit Frm_IMP_Taxare_Tarif(QWidget* parent = nullptr);
    ~Frm_IMP_Taxare_Tarif() override;

    // Runs the rates procedure on the request's code and year; false when the call failed.
    bool apply(const Request& request);
    const Request& request() const { return m_request; }

    // True when the procedure call failed while loading.
    bool loadFailed() const { return m_failed; }
    const db::ResultSet& rates() const { return m_rates; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load(const Request& request);
    void bindRates();
    void showRow(int row);
    void exportToExcel();
    void release();

    Request m_request;
    db::ResultSet m_rates;
    bool m_failed = false;
    ui::DataGrid* m_grid = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace tarvix
