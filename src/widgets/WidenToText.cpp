#include "WidenToText.h"

#include <QWidget>

namespace tarvix::ui {

void WidenToText(QWidget* control, Qt::AlignmentFlag keptEdge)
{
    const int needed = control->sizeHint().width();
    QRect box = control->geometry();
    if (needed <= box.width())
        return;
    if (keptEdge == Qt::AlignRight)
        box.setLeft(box.right() + 1 - needed);
    else
        box.setWidth(needed);
    control->setGeometry(box);
}

} // namespace tarvix::ui
