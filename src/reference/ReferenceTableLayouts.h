#pragma once

#include "reference/logic/ReferenceTables.h"
#include "widgets/GridColumn.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tarvix {

// How the general reference table editor shows one of its tables: the grid's columns by
// position (the rules address them so), its code lists (ReferenceTables::lists), where the grid
// stands and how it looks.
struct ReferenceLayout {
    QMap<int, ui::GridColumn> columns;
    QList<ReferenceList> lists;
    int gridLeftTwips = -1; // -1: the window's design
    int gridWidthTwips = -1;
    bool headingsCentred = false;
    bool headingsLeft = false;
    int rowHeightTwips = -1; // -1: the grid's own
    bool transposed = false; // fields as rows, records as columns
    // The units button column of the articles: its position, and the field count under which
    // it is added (a table with more fields keeps that position for its own field); -1: none.
    int unitButtonColumn = -1;
};

// The layout of a table type (0 to 13); an empty layout for any other number.
ReferenceLayout referenceLayout(int type);

// The design geometry of the editor's grid, in twips.
inline constexpr int kReferenceGridLeft = 480;
inline constexpr int kReferenceGridTop = 240;
inline constexpr int kReferenceGridWidth = 10935;
inline constexpr int kReferenceGridHeight = 6855;

} // namespace tarvix
