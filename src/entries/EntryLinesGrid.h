#pragma once

#include "entries/logic/EntryRecords.h"
#include "session/EditorMode.h"
#include "widgets/DocumentLines.h"

#include <functional>
#include "firmui/FirmWindow.h"

namespace tarvix {

class EntryHeaderPanel;

// The lines grid of the import entry editor (ui::DocumentLines) and the rules of a line while
// it is edited and when it is stored: country, article and tariff code checked through the
// grid-cell lookup (the pick list when not found), the unit chosen among the article's own
// units, net weight and value following the quantity, the defaults and required columns of a
// stored line, and its base-unit and remaining quantity (EntryLineRules).
class EntryLinesGrid : public ui::DocumentLines, private FirmWindow {
    Q_OBJECT
public:
    struct Context {
        EntryHeaderPanel* header = nullptr;
        std::function<EditorMode()> mode;
        // Stores the header of a new entry before its first line; false when refused.
        std::function<bool()> saveHeader;
        std::function<void(const QString&)> message;
    };

    EntryLinesGrid(QWidget* window, Context context);
    ~EntryLinesGrid() override;

    // The columns, drop-downs, permissions and footers, from scratch.
    void setUp() override;
    void refreshFooters(const entries::EntryRecords::Totals& totals);
    // Consumed lines drawn white on red while on.
    void showConsumed(bool on);

protected:
    bool checkCode(ui::GridCellChange& change) override;
    bool beforeOtherCellUpdate(ui::GridCellChange& change) override;
    void afterCellUpdate(int row, int column) override;
    bool beforeRowUpdate(int row) override;

private:
    void applyQuantityProducts(int row, const QVariant& quantity);
    void takeTariffRates(int row);
    void cellMoved(int row, int column, int previousRow);
    bool viewMode() const;

    EntryHeaderPanel* m_header = nullptr;
    std::function<EditorMode()> m_mode;
    ui::ResultSetDropDown* m_additional = nullptr;
    bool m_consumedShown = false;
};

} // namespace tarvix
