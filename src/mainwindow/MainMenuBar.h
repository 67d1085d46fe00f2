#pragma once

#include "firmui/MenuCommand.h"

#include <QHash>
#include <QMenuBar>

class QMenu;

namespace tarvix {

class Frm_Meniu_Principal;

// The main window's menu bar, built from the menu table: one QMenu per group and submenu,
// one QAction per item, each named as in the table. An item is enabled while its command can
// run; this is looked at again each time a menu is about to show, so that items light up as
// the windows they open become available.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    MainMenuBar(const QList<MenuGroup>& groups, Frm_Meniu_Principal& mainWindow);

public slots:
    void refreshCommandStates();

private:
    void addNodes(QMenu* menu, const QList<MenuNode>& nodes);
    void refreshMenu(QMenu* menu);

    Frm_Meniu_Principal& m_mainWindow;
    QHash<QAction*, const MenuCommand*> m_commands;
};

} // namespace tarvix
