#pragma once

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

class CodeListDropDown;

// The additional codes of the declaration software (`Grid_Aditionale`, "000" not among them)
// and, for the current code, the customs regimes it applies to (`Grid_Regimuri`) and its rules
// per tax (`Grid_Aditional_MP`). A code or a regime is changed only after the user confirms
// the question the grid asks; codes come from the lists; a rule without a percentage is
// stored with 100. Codes are added by Frm_Aditional_Adauga, never here.
class Frm_Aditional_ASY : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Aditional_ASY(QWidget* parent = nullptr);
    ~Frm_Aditional_ASY() override;

    db::RecordSet* codes() const { return m_codes.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void openRecords();
    void setupCodesGrid();
    void setupRegimesGrid();
    void setupTaxRulesGrid();
    void release();

    std::unique_ptr<db::RecordSet> m_codes;
    std::unique_ptr<db::RecordSet> m_regimes;
    std::unique_ptr<db::RecordSet> m_rules;
    ui::RecordSetModel* m_codesModel = nullptr;
    ui::RecordSetModel* m_regimesModel = nullptr;
    ui::RecordSetModel* m_rulesModel = nullptr;
    ui::DataGrid* m_gridCodes = nullptr;
    ui::DataGrid* m_gridRegimes = nullptr;
    ui::DataGrid* m_gridRules = nullptr;
    std::unique_ptr<CodeListDropDown> m_regimeList;
    std::unique_ptr<CodeListDropDown> m_taxList;
    std::unique_ptr<CodeListDropDown> m_paymentList;
};

} // namespace tarvix
