#pragma once

#include <QList>

class QWidget;

namespace tarvix::ui {

// Enter in the given fields moves the focus to the next control, as Tab does, without a beep.
// In a lookup box Enter first checks the typed code, as leaving the box does: a refused code
// keeps the focus in the box; while the box's list is open Enter chooses from the list. A field
// given again (by a panel and by its window) still moves once.
void EnterMovesFocus(QWidget* window, const QList<QWidget*>& fields);

} // namespace tarvix::ui
