#include "EnterMovesFocus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace tarvix::ui {

namespace {

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(watched, &tab);
                return true;
            }
        }
        return false;
    }
};

} // namespace

void EnterMovesFocus(QWidget* window, const QList<QWidget*>& fields)
{
    auto* filter = new EnterFilter(window);
    for (QWidget* f : fields)
        f->installEventFilter(filter);
}

} // namespace tarvix::ui
