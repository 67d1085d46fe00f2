#include "ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarvix::ui {

namespace {

QPixmap paintIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // The tile: dark blue, a little lighter at the top, with rounded corners.
    const QRectF tile(0.5, 0.5, side - 1.0, side - 1.0);
    const qreal radius = side * 0.18;
    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0.0, QColor(32, 64, 140));
    shade.setColorAt(1.0, QColor(14, 34, 92));
    painter.setPen(side >= 32 ? QPen(QColor(8, 20, 60), side / 32.0) : Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(tile, radius, radius);

    // The "T": a bar and a stem, drawn as shapes so that it looks the same with any fonts.
    const qreal bar = side * 0.16;
    QPainterPath letter;
    letter.addRect(QRectF(side * 0.22, side * 0.22, side * 0.56, bar));
    letter.addRect(QRectF(side * 0.5 - bar / 2, side * 0.22, bar, side * 0.58));
    letter.setFillRule(Qt::WindingFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(letter.simplified());
    return pixmap;
}

} // namespace

QIcon ProgramIcon::get()
{
    // Drawn once; every window shares the same icon.
    static const QIcon icon = [] {
        QIcon drawn;
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            drawn.addPixmap(paintIcon(side));
        return drawn;
    }();
    return icon;
}

} // namespace tarvix::ui
