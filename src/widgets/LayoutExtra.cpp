#include "LayoutExtra.h"

#include "PlaceTwips.h"

#include <QWidget>

namespace tarvix::ui {

namespace {

QPoint offset(const LayoutExtra& extra, Qt::Orientations along)
{
    return QPoint(along & Qt::Horizontal ? twips(extra.width) : 0, along & Qt::Vertical ? twips(extra.height) : 0);
}

} // namespace

void LayoutExtra::grow(QWidget* w, Qt::Orientations along) const
{
    const QPoint by = offset(*this, along);
    w->resize(w->width() + by.x(), w->height() + by.y());
}

void LayoutExtra::shift(std::initializer_list<QWidget*> controls, Qt::Orientations along) const
{
    const QPoint by = offset(*this, along);
    for (QWidget* w : controls)
        w->move(w->pos() + by);
}

} // namespace tarvix::ui
