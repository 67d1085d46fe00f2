#pragma once

#include "deliveries/logic/ClosingRequests.h"

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Consum Livrare": the consumption rows of a closed delivery. The consumed quantity and the
// waste of a row can be corrected and rows deleted; each change moves the stock row it names by
// the difference in the same statement. A heading click orders the rows by that column. Opened
// for another delivery, the window shows that one's rows.
class Frm_Consum : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::ConsumptionLinesRequest;

    explicit Frm_Consum(QWidget* parent = nullptr);
    ~Frm_Consum() override;

    // False when the rows cannot be read (shown).
    bool apply(const Request& request);
    void sortByColumn(int column);
    db::RecordSet* rows() const { return m_rows.get(); }

private:
    bool openRows(const QString& orderColumn);
    void layOutGrid();

    db::DeliveryKey m_key;
    std::unique_ptr<db::RecordSet> m_rows;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
};

} // namespace tarvix
