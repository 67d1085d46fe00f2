#include "WidenToText.h"

#include <QLabel>

namespace tarvix::ui {

void WidenToText(QLabel* label, Qt::AlignmentFlag keptEdge)
{
    const int needed = label->sizeHint().width();
    QRect box = label->geometry();
    if (needed <= box.width())
        return;
    if (keptEdge == Qt::AlignRight)
        box.setLeft(box.right() + 1 - needed);
    else
        box.setWidth(needed);
    label->setGeometry(box);
}

} // namespace tarvix::ui
