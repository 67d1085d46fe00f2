#include "StartupWindows.h"

#include "firmui/MenuItems.h"
#include "startup/logic/ServerSettingsRequest.h"

namespace tarvix {

QList<MenuNode> startupMenuItems()
{
    using menu::Cmd;
    using menu::item;
    return {
        item(QStringLiteral("SelectieFirma"), QStringLiteral("Selectare Firma"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Firma"))),
        item(QStringLiteral("Setari_Generale"), QStringLiteral("Setari Generale"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Setari")).modal()),
        item(QStringLiteral("SetariServer"), QStringLiteral("Setari Server"), Cmd::closeAndOpen(ServerSettingsRequest{true})),
    };
}

} // namespace tarvix
