#include "GridBinding.h"

#include "database/SqlErrorText.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordSetModel.h"

#include <QPointer>
#include <memory>

namespace tarvix::ui {

namespace {

// Keeps the grid's current row and the record set's current row the same: a row the user
// moves to becomes the record set's current row (lines follow their header, hooks act on
// that row), and a move of the record set (a find, a bookmark, a new row) moves the grid.
void linkCurrentRows(DataGrid& grid, RecordSetModel& model)
{
    auto following = std::make_shared<bool>(false);
    QObject::connect(&grid, &DataGrid::currentCellChanged, &model,
                     [&model, following](int row, int, int previousRow, int) {
                         if (*following || row < 0 || row == previousRow || !model.recordSet()
                             || model.recordSet()->position() == row)
                             return;
                         *following = true;
                         model.moveCurrent(row);
                         *following = false;
                     });
    QPointer<DataGrid> view(&grid);
    // A new sort or filter: the current row is shown at the top of the list (or among the last
    // rows, the list full, when it stands there), so a set read in pages reads from that row on,
    // and the rows before it only when the user scrolls up to them.
    QObject::connect(&model, &RecordSetModel::rowsReordered, &grid, [view](int row) {
        if (!view || row < 0 || row >= view->recordCount() || view->isTransposed())
            return;
        const int column = view->currentField();
        const QList<int> visible = view->visibleColumnsInOrder();
        const QModelIndex index =
            view->viewIndex(row, column >= 0 ? column : (visible.isEmpty() ? 0 : visible.first()));
        if (index.isValid())
            view->scrollTo(index, QAbstractItemView::PositionAtTop);
    });
    QObject::connect(&model, &RecordSetModel::currentRowChanged, &grid, [view, following](int row) {
        if (*following || !view || row < 0 || row >= view->recordCount() || view->currentRecord() == row)
            return;
        // A new row given up under the user's open editor leaves the user on the empty row.
        if (view->cellEditor() && view->isAddRow(view->currentRecord()))
            return;
        *following = true;
        int column = view->currentField();
        if (column < 0) {
            const QList<int> visible = view->visibleColumnsInOrder();
            column = visible.isEmpty() ? 0 : visible.first();
        }
        view->setCurrentCell(row, column);
        *following = false;
    });
}

} // namespace

void BindGridToRecordSet(DataGrid& grid, RecordSetModel& model, std::function<db::Database()> commonConnection)
{
    grid.setSourceModel(&model);
    grid.events().errorText = [commonConnection](int number, const QString& source, const QString& description) {
        return db::SqlErrorText(commonConnection ? commonConnection() : db::Database(), number, source, description);
    };
    QObject::connect(&model, &RecordSetModel::dataError, &grid,
                     [&grid](int number, const QString& description) { grid.showDataError(number, description); });
    linkCurrentRows(grid, model);
}

} // namespace tarvix::ui
