#include "WindowStyle.h"

#include "widgets/PasswordEcho.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace tarvix::ui {

void LoginWindowStyle::window(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    w->setPalette(p);
}

void LoginWindowStyle::label(QLabel* l)
{
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(0,255,255); color: black; font-weight: bold; "
                                    "font-family: Arial; padding: 1px 3px; }"));
}

QLabel* LoginWindowStyle::makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    label(l);
    return l;
}

void LoginWindowStyle::input(QWidget* w, bool editingServer)
{
    // The colours are those of a box that takes typing: a disabled box keeps the palette's
    // disabled colours, so that it looks disabled.
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    w->setStyleSheet(editingServer
                         ? QStringLiteral("%1:enabled { background-color: rgb(0,0,0); color: rgb(0,255,0); }").arg(cls)
                         : QStringLiteral("%1:enabled { background-color: rgb(192,255,255); color: black; }").arg(cls));
    // A password box keeps its "*" through the new style sheet.
    if (auto* box = qobject_cast<QLineEdit*>(w); box && box->echoMode() == QLineEdit::Password)
        PasswordEcho(box);
}

} // namespace tarvix::ui
