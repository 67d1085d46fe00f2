/*
 * Adds nine entry windows to the registry it is given, six by their type alone and three by a name
 * together with a factory that creates them.
 */
#include "EntryWindows.h"

#include "Frm_CalculeazaValuta.h"
#include "Frm_Calculeaza_Valuta_Toate.h"
#include "Frm_INTRARI.h"
#include "Frm_Intrari_Selectie.h"
#include "Frm_Intrari_Taxare.h"
#include "Frm_Lista_Intrari.h"
#include "Frm_Mod_Cumulare.h"
#include "Frm_Selectie_Intrari.h"
#include "Frm_Redistribuire.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerEntryWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_INTRARI>();
    registry.registerWindow<Frm_Redistribuire>();
    registry.registerWindow<Frm_CalculeazaValuta>();
    registry.registerFactory(QStringLiteral("Frm_Selectie_Intrari"), [] { return new Frm_Selectie_Intrari; });
    registry.registerWindow<Frm_Intrari_Taxare>();
    // Each call of this factory creates a new window without a parent. The name matches the object
    // name its constructor sets.
    registry.registerFactory(QStringLiteral("Frm_Calculeaza_Valuta_Toate"),
                             [] { return new Frm_Calculeaza_Valuta_Toate; });
    registry.registerFactory(QStringLiteral("Frm_Intrari_Selectie"), [] { return new Frm_Intrari_Selectie; });
    registry.registerWindow<Frm_Lista_Intrari>();
    registry.registerWindow<Frm_Mod_Cumulare>();
}

} // namespace tarvix
