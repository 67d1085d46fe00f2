#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tarvix::ui {

class GridDropDown;

// What a cell button looks like: none; a small button at the right edge of the current cell
// (a look-up beside an editable value); or a push button filling the cell on every row, with
// its own text (a column bound to no field).
enum class GridButton { None, Edge, Cell };

// The set-up of one grid column. Columns are addressed by position (the model's column; the
// grid's unbound columns follow the model's). A default-constructed column shows the field
// name as caption at the grid's default width.
struct GridColumn {
    QString caption;                   // empty: the field name
    int widthTwips = -1;               // -1: the grid's default width
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;                    // display pattern ("##,##0.00", "Short Date", ...)
    std::optional<quint32> foreColor;  // 0x00BBGGRR; kRequiredColumnColor marks a required column
    std::optional<quint32> backColor;
    bool locked = false;               // not editable
    bool hidden = false;
    bool wrapText = false;
    bool checkBox = false;             // a flag shown and toggled as a check box (non-zero is ticked)
    GridButton button = GridButton::None;
    QString buttonText;                // text of a GridButton::Cell button
    bool buttonBold = false;
    std::shared_ptr<GridDropDown> dropDown; // typed values must match the list's code
    bool footerSum = false;            // the footer shows the column's sum in the column's format
};

} // namespace tarvix::ui
