#include "GridScrollBarPaint.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace tarvix::ui {

GridScrollBarPaint::GridScrollBarPaint(QScrollBar* bar) : QObject(bar) {}

void GridScrollBarPaint::install(QScrollBar* bar)
{
    if (bar)
        bar->installEventFilter(new GridScrollBarPaint(bar));
}

bool GridScrollBarPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto* bar = qobject_cast<QScrollBar*>(watched);
    return bar && paint(bar);
}

bool GridScrollBarPaint::paint(QScrollBar* bar)
{
    QStyle* style = bar->style();
    // A bar the pointer is over or holds shows its active part, which only the bar knows; a
    // short bar or a horizontal one has no fill tall enough to be shared out.
    if (bar->orientation() != Qt::Vertical || bar->height() < 96 || bar->underMouse() || bar->isSliderDown()
        || QWidget::mouseGrabber() == bar || !style->inherits("QFusionStyle")
        || style->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
        return false;
    // The option QScrollBar::paintEvent draws with when no part is active.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    // Over translucent colours the picture would blend in another order.
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::WindowText})
        if (option.palette.color(role).alpha() != 255)
            return false;

    const qreal ratio = bar->devicePixelRatioF();
    if (m_groove.isNull() || m_size != bar->size() || m_state != option.state || m_direction != option.direction
        || m_palette != option.palette.cacheKey() || m_ratio != ratio || m_style != style) {
        m_groove = QPixmap(bar->size() * ratio);
        m_groove.setDevicePixelRatio(ratio);
        m_groove.fill(Qt::transparent);
        QStyleOptionSlider groove = option;
        groove.subControls = QStyle::SC_ScrollBarGroove;
        QPainter painter(&m_groove);
        style->drawComplexControl(QStyle::CC_ScrollBar, &groove, &painter, bar);
        m_size = bar->size();
        m_state = option.state;
        m_direction = option.direction;
        m_palette = option.palette.cacheKey();
        m_ratio = ratio;
        m_style = style;
    }
    QPainter painter(bar);
    painter.drawPixmap(0, 0, m_groove);
    option.subControls &= ~QStyle::SC_ScrollBarGroove;
    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
    return true;
}

} // namespace tarvix::ui
