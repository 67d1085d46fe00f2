#pragma once

#include "mainwindow/Frm_Meniu_Principal.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QTest>

namespace tarvix::test::road {

// What the clerk does at the desk, beside typing (support/CellTyping.h, support/BoxTyping.h):
// menus and windows.

// The main window with its menu bar, shown once.
inline Frm_Meniu_Principal* mainWindow()
{
    auto& registry = ui::WindowRegistry::instance();
    if (auto* main = qobject_cast<Frm_Meniu_Principal*>(registry.find(QStringLiteral("Frm_Meniu_Principal"))))
        return main;
    auto* main = registry.load<Frm_Meniu_Principal>(QStringLiteral("Frm_Meniu_Principal"));
    if (main)
        main->show();
    return main;
}

// Lets what a click or a closing posted run, deferred deletions included.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Chooses an item of the main menu: its menus open (which enables the items that may run),
// then the item. False when the item is missing or stays disabled.
inline bool chooseMenuItem(const QString& item)
{
    Frm_Meniu_Principal* main = mainWindow();
    QAction* action = main ? main->findChild<QAction*>(item) : nullptr;
    if (!action)
        return false;
    for (QObject* parent = action->parent(); parent; parent = parent->parent())
        if (auto* menu = qobject_cast<QMenu*>(parent))
            emit menu->aboutToShow();
    if (!action->isEnabled())
        return false;
    action->trigger();
    settle();
    return true;
}

// The window of this name when it is shown; nullptr otherwise.
template <class W = QWidget>
W* shownWindow(const QString& name)
{
    auto* window = qobject_cast<W*>(ui::WindowRegistry::instance().find(name));
    return window && window->isVisible() ? window : nullptr;
}

template <class W = ui::DataGrid>
W* child(const QWidget* window, const QString& name)
{
    return window ? window->findChild<W*>(name) : nullptr;
}

// Brings a window back to the front as a click on it does (the main window first, so that the
// window is activated anew); the window, or nullptr when it does not become active.
inline QWidget* backTo(QWidget* window)
{
    if (QWidget* main = mainWindow(); main && main != window) {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    settle();
    return window;
}

// Gives a grid the focus as the user's click into it does.
inline void focusInto(QWidget* widget)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &in);
    QCoreApplication::processEvents();
}

} // namespace tarvix::test::road
