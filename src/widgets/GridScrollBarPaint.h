#pragma once

#include <QObject>
#include <QPixmap>
#include <QStyle>

class QScrollBar;

namespace tarvix::ui {

// Paints a grid's vertical scroll bar as the Fusion style paints it, with the groove (the
// track behind the slider) kept as a picture. The groove runs the whole height of the bar, and
// Qt's raster engine hands every gradient or translucent fill of 96 pixel rows or more to its
// thread pool in pieces and waits for them: each paint of a tall bar woke threads several dozen
// times for the groove alone, which cost more than the painting itself and, on a busy machine,
// waited for those threads to be scheduled. The groove does not depend on the bar's value, so
// a jump or a scroll draws the kept picture and has the style draw the slider and the arrow
// buttons over it, as it would have. The picture is drawn again when the bar's size, state,
// colours, direction, style or pixel ratio change. While the pointer is over the bar or holds
// it, or with another style or translucent colours, the bar paints itself.
class GridScrollBarPaint : public QObject {
    Q_OBJECT
public:
    // Watches `bar`'s paint events; the object belongs to the bar.
    static void install(QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridScrollBarPaint(QScrollBar* bar);
    bool paint(QScrollBar* bar);

    // The groove's picture and what it was drawn for.
    QPixmap m_groove;
    QSize m_size;
    QStyle::State m_state;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    qint64 m_palette = 0;
    qreal m_ratio = 0;
    const QStyle* m_style = nullptr;
};

} // namespace tarvix::ui
