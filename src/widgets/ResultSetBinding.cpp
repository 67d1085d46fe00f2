#include "ResultSetBinding.h"

#include "DataGrid.h"
#include "ResultSetModel.h"

namespace tarvix::ui {

ResultSetModel* BindGridToResultSet(DataGrid& grid, const db::ResultSet& rows)
{
    auto* model = grid.findChild<ResultSetModel*>(QString(), Qt::FindDirectChildrenOnly);
    if (model)
        model->setResultSet(rows);
    else
        model = new ResultSetModel(rows, &grid);
    if (grid.sourceModel() != model)
        grid.setSourceModel(model);
    return model;
}

} // namespace tarvix::ui
