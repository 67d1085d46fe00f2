#pragma once

#include "entries/logic/EntryRecords.h"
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

class EntryHeaderPanel;

// The lines grid of the import entry editor (GridContinut) and the rules of a line while it
// is edited and when it is stored: country, article and tariff code checked through the
// grid-cell lookup (the pick list when not found), the unit chosen among the article's own
// units, net weight and value following the quantity, the defaults and required columns of a
// stored line, and its base-unit and remaining quantity (EntryLineRules).
class EntryLinesGrid : public QObject {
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

    ui::DataGrid* grid() const { return m_grid; }
    void bind(db::RecordSet* lines);
    // The columns, drop-downs, permissions and footers, from scratch.
    void setUp();
    void refreshFooters(const entries::EntryRecords::Totals& totals);
    // Consumed lines drawn white on red while on.
    void showConsumed(bool on);

signals:
    // A line was stored or deleted: the footers follow.
    void linesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool beforeCellEdit(int row, int column);
    bool beforeCellUpdate(ui::GridCellChange& change);
    void afterCellUpdate(int row, int column);
    bool checkCode(ui::GridCellChange& change);
    void recheckTariff(int row);
    void applyQuantityProducts(int row, const QVariant& quantity);
    bool beforeRowUpdate(int row);
    void cellMoved(int row, int column, int previousRow);
    bool viewMode() const;

    Context m_context;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    ui::ResultSetDropDown* m_units = nullptr;
    ui::ResultSetDropDown* m_additional = nullptr;
    bool m_consumedShown = false;
};

} // namespace tarvix
