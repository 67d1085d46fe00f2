#pragma once

#include "entries/logic/EntryStock.h"

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QLabel;

namespace tarvix {

namespace stock {
class StockCriteriaPanel;
}

namespace ui {
class DataGrid;
class RecordSetModel;
} // namespace ui

// "Selectie Stoc Intrari": the entry lines that match the criteria filled in, with the quantity
// that entered and the quantity that remains, and under them the consumption rows that took
// quantity from the line that is current. It only reads. The conditions of the last selection
// with rows are kept (shown in two hidden labels) for the stock printout ("Tipareste").
class Frm_Intrari_Selectie : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Intrari_Selectie(QWidget* parent = nullptr);
    ~Frm_Intrari_Selectie() override;

    // "Afiseaza Stoc": false when nothing was selected (no criterion, a value that does not
    // read, no row, a query that failed: each told).
    bool select();
    // "Tipareste": opens the stock printout of the selection shown, handed over typed (values
    // bound). When nothing is shown yet the display runs first; without any criterion the
    // printout takes every entry and says so.
    void print();
    const entries::StockSelection& lastSelection() const { return m_selection; }
    db::RecordSet* lines() const { return m_lines.get(); }
    db::RecordSet* consumption() const { return m_consumption.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showConsumption();
    void release();

    stock::StockCriteriaPanel* m_criteria = nullptr;
    QCheckBox* m_onlyConsumed = nullptr;
    QLabel* m_lineCondition = nullptr;
    QLabel* m_consumptionCondition = nullptr;
    ui::DataGrid* m_lineGrid = nullptr;
    ui::DataGrid* m_consumptionGrid = nullptr;
    ui::RecordSetModel* m_lineModel = nullptr;
    ui::RecordSetModel* m_consumptionModel = nullptr;
    std::unique_ptr<db::RecordSet> m_lines;
    std::unique_ptr<db::RecordSet> m_consumption;
    entries::StockSelection m_selection;
};

} // namespace tarvix
