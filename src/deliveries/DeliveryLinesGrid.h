#pragma once

#include "deliveries/logic/DeliveryRecords.h"
#include "session/EditorMode.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
class ResultSetDropDown;
struct GridCellChange;
} // namespace tarvix::ui

namespace tarvix {

class DeliveryHeaderPanel;

// The lines grid of the delivery editor (GridContinut) and the rules of a line: article,
// country, preference and tariff code checked through the grid-cell lookup (the pick list when
// not found), the unit chosen among the article's units with its ratio, the base quantity,
// labour price and value (DeliveryLineRules), and the required columns of a stored line.
class DeliveryLinesGrid : public QObject {
    Q_OBJECT
public:
    struct Context {
        DeliveryHeaderPanel* header = nullptr;
        std::function<EditorMode()> mode;
        // Stores the header of a new delivery before its first line; false when refused.
        std::function<bool()> saveHeader;
        std::function<void(const QString&)> message;
    };

    DeliveryLinesGrid(QWidget* window, Context context);
    ~DeliveryLinesGrid() override;

    ui::DataGrid* grid() const { return m_grid; }
    void bind(db::RecordSet* lines);
    // Columns, drop-down, editing rights by mode and footers.
    void setUp();
    void refreshFooters(const deliveries::DeliveryRecords::Totals& totals);

signals:
    void linesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool beforeCellEdit(int row, int column);
    bool beforeCellUpdate(ui::GridCellChange& change);
    void afterCellUpdate(int row, int column);
    bool checkCode(ui::GridCellChange& change);
    void recheckTariff(int row);
    void applyLabourPrice(int row);
    bool beforeRowUpdate(int row);

    Context m_context;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    ui::ResultSetDropDown* m_units = nullptr;
};

} // namespace tarvix
