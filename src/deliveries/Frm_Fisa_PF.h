#pragma once

#include "deliveries/logic/TechSheetRecords.h"
#include "deliveries/logic/TechSheetRequest.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class DataGrid;
class LookupCombo;
class RecordSetModel;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix {

// "Fisa tehnologica": the technological sheet of one finished product: the header (units per
// sheet, version, estimated costs, whether the quantities include the waste) above the grid of
// its materials with quantity, unit, yield rate and whole-unit flag. A new sheet chooses its
// product among those without a sheet and is stored by "Retine Modificari" or when its lines are
// first entered; an existing sheet keeps its product. Lines are stored as the user leaves them.
class Frm_Fisa_PF : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = TechSheetRequest;

    explicit Frm_Fisa_PF(QWidget* parent = nullptr);
    ~Frm_Fisa_PF() override;

    // Opens the request's sheet (Add: a new one). False when it cannot be read (shown).
    bool apply(const Request& request);

    db::RecordSet* header() const { return m_records.header.get(); }
    db::RecordSet* lines() const { return m_records.lines.get(); }

    // "Retine Modificari": stores the header (a new sheet inserted). False when refused or
    // failed; `report` false keeps it quiet (the first entering of the lines).
    bool saveHeader(bool report = true);
    // "Refresh": the sheet of the product in the box as stored.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool openSheet(const QString& productCode);
    void bindHeader();
    void showHeader();
    void layOutGrid();
    void showWasteCaption();
    bool beforeCellUpdate(ui::GridCellChange& change);
    bool beforeRowUpdate(int row);
    void pickMaterial(int row);
    void exportLines();
    void print();
    QString productShown() const;

    EditorMode m_mode = EditorMode::View;
    bool m_stored = false; // the header has a stored row
    deliveries::TechSheetRecords m_records;
    ui::LookupCombo* m_product = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_units = nullptr;
    QLineEdit* m_version = nullptr;
    QLineEdit* m_costs = nullptr;
    QLineEdit* m_currency = nullptr;
    QCheckBox* m_gross = nullptr;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace tarvix
