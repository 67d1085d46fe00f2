/*
 * Makes Enter act as Tab through one event filter shared by the fields of a window. The filter
 * takes Enter key presses before the field sees them, lets a lookup box check its text first, and
 * then sends the field a Tab in their place.
 */
#include "EnterMovesFocus.h"

#include "LookupCombo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace tarvix::ui {

namespace {

class EnterFilter : public QObject {
public:
    // The window owns the filter, and the name is how a later call finds it.
    explicit EnterFilter(QWidget* window) : QObject(window) { setObjectName(kName); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (auto* combo = qobject_cast<LookupCombo*>(watched)) {
            if (combo->view()->isVisible())
                return false;
            // A refused text swallows the Enter, so no Tab follows and the focus stays.
            if (!combo->checkText())
                return true;
        }
        // This Tab passes through the same filter again, which lets it by because it is not Enter.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
    static constexpr const char* kName = "EnterMovesFocus";
};

} // namespace

void EnterMovesFocus(QWidget* window, const QList<QWidget*>& fields)
{
    // One filter per window: installing it again on a field does not make Enter move twice.
    QObject* filter = window->findChild<QObject*>(QLatin1String(EnterFilter::kName), Qt::FindDirectChildrenOnly);
    if (!filter)
        filter = new EnterFilter(window);
    for (QWidget* f : fields)
        if (f)
            f->installEventFilter(filter);
}

} // namespace tarvix::ui
