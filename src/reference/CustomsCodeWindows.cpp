#include "CustomsCodeWindows.h"

#include "Frm_Aditional_ASY.h"
#include "Frm_Aditional_Adauga.h"
#include "Frm_Explicativ.h"
#include "Frm_Fel_Intrari.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerCustomsCodeWindows(ui::WindowRegistry& registry)
{
    registry.registerFactory(QStringLiteral("Frm_Fel_Intrari"), [] { return new Frm_Fel_Intrari; });
    registry.registerFactory(QStringLiteral("Frm_Aditional_ASY"), [] { return new Frm_Aditional_ASY; });
    registry.registerFactory(QStringLiteral("Frm_Aditional_Adauga"), [] { return new Frm_Aditional_Adauga; });
    registry.registerWindow<Frm_Explicativ>();
}

} // namespace tarvix
