#pragma once

#include <QString>

class QLineEdit;

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix::test {

// Typing into the boxes of a window's header as the user does, key by key.

// Replaces the box's text by the typed one.
void typeIntoBox(QLineEdit* box, const QString& text);
// Types a code into a lookup box and presses Enter, which checks it against the box's list;
// true when the box took it.
bool chooseInBox(ui::LookupCombo* box, const QString& code);
// A number written with a point in the notation the user types (the locale's decimal sign).
QString typedNumber(const QString& point);

} // namespace tarvix::test
