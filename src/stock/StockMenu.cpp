/*
 * Builds the stock part of the main menu: one entry, whose command opens Frm_Fisa_Magazie.
 */
#include "StockMenu.h"

#include "firmui/MenuItems.h"

namespace tarvix {

QList<MenuNode> stockMenuItems()
{
    return {
        menu::item(QStringLiteral("Fisa_Magazie"), QStringLiteral("Fisa de magazie"),
                   menu::Cmd::open(QStringLiteral("Frm_Fisa_Magazie"))),
    };
}

} // namespace tarvix
