#include "TakeoverRegistration.h"

#include "Frm_Help.h"
#include "Frm_INTRARI_Tampon.h"
#include "Frm_Iesiri_Tampon.h"
#include "Frm_Intrari_Preluare_Tampon_TOT.h"
#include "Frm_Livrari_Preluare_Tampon_TOT.h"
#include "Frm_Preluare_Tampon.h"
#include "Frm_Selectie_Mod_Preluare.h"
#include "Frm_Structura_Fisiere.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerTakeover(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Structura_Fisiere>();
    windows.registerWindow<Frm_Selectie_Mod_Preluare>();
    windows.registerWindow<Frm_Help>();
    windows.registerWindow<Frm_Preluare_Tampon>();
    windows.registerWindow<Frm_INTRARI_Tampon>();
    windows.registerWindow<Frm_Iesiri_Tampon>();
    windows.registerWindow<Frm_Livrari_Preluare_Tampon_TOT>();
    windows.registerWindow<Frm_Intrari_Preluare_Tampon_TOT>();
}

} // namespace tarvix
