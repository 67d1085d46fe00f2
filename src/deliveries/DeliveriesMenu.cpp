/*
 * Builds the deliveries' part of the main menu as data: each leaf carries a command that closes
 * and opens a window, and nothing opens while the list is built.
 */
#include "DeliveriesRegistration.h"

#include "deliveries/logic/TechSheetPickerRequest.h"
#include "deliveries/logic/TechSheetRequest.h"
#include "firmui/MenuItems.h"

namespace tarvix {

QList<MenuNode> deliveriesMenuItems()
{
    using menu::Cmd;
    using menu::item;
    // Modifica and Sterge open the same picker and differ just by its flag, true meaning delete.
    return {
        item(QStringLiteral("EXP_LivrariIesiri"), QStringLiteral("Livrari - Iesiri"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Iesiri"))),
        menu::submenu(QStringLiteral("EXP_FisaTehnologica"), QStringLiteral("Fisa Tehnologica"), {
            item(QStringLiteral("Fisa_PF_Modifica"), QStringLiteral("Modifica"), Cmd::closeAndOpen(TechSheetPickerRequest{false})),
            item(QStringLiteral("Fisa_PF_Adauga"), QStringLiteral("Adauga"),
                 Cmd::closeAndOpen(TechSheetRequest{EditorMode::Add, QString()})),
            item(QStringLiteral("Fisa_PF_Sterge"), QStringLiteral("Sterge"), Cmd::closeAndOpen(TechSheetPickerRequest{true})),
        }),
    };
}

} // namespace tarvix
