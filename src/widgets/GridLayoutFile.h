#pragma once

#include <QString>

namespace tarvix::ui {

class DataGrid;

// The remembered layout of a grid: <data>/System/Layout/<window>_<grid>.grx, the grid being
// named by its object name. The file holds layouts by name ("Save_" and the grid's name) as
// sections "[name]" of lines "column;position;width;hidden" (position among the columns in
// display order, width in twips, hidden 0 or 1). Storing replaces the grid's own section and
// keeps any other.
class GridLayoutFile {
public:
    static QString path(const QString& windowName, const QString& gridName);
    static QString layoutName(const QString& gridName) { return QStringLiteral("Save_") + gridName; }

    // Writes the grid's column order, widths and visibility. False when the file cannot be
    // written.
    static bool store(const QString& windowName, const DataGrid& grid);
    // Applies a stored layout over the grid's set-up. False (the grid unchanged) when there is
    // no file or no layout of that name; lines naming no column are skipped.
    static bool restore(const QString& windowName, DataGrid& grid);
};

} // namespace tarvix::ui
