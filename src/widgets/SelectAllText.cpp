#include "SelectAllText.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace tarvix::ui {

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                // After the focus change has placed the cursor.
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched)) {
                QTimer::singleShot(0, spin, [spin] { spin->selectAll(); });
            }
        }
        return false;
    }
};

} // namespace

void SelectAllText(QWidget* field)
{
    if (!field)
        return;
    QWidget* target = field;
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        target = combo->lineEdit();
    if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QAbstractSpinBox*>(target))
        return;
    static const char* key = "tarvixSelectAll";
    if (target->property(key).toBool())
        return;
    target->setProperty(key, true);
    target->installEventFilter(new SelectAllFilter(target));
}

void SelectAllTextInChildren(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        SelectAllText(edit);
}

} // namespace tarvix::ui
