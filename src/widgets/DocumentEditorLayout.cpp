/*
 * Collects the fields in which Enter moves on, then hands out the extra room of a larger screen.
 */
#include "DocumentEditorLayout.h"

#include "EnterMovesFocus.h"
#include "LookupCombo.h"

#include <QLineEdit>
#include <QWidget>

namespace tarvix::ui {

void setUpDocumentEditor(QWidget* window, const LayoutExtra& extra, QWidget* lines, QWidget* message,
                         const QStringList& noEnter)
{
    QList<QWidget*> enterFields;
    // findChildren searches all levels, so the parent test leaves out text boxes nested in other
    // widgets. Code lists are taken at any depth.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->parentWidget() == window)
            enterFields << box;
    for (LookupCombo* combo : window->findChildren<LookupCombo*>())
        if (!noEnter.contains(combo->objectName()))
            enterFields << combo;
    EnterMovesFocus(window, enterFields);

    extra.grow(lines, Qt::Horizontal | Qt::Vertical);
    extra.shift({message}, Qt::Vertical);
    extra.grow(message, Qt::Horizontal);
    extra.grow(window, Qt::Horizontal | Qt::Vertical);
}

} // namespace tarvix::ui
