#include "GridBinding.h"

#include "database/SqlErrorText.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordSetModel.h"

namespace tarvix::ui {

void BindGridToRecordSet(DataGrid& grid, RecordSetModel& model, std::function<db::Database()> commonConnection)
{
    grid.setSourceModel(&model);
    grid.events().errorText = [commonConnection](int number, const QString& source, const QString& description) {
        return db::SqlErrorText(commonConnection ? commonConnection() : db::Database(), number, source, description);
    };
    QObject::connect(&model, &RecordSetModel::dataError, &grid,
                     [&grid](int number, const QString& description) { grid.showDataError(number, description); });
}

} // namespace tarvix::ui
