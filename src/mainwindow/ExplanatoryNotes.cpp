#include "ExplanatoryNotes.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"
#include "widgets/DesktopService.h"

namespace tarvix {

bool OpenExplanatoryNotes(const QString& fileName)
{
    const QString path = AppPaths::systemPath(QStringLiteral("HS/") + fileName);
    if (!FileExists(path))
        return false;
    return ui::DesktopService::openFile(path);
}

} // namespace tarvix
