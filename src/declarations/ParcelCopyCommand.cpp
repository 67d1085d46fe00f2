/*
 * Runs the parcel copy and reports its outcome in up to two message boxes: the text the copy
 * returned, then the success notice.
 */
#include "ParcelCopyCommand.h"

#include "declarations/logic/ParcelCopy.h"
#include "declarations/logic/ParcelFile.h"
#include "firmui/FirmWindow.h"
#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WaitCursor.h"

namespace tarvix {

bool copyParcelToDestination()
{
    declarations::ParcelCopyOutcome outcome;
    {
        // Lives in its own block so that the hourglass is gone before a message box waits for the
        // user.
        const ui::WaitCursor wait;
        outcome = declarations::copyParcel(declarations::parcelPath(), FirmWindow::session().ParcelDestination);
    }
    if (!outcome.message.isEmpty())
        ui::MessageBox::show(outcome.message, outcome.title,
                             outcome.title == u"EROARE" || outcome.title == u"CompactDatabase Error"
                                 ? ui::MessageBox::Icon::Error
                                 : ui::MessageBox::Icon::None);
    if (outcome.copied)
        ui::MessageBox::show(QStringLiteral("Copiere Reusita"), QStringLiteral("MESAJ"), ui::MessageBox::Icon::Information);
    return outcome.copied;
}

} // namespace tarvix
