#pragma once

#include "stock/logic/StockCard.h"

#include "firmui/FirmWindow.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace tarvix {

namespace db {
class RecordSet;
}

namespace stock {
class StockCriteriaPanel;
}

namespace ui {
class DataGrid;
class RecordSetModel;
} // namespace ui

// "Fisa de magazie MA / PF": the stock card of one article. The user chooses the article and any
// further criteria on the entries and presses "Afiseaza Stoc": the entry lines that match, the
// consumption rows that took from them, their totals, the stock of the selection and the
// article's whole stock. "Tipareste" hands what is shown to the printout "FISA_MAGAZIE". It only
// reads.
class Frm_Fisa_Magazie : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Fisa_Magazie(QWidget* parent = nullptr);
    ~Frm_Fisa_Magazie() override;

    // "Afiseaza Stoc": false when nothing was displayed (no article, a value that does not read,
    // a read that failed: each told; what was shown stays).
    bool display();
    // "Tipareste": the article is required; with nothing shown yet the display runs first; then
    // the printout of what is shown opens.
    void print();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString articleCode() const;
    void showList(ui::DataGrid* grid, ui::RecordSetModel* model, std::unique_ptr<db::RecordSet>& shown,
                  const stock::StockCardList& list, bool entries);
    void release();

    stock::StockCriteriaPanel* m_criteria = nullptr;
    QLabel* m_article = nullptr;   // Label1
    QLabel* m_condition = nullptr; // Txt_Conditie
    QLineEdit* m_selectionStock = nullptr;
    QLineEdit* m_totalStock = nullptr;
    QLineEdit* m_totalIn = nullptr;
    QLineEdit* m_totalOut = nullptr;
    ui::DataGrid* m_entryGrid = nullptr;
    ui::DataGrid* m_outputGrid = nullptr;
    ui::RecordSetModel* m_entryModel = nullptr;
    ui::RecordSetModel* m_outputModel = nullptr;
    std::unique_ptr<db::RecordSet> m_entries;
    std::unique_ptr<db::RecordSet> m_outputs;
    stock::StockCardList m_entryList;
    stock::StockCardList m_outputList;
};

} // namespace tarvix
