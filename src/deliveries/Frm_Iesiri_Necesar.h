#pragma once

#include "deliveries/logic/ClosingRequests.h"
#include "deliveries/logic/MaterialNeedRecords.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLabel;

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix {

// "Necesar": the material need of one delivery. The upper grid lists its product lines, the
// lower one the need rows of the line selected: material, name, unit, whole units, yield rate,
// quantity incorporated and waste, and the need per unit of product. A changed rate or quantity
// computes the waste the rate implies; a row is stored, as the user leaves it, only after the
// need rules (docs/rules.md) and, when its waste disagrees with its rate, the user's consent.
class Frm_Iesiri_Necesar : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::MaterialNeedRequest;

    explicit Frm_Iesiri_Necesar(QWidget* parent = nullptr);
    ~Frm_Iesiri_Necesar() override;

    // Reads the delivery's product lines and their need. False when they cannot be read (shown).
    bool apply(const Request& request);

    db::RecordSet* products() const { return m_records.products.get(); }
    db::RecordSet* need() const { return m_records.need.get(); }

private:
    void layOutGrids();
    void productLineChanged(int row, int previousRow);
    void cellChanged(int row, int column);
    bool beforeCellUpdate(ui::GridCellChange& change);
    bool beforeRowUpdate(int row);
    void pickMaterial(int row);
    std::optional<bool> productLineFlag(int field) const;

    db::DeliveryKey m_key;
    deliveries::MaterialNeedRecords m_records;
    ui::DataGrid* m_productGrid = nullptr;
    ui::DataGrid* m_needGrid = nullptr;
    ui::RecordSetModel* m_productModel = nullptr;
    ui::RecordSetModel* m_needModel = nullptr;
    QLabel* m_productCaption = nullptr;
    QLabel* m_needCaption = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace tarvix
