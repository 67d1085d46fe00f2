#pragma once

#include <QColor>
#include <QString>

class QWidget;
class QLabel;

namespace tarvix::ui {

// The look of the login windows: blue background, bold labels on cyan, input boxes pale cyan
// with black text (or black with green text while the server can be edited); a disabled box
// takes the disabled colours.
struct LoginWindowStyle {
    static void window(QWidget* w);
    static void label(QLabel* l);
    // A styled label with its object name.
    static QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);
    static void input(QWidget* w, bool editingServer = false);
};

} // namespace tarvix::ui
