#pragma once

#include <QColor>

class QPainter;
class QRegion;
class QTableView;

namespace tarvix::ui {

// Draws a table view's solid grid lines where and as the view draws them, each line as a filled
// rectangle one pixel wide. The view draws each line with a one-pixel pen, which Qt's raster
// engine lays down one pixel at a time: the lines of a full grid cost a quarter of its paint.
// The view is left its grid (its cells keep the pixel the line takes) with no pen
// (setGridStyle(Qt::NoPen)), and this draws the lines after the view's own paint, in `colour`,
// for the part `region` of its viewport. Spanned cells are not handled.
void paintGridLines(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour);

} // namespace tarvix::ui
