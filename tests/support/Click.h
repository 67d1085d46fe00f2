#pragma once

#include <QString>

class QWidget;

namespace tarvix::test {

// Clicks the button of `window` with this object name with the mouse, as the user does; a
// missing button fails the running test (look at QTest::currentTestFailed()).
void click(const QWidget* window, const QString& name);
inline void click(const QWidget& window, const QString& name) { click(&window, name); }

} // namespace tarvix::test
