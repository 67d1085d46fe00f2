#pragma once

class QLineEdit;

namespace tarvix::ui {

// Makes a text box a password box that shows "*" for each typed character, whatever the
// platform style draws by default. The rule joins the box's own style sheet, whether that holds
// rules or bare declarations; code that later replaces the style sheet calls it again.
void PasswordEcho(QLineEdit* box);

} // namespace tarvix::ui
