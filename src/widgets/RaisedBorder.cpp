#include "RaisedBorder.h"

#include <QPainter>
#include <QSize>

namespace tarvix::ui {

QColor RaisedBorder::light(const QColor& base, int depth)
{
    return QColor(std::min(255, base.red() + depth), std::min(255, base.green() + depth),
                  std::min(255, base.blue() + depth));
}

QColor RaisedBorder::dark(const QColor& base, int depth)
{
    return QColor(std::max(0, base.red() - depth), std::max(0, base.green() - depth), std::max(0, base.blue() - depth));
}

void RaisedBorder::paint(QPainter& painter, const QSize& area, const QColor& base, int depth)
{
    const int w = area.width();
    const int h = area.height();
    const QColor hi = light(base, depth);
    const QColor lo = dark(base, depth);
    painter.fillRect(0, 0, w, h, base);
    painter.setBrush(Qt::NoBrush);
    // Outer frame lit at top and left, shaded at right and bottom; the inner one the other way.
    painter.setPen(QPen(hi, 1));
    painter.drawRect(2, 2, w - 4, h - 4);
    painter.setPen(QPen(lo, 1));
    painter.drawLine(w - 2, 2, w - 2, h - 1);
    painter.drawLine(1, h - 2, w - 2, h - 2);
    painter.drawRect(5, 5, w - 10, h - 10);
    painter.setPen(QPen(hi, 1));
    painter.drawLine(w - 5, 6, w - 5, h - 4);
    painter.drawLine(5, h - 5, w - 5, h - 5);
}

} // namespace tarvix::ui
