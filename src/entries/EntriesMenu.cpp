#include "EntriesRegistration.h"

#include "firmui/MenuItems.h"

namespace tarvix {

QList<MenuNode> entriesMenuItems()
{
    using menu::Cmd;
    using menu::item;
    return {
        item(QStringLiteral("Facturi_Import"), QStringLiteral("Facturi de import"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Intrari"))),
        item(QStringLiteral("Stoc_intrari"), QStringLiteral("Stoc Intrari"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Intrari_Selectie"))),
    };
}

} // namespace tarvix
