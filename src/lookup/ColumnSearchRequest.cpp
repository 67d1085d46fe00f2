#include "ColumnSearchRequest.h"

#include "database/RecordSet.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "firmui/FirmWindow.h"

namespace tarvix::lookup {

QString ColumnSearchRequest::bracketedColumn() const
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

db::Database ColumnSearchRequest::database() const
{
    if (connection.isValid())
        return connection;
    const AppState& state = FirmWindow::session();
    return onCommonDatabase ? state.CommonConnection : state.FirmConnection;
}

ColumnSearchRequest ColumnSearchRequest::fromRecordSet(const db::RecordSet& records, ui::DataGrid* grid,
                                                       const QString& column, bool onCommonDatabase)
{
    ColumnSearchRequest request;
    request.source = records.options();
    if (!records.sort().isEmpty())
        request.source.orderBy = records.sort();
    request.column = column;
    request.targetGrid = grid;
    request.onCommonDatabase = onCommonDatabase;
    request.connection = records.database();
    return request;
}

} // namespace tarvix::lookup
