#pragma once

#include <QColor>

class QPainter;
class QSize;

namespace tarvix::ui {

// A window background with a raised double frame, drawn in a light and a dark shade of the
// background colour (each component plus or minus depth, kept within 0..255).
struct RaisedBorder {
    static QColor light(const QColor& base, int depth);
    static QColor dark(const QColor& base, int depth);
    static void paint(QPainter& painter, const QSize& area, const QColor& base, int depth);
};

} // namespace tarvix::ui
