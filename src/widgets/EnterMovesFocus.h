#pragma once

#include <QList>

class QWidget;

namespace tarvix::ui {

// Enter in the given fields moves the focus to the next control, as Tab does, without a beep.
void EnterMovesFocus(QWidget* window, const QList<QWidget*>& fields);

} // namespace tarvix::ui
