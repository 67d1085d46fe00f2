#include "AdministrationWindows.h"

#include "FRM_About.h"
#include "Form1.h"
#include "Frm_ChangePass.h"
#include "Frm_Creare_Firma.h"
#include "Frm_Users.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerAdministrationWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Creare_Firma>();
    registry.registerFactory(QStringLiteral("Frm_Users"), [] { return new Frm_Users; });
    registry.registerFactory(QStringLiteral("Frm_ChangePass"), [] { return new Frm_ChangePass; });
    registry.registerFactory(QStringLiteral("FRM_About"), [] { return new FRM_About; });
    registry.registerFactory(QStringLiteral("Form1"), [] { return new Form1; });
}

} // namespace tarvix
