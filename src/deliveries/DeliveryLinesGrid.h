#pragma once

#include "deliveries/logic/DeliveryRecords.h"
#include "session/EditorMode.h"
#include "widgets/DocumentLines.h"

#include <functional>
#include "firmui/FirmWindow.h"

namespace tarvix {

class DeliveryHeaderPanel;

// The lines grid of the delivery editor (ui::DocumentLines) and the rules of a delivery line:
// article, country, preference and tariff code checked through the grid-cell lookup (the pick
// list when not found), the unit chosen among the article's units with its ratio, the base
// quantity, labour price and value (DeliveryLineRules, on the line read once and written back
// once), and the required columns of a stored line.
class DeliveryLinesGrid : public ui::DocumentLines, private FirmWindow {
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

    // Columns, drop-down, editing rights by mode and footers.
    void setUp() override;
    void refreshFooters(const deliveries::DeliveryRecords::Totals& totals);

protected:
    bool checkCode(ui::GridCellChange& change) override;
    void afterCellUpdate(int row, int column) override;
    bool beforeRowUpdate(int row) override;
    void headerNotStored() override;

private:
    std::optional<Decimal> labourPrice(const QVariant& article) const;

    DeliveryHeaderPanel* m_header = nullptr;
    std::function<EditorMode()> m_mode;
};

} // namespace tarvix
