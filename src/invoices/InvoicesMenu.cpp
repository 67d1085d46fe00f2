/*
 * Builds two menu entries, both through closeAndOpen: one target is given as a typed request, the
 * other as a window name.
 */
#include "InvoicesMenu.h"

#include "InvoiceRequests.h"

#include "firmui/MenuItems.h"

namespace tarvix {

QList<MenuNode> invoicesMenuItems()
{
    using menu::Cmd;
    using menu::item;
    return {
        item(QStringLiteral("FacturiExport"), QStringLiteral("Facturi Export"),
             Cmd::closeAndOpen(invoices::ExportInvoiceListRequest{})),
        item(QStringLiteral("FacturiScutire"), QStringLiteral("Facturi Scutire"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Lista_Scutire"))),
    };
}

} // namespace tarvix
