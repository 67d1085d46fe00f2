#pragma once

#include "database/ResultSet.h"

namespace tarvix::ui {

class DataGrid;
class ResultSetModel;

// Shows an in-memory result in a grid, read-only, under the result's field names: the grid
// gets a ResultSetModel of its own the first time and shows the new rows in it each time after
// (the model it gives back lives as long as the grid).
ResultSetModel* BindGridToResultSet(DataGrid& grid, const db::ResultSet& rows);

} // namespace tarvix::ui
