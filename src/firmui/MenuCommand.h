#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvix {

class Frm_Meniu_Principal;

// What one menu item does when clicked. Commands that open a window run, in this order:
// close the other windows (closesOthers), build the target's request, load the target with
// it, show it (modal or modeless). Commands with work of their own run `action` after the
// optional closing step instead.
struct MenuCommand {
    bool closesOthers = false;
    // The target itself is closed first when open, so that it loads again with the new
    // request; the other windows stay open.
    bool reloadsTarget = false;
    QString target;
    bool modal = false;

    // A target that takes values: loads it with its request, built when the command runs (so
    // that values taken from the session are the current ones). Empty: the target takes
    // nothing and loads by its name.
    std::function<QWidget*()> loadWithRequest;
    // Whether a window that takes that request is registered.
    std::function<bool()> requestKnown;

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
