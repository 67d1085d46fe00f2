#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace tarvix {

class Frm_Meniu_Principal;

// A value a command hands to the window it opens through the application state: its name
// there and the value written. A value taken from the session (the current firm's fiscal code,
// say) names the state field it is read from; it is read when the command runs, not when the
// menu is built.
struct HandOverValue {
    QString name;
    QVariant value;
    QString fromStateField;
};

// What one menu item does when clicked. Commands that open a window run, in this order:
// close the other windows (closesOthers), write the hand-over values (applyHandOver), load
// the target, apply the after-load settings, show it (modal or modeless). Commands with work
// of their own run `action` after the optional closing step instead.
struct MenuCommand {
    bool closesOthers = false;
    // The target itself is closed first when open, so that it loads again with the new
    // values; the other windows stay open.
    bool reloadsTarget = false;
    QString target;
    bool modal = false;

    // The values written for the target. While the application state has no field for them,
    // `applyHandOver` is empty and the command stays disabled; their owner fills it. It gets the
    // values with those read from the session already filled in.
    QList<HandOverValue> handOver;
    std::function<void(const QList<HandOverValue>& values)> applyHandOver;

    // Settings on the loaded target's controls; they overwrite what its loading set.
    std::function<void(QWidget* target)> afterLoad;

    // Work of the command's own in place of opening a target. A command with neither an
    // action nor a target is not available yet (its work belongs to a later subsystem).
    std::function<void(Frm_Meniu_Principal& mainWindow)> action;
    // The window whose subsystem the action belongs to: the action is available only once that
    // window is registered. Empty: always available.
    QString requiredWindow;
};

// One entry of a menu: an item, a separator line or a submenu.
struct MenuNode {
    enum class Kind { Item, Separator, Submenu };
    Kind kind = Kind::Item;
    QString name;    // objectName of the QAction (item) or QMenu (submenu)
    QString caption; // the text as the user sees it
    bool hidden = false;
    bool checkable = false;
    MenuCommand command;
    QList<MenuNode> children; // submenu entries
};

// A top-level group of the menu bar (a QMenu named `name`).
struct MenuGroup {
    QString name;
    QString caption;
    QList<MenuNode> nodes;
};

} // namespace tarvix
