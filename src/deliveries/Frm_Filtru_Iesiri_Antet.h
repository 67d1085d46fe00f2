#pragma once

#include "deliveries/logic/ClosingRequests.h"
#include "deliveries/logic/ConsumptionFilterRecords.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarvix::ui {
class DataGrid;
class GridDropDown;
class RecordSetModel;
class ResultSetModel;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix {

// "Setare filtru consum": the consumption filter rows of one delivery, each a field of the stock,
// an operator and a value. The implicit rows (the import part green, the domestic part yellow)
// cannot be changed or deleted here. Whenever the window is shown or comes back to the front, and
// on "Genereaza Filtru", the delivery's filter condition is written from the rows as they are
// and shown with the number of stock rows it admits.
class Frm_Filtru_Iesiri_Antet : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::ConsumptionFilterRequest;

    explicit Frm_Filtru_Iesiri_Antet(QWidget* parent = nullptr);
    ~Frm_Filtru_Iesiri_Antet() override;

    // Reads the delivery's rows and writes its condition. False when the rows cannot be read.
    bool apply(const Request& request);

    db::RecordSet* rows() const { return m_records.rows.get(); }

    // "Genereaza Filtru". False when it failed (shown).
    bool generate();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool openRows();
    void layOutGrid();
    bool beforeCellUpdate(ui::GridCellChange& change);
    bool beforeRowUpdate(int row);
    bool beforeDelete(int row);
    bool implicitRow(int row) const;

    deliveries::SelectedDelivery m_delivery;
    deliveries::ConsumptionFilterRecords m_records;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    ui::ResultSetModel* m_fields = nullptr;
    ui::ResultSetModel* m_signs = nullptr;
    std::shared_ptr<ui::GridDropDown> m_fieldList;
    std::shared_ptr<ui::GridDropDown> m_signList;
    QLineEdit* m_count = nullptr;
    QLabel* m_zero = nullptr;
    QPlainTextEdit* m_condition = nullptr;
    bool m_leftWindow = false;
};

} // namespace tarvix
