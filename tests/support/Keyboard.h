#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace tarvix::test {

// The keyboard as the user has it: keys go to the window that has the keyboard and, through
// it, to its focus widget, as they come from the window system on a real display; the test
// never picks the widget a key lands on. Under a window manager a window has the keyboard
// only once the manager has activated it, which activate() waits for.

// Shows, raises and activates the window; true once it has the keyboard.
bool activate(QWidget* window);
// Presses and releases a key in the active window and lets the events it posted run.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types text key by key in the active window.
void type(const QString& text);
// The widget that has the keyboard now (a cell editor, a box, a grid), nullptr when none.
QWidget* keyboardWidget();
// The object name of keyboardWidget(), or of the nearest named parent (a combo's line box
// answers with its combo's name); "(none)" when no widget has the keyboard.
QString keyboardName();

// The rows of a keyboard test: each engine, with Tab and with Enter as the key that moves on
// (columns "engine", a db::Engine, and "key", the Qt::Key as an int).
void addEngineAndMoveKeyRows();

} // namespace tarvix::test
