#pragma once

#include "database/ResultSet.h"

class QWidget;

namespace tarvix::ui {

class DataGrid;

// What a grid shows, as rows for a workbook: its visible bound columns in display order under
// their captions, every model row (the empty bottom row left out), the values as the model
// holds them (numbers stay numbers, dates dates).
class GridExport {
public:
    static db::ResultSet toResultSet(const DataGrid& grid);
    // Writes those rows to a new workbook and opens it (ExportToExcel).
    static bool toExcel(const DataGrid& grid, QWidget* parent = nullptr);
};

} // namespace tarvix::ui
