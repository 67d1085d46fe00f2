#pragma once

#include "database/ResultSet.h"

#include <QDialog>

class QLabel;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// The tax rates of one customs code in one year: the rows that the rates procedure named by
// the hand-over (TariffTaxProcedureName, TariffTaxCode, TariffTaxYear) returns, in a read-only
// grid (`GridTaxare`) under the code and description of the current row. Loading runs the
// procedure; a year without rates says so, and a failed call shows its error and marks the
// window as failed, so that the opener does not show an empty window. "Transfera EXCEL"
// copies the rows to a workbook.
class Frm_IMP_Taxare_Tarif : public QDialog {
    Q_OBJECT
public:
    explicit Frm_IMP_Taxare_Tarif(QWidget* parent = nullptr);
    ~Frm_IMP_Taxare_Tarif() override;

    // True when the procedure call failed while loading.
    bool loadFailed() const { return m_failed; }
    const db::ResultSet& rates() const { return m_rates; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load();
    void bindRates();
    void showRow(int row);
    void exportToExcel();
    void release();

    db::ResultSet m_rates;
    bool m_failed = false;
    ui::DataGrid* m_grid = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace tarvix
