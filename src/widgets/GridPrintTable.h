#pragma once

#include <QList>
#include <QStringList>

namespace tarvix::ui {

class DataGrid;

// The rows of a grid as a printout shows them: the visible columns in display order with
// their captions, widths (twips) and alignments, every model row as the grid formats it.
// A check-box cell holds "1" when ticked and "" otherwise.
struct GridPrintTable {
    QStringList captions;
    QList<int> widthsTwips;
    QList<Qt::Alignment> alignments;
    QList<bool> checkBoxes;
    QList<QStringList> rows;

    static GridPrintTable fromGrid(const DataGrid& grid);
};

} // namespace tarvix::ui
