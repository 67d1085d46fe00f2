#include "MainMenuBar.h"

#include "MenuCommandRunner.h"

#include <QAction>
#include <QMenu>

namespace tarvix {

MainMenuBar::MainMenuBar(const QList<MenuGroup>& groups, Frm_Meniu_Principal& mainWindow)
    : m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("MenuBar"));
    for (const MenuGroup& group : groups) {
        QMenu* menu = addMenu(group.caption);
        menu->setObjectName(group.name);
        addNodes(menu, group.nodes);
    }
    refreshCommandStates();
}

void MainMenuBar::addNodes(QMenu* menu, const QList<MenuNode>& nodes)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { refreshMenu(menu); });
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case MenuNode::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuNode::Kind::Submenu: {
            QMenu* sub = menu->addMenu(node.caption);
            sub->setObjectName(node.name);
            sub->menuAction()->setVisible(!node.hidden);
            addNodes(sub, node.children);
            break;
        }
        case MenuNode::Kind::Item: {
            QAction* action = menu->addAction(node.caption);
            action->setObjectName(node.name);
            action->setCheckable(node.checkable);
            action->setVisible(!node.hidden);
            const MenuCommand* command = &node.command;
            m_commands.insert(action, command);
            connect(action, &QAction::triggered, this,
                    [this, command] { MenuCommandRunner::run(*command, m_mainWindow); });
            break;
        }
        }
    }
}

void MainMenuBar::refreshMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const auto it = m_commands.constFind(action);
        if (it != m_commands.constEnd())
            action->setEnabled(MenuCommandRunner::isAvailable(**it));
    }
}

void MainMenuBar::refreshCommandStates()
{
    for (QMenu* menu : findChildren<QMenu*>())
        refreshMenu(menu);
}

} // namespace tarvix
