#pragma once

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;
class QPushButton;

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

class CodeListDropDown;

// The kinds of entries and operations of the common database (`GridAntet`) and, below them,
// the tax rows of the current kind (`GridContinut`). Codes are chosen from their lists; an
// accepted operation narrows the regime list to the regimes of that operation; a changed
// internal code of a stored kind reads the kinds again (the hidden `CmdRefresh`); a new kind's
// code stores the kind, which stays where it was typed. Tab and Enter move to the next
// cell. A kind is stored with its
// flags settled, a tax row with its percentage (see OperationKinds), row by row as the cursor
// leaves a changed row; moving into the tax rows stores the kind first.
class Frm_Fel_Intrari : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Fel_Intrari(QWidget* parent = nullptr);
    ~Frm_Fel_Intrari() override;

    db::RecordSet* kinds() const { return m_kinds.get(); }
    db::RecordSet* taxRows() const { return m_taxRows.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void openRecords();
    void readKindLists();
    void readTaxLists();
    void setupKindsGrid();
    void setupTaxRowsGrid();
    void growToWorkArea();
    void refresh();
    void operationAccepted(int row);
    void kindRowChanged(int row, int previousRow);
    void release();

    std::unique_ptr<db::RecordSet> m_kinds;
    std::unique_ptr<db::RecordSet> m_taxRows;
    ui::RecordSetModel* m_kindsModel = nullptr;
    ui::RecordSetModel* m_taxModel = nullptr;
    ui::DataGrid* m_gridAntet = nullptr;
    ui::DataGrid* m_gridContinut = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_taxTitle = nullptr;
    QPushButton* m_refresh = nullptr;
    std::unique_ptr<CodeListDropDown> m_operations;
    std::unique_ptr<CodeListDropDown> m_regimes;
    std::unique_ptr<CodeListDropDown> m_transactions;
    std::unique_ptr<CodeListDropDown> m_declarationPayments;
    std::unique_ptr<CodeListDropDown> m_taxes;
    std::unique_ptr<CodeListDropDown> m_paymentModes;
    bool m_refreshQueued = false;
    int m_newKindRow = -1; // the row of a kind typed anew and not stored yet
};

} // namespace tarvix
