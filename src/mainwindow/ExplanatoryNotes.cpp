#include "ExplanatoryNotes.h"

#include "core/AppPaths.h"
#include "reference/logic/ExplanatoryNotes.h"
#include "reference/logic/ExplanatoryNotesFile.h"
#include "widgets/DesktopService.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

bool OpenExplanatoryNotes(const QString& fileName)
{
    // The file is always written again, so that it shows the notes the database holds now.
    const QString path = AppPaths::systemPath(QStringLiteral("HS/") + fileName);
    const auto format = fileName.endsWith(QLatin1String(".Pdf"), Qt::CaseInsensitive)
        ? ExplanatoryNotesFile::Format::Pdf
        : ExplanatoryNotesFile::Format::Html;
    int notes = 0;
    ui::WaitCursor wait;
    try {
        notes = ExplanatoryNotesFile::write(FirmWindow::commonDatabase(), format, path);
    } catch (const std::exception& e) {
        wait.restore();
        ui::showError(e);
        return false;
    }
    wait.restore();
    if (notes == 0) {
        ui::MessageBox::info(ExplanatoryNotes::noNotesText());
        return false;
    }
    return ui::DesktopService::openWrittenFile(path);
}

} // namespace tarvix
