/*
 * Builds a fresh menu tree on each call, a submenu with one item followed by a plain item; both
 * commands carry their target window only as a name string.
 */
#include "ReportsRegistration.h"

#include "firmui/MenuItems.h"

namespace tarvix::reports {

QList<MenuNode> reportsMenuItems()
{
    using menu::Cmd;
    using menu::item;
    return {
        menu::submenu(QStringLiteral("UE"), QStringLiteral("UE"), {
            item(QStringLiteral("UE_Bunuri_Primite"), QStringLiteral("Bunuri Primite"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Raport_UE"))),
        }),
        item(QStringLiteral("Ambalaje"), QStringLiteral("Ambalaje"), Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Ambalaje"))),
    };
}

} // namespace tarvix::reports
