#pragma once

#include "database/Database.h"

#include <functional>

namespace tarvix::ui {

class DataGrid;
class RecordSetModel;

// Binds a grid to a record set's model: the grid shows and edits the model, and a write the
// database refuses is shown as the data error of the grid, worded by the common database
// (SqlErrorText with source "TDBGrid"). The grid's current row and the record set's current
// row follow each other.
void BindGridToRecordSet(DataGrid& grid, RecordSetModel& model, std::function<db::Database()> commonConnection);

} // namespace tarvix::ui
