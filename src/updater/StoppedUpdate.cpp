/*
 * Settles an update that stopped midway, using the data folder, and shows a FileError to the user
 * instead of passing it on.
 */
#include "StoppedUpdate.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"
#include "updater/logic/ProgramReplacement.h"
#include "widgets/MessageBox.h"

namespace tarvix {

void finishStoppedUpdate()
{
    try {
        updater::finishStoppedLocalUpdate(AppPaths::dataFolder());
    } catch (const FileError& e) {
        ui::MessageBox::show(e.message(), QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
    }
}

} // namespace tarvix
