#pragma once

#include "stock/logic/AnomaliesRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;

namespace tarvix {

namespace db {
class RecordSet;
}

namespace ui {
class DataGrid;
class RecordSetModel;
} // namespace ui

// "Diferente - Anomalii": the rows of one anomaly view at a time, whatever columns it has. The
// selection box holds the kinds the menu found (AnomaliesRequest); each item finds its view by
// its text. The view is read again on every activation of the window; "Exporta Excel" writes a
// copy of it.
class Frm_Anomalii : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = AnomaliesRequest;

    explicit Frm_Anomalii(QWidget* parent = nullptr);
    ~Frm_Anomalii() override;

    void apply(const Request& request);
    // Shows the view of the selected item, read now; nothing without an item.
    void showSelected();
    // "Exporta Excel": a copy of the view shown, all its rows.
    void exportToExcel();
    const db::RecordSet* shownView() const { return m_view.get(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void release();

    QComboBox* m_selection = nullptr;
    QLabel* m_caption = nullptr;
    ui::DataGrid* m_list = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_view;
};

} // namespace tarvix
