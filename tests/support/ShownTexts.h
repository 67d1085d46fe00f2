#pragma once

#include <QStringList>

namespace tarvix::test {

// The texts of the message boxes shown since the log was last cleared, in order.
QStringList shownTexts();

} // namespace tarvix::test
