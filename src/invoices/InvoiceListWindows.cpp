/*
 * Registers the export invoice list, header and model picker with the window registry, through
 * which their requests are opened.
 */
#include "InvoiceListWindows.h"

#include "Frm_Factura_Export.h"
#include "Frm_Lista_Fact_EXP.h"
#include "Frm_Modele.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerExportInvoiceWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Lista_Fact_EXP>();
    registry.registerWindow<Frm_Factura_Export>();
    registry.registerWindow<Frm_Modele>();
}

} // namespace tarvix
