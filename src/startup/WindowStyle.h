#pragma once

#include <QColor>

class QWidget;
class QLabel;

namespace tarvix::ui {

// The look of the login windows: blue background, bold labels on cyan, input boxes pale cyan
// with black text (or black with green text while the server can be edited).
struct LoginWindowStyle {
    static void window(QWidget* w);
    static void label(QLabel* l);
    static void input(QWidget* w, bool editingServer = false);
};

} // namespace tarvix::ui
