/*
 * Fills the grid lines of a table view for each rectangle of a region. A rectangle is first cut to
 * the area the cells cover, then turned into ranges of visual rows and columns, and each shown
 * section in them gets one line. Sections are walked by visual index but measured by logical
 * index, so moved rows and columns come out right. The painter and the region both have to use the
 * viewport's coordinates.
 */
#include "GridLinePaint.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <QTableView>

namespace tarvix::ui {

void paintGridLines(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour)
{
    const QHeaderView* rows = view.verticalHeader();
    const QHeaderView* columns = view.horizontalHeader();
    if (!view.model() || rows->count() == 0 || columns->count() == 0 || !view.itemDelegate())
        return;
    const bool rightToLeft = view.isRightToLeft();
    const QWidget* viewport = view.viewport();
    // The last pixel of the last column and of the last row: the lines stop there.
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    // With 300 pixels of rows scrolled by 100, the last row ends at pixel 199.
    const int lastY = rows->length() - rows->offset() - 1;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    const bool leftTopLines = view.style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, &view);
    for (QRect area : region) {
        area.setBottom(qMin(area.bottom(), lastY));
        // Right to left, the columns start at the viewport's right edge: 300 pixels of them,
        // unscrolled in a viewport 500 wide, begin at 500 - 300 = 200.
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport->width() - lastX));
        else
            area.setRight(qMin(area.right(), lastX));
        // A rectangle wholly beyond the cells has turned inside out by the cut and has nothing to
        // draw.
        if (!area.isValid())
            continue;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        // Right to left, the left pixel has the higher visual index. The swap comes before the -1
        // cases, so that `left` falls back to the first column and `right` to the last in both
        // directions.
        if (rightToLeft)
            qSwap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        // A row's line is its last pixel row, a column's its last pixel column (its first when
        // the view runs right to left).
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            // A hidden row has no height, so its line would fall on that of the row above.
            if (rows->isSectionHidden(row))
                continue;
            // A row at 60 with a height of 20 has its line at 79.
            const int y = view.rowViewportPosition(row) + view.rowHeight(row) - 1;
            painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            int x = view.columnViewportPosition(column);
            if (!rightToLeft)
                x += view.columnWidth(column) - 1;
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
        }
        // Styles that ask for them draw the top and left edges where no heading stands there.
        if (leftTopLines && columns->isHidden()) {
            const int row = rows->logicalIndex(top);
            // The top edge is drawn only if the rectangle starts exactly at the row's first pixel;
            // one that starts inside the row gets none.
            if (!rows->isSectionHidden(row) && view.rowViewportPosition(row) == area.top())
                painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), colour);
        }
        if (leftTopLines && rows->isHidden()) {
            // `left` is the lowest visual column, so right to left it is the rightmost one and its
            // outer edge lies on the right.
            const int column = columns->logicalIndex(left);
            if (!columns->isSectionHidden(column)) {
                int x = view.columnViewportPosition(column);
                if (rightToLeft)
                    x += view.columnWidth(column) - 1;
                if (x == (rightToLeft ? area.right() : area.left()))
                    painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
            }
        }
    }
}

} // namespace tarvix::ui
