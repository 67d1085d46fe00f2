#pragma once

class QWidget;

namespace tarvix::ui {

// Makes a text field select its whole text whenever it gets the focus, so typing replaces it.
// Fields without a text selection are left alone.
void SelectAllText(QWidget* field);
// The same for every text field inside a window.
void SelectAllTextInChildren(QWidget* window);

} // namespace tarvix::ui
