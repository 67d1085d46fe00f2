/*
 * Makes the nodes a menu tree is built from; item leaves the kind at its default, while separator
 * and submenu set theirs.
 */
#include "MenuItems.h"

namespace tarvix::menu {

MenuNode item(const QString& name, const QString& caption, MenuCommand command)
{
    MenuNode node;
    node.name = name;
    node.caption = caption;
    node.command = std::move(command);
    return node;
}

// Works on its own copy, so a node passed as a variable stays unchanged.
MenuNode hidden(MenuNode node)
{
    node.hidden = true;
    return node;
}

MenuNode separator()
{
    MenuNode node;
    node.kind = MenuNode::Kind::Separator;
    return node;
}

MenuNode submenu(const QString& name, const QString& caption, QList<MenuNode> children)
{
    MenuNode node;
    node.kind = MenuNode::Kind::Submenu;
    node.name = name;
    node.caption = caption;
    node.children = std::move(children);
    return node;
}

} // namespace tarvix::menu
