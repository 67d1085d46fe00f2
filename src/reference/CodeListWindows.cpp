#include "CodeListWindows.h"

#include "FRM_Altele.h"
#include "Frm_Lista_tabele.h"

#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerCodeListWindows(ui::WindowRegistry& registry)
{
    registry.registerFactory(QStringLiteral("Frm_Lista_tabele"), []() -> QWidget* {
        auto* window = new Frm_Lista_tabele;
        if (!window->loadFailed())
            return window;
        // No window that reads as an empty list: the user learns why the list is missing.
        ui::MessageBox::error(QStringLiteral("Lista nu a putut fi citita.\r\n") + window->loadError());
        delete window;
        return nullptr;
    });
    registry.registerFactory(QStringLiteral("FRM_Altele"), [] { return new FRM_Altele; });
}

} // namespace tarvix
