/*
 * Registers nine window classes with the window registry passed in, so that the registry knows
 * them by type. It opens no window itself.
 */
#include "ClosingWindows.h"

#include "Frm_Filtru_Iesiri_Antet.h"
#include "Frm_Consum.h"
#include "Frm_Deseuri_Optiune.h"
#include "Frm_Fisa_PF.h"
#include "Frm_Iesiri_Necesar.h"
#include "Frm_Iesiri_Necesar_Stoc.h"
#include "Frm_Inchide_Livrare.h"
#include "Frm_Selectie_Fisa.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerClosingWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Fisa_PF>();
    registry.registerWindow<Frm_Filtru_Iesiri_Antet>();
    registry.registerWindow<Frm_Iesiri_Necesar>();
    registry.registerWindow<Frm_Iesiri_Necesar_Stoc>();
    // This class has no include of its own name; it comes in with one of the other headers.
    registry.registerWindow<Frm_PF_Fara_Necesar>();
    registry.registerWindow<Frm_Consum>();
    registry.registerWindow<Frm_Deseuri_Optiune>();
    registry.registerWindow<Frm_Inchide_Livrare>();
    registry.registerWindow<Frm_Selectie_Fisa>();
}

} // namespace tarvix
