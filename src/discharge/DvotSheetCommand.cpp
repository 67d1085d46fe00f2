/*
 * Carries one declaration from its key to an open report, stopping with a message when the key is
 * blank, nothing was consumed or a step throws.
 */
#include "DvotSheetCommand.h"

#include "RequestWindowParts.h"

#include "discharge/logic/DvotSheet.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"
#include "reports/logic/ReportRequest.h"
#include "firmui/FirmWindow.h"
#include "widgets/MessageBox.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

using ui::MessageBox;

bool showDvotConsumptionSheet(const db::DeclarationKey& dvot)
{
    if (dvot.DV_Numar.trimmed().isEmpty()) {
        MessageBox::show(QStringLiteral("Selectati un document"), MessageBox::titleMessage(), MessageBox::Icon::Error);
        return false;
    }
    qint32 number = 0;
    try {
        const db::ResultSet rows = discharge::dvotSheetRows(FirmWindow::firmDatabase(), dvot);
        if (rows.isEmpty()) {
            MessageBox::show(QStringLiteral("NU S-A CONSUMAT NIMIC"), MessageBox::titleMessage(),
                             MessageBox::Icon::Error);
            return false;
        }
        discharge::writeSheetDefinition(discharge::sheetDefinitionFolder(AppPaths::dataFolder()), rows.fields());
        // Five fields are left out of the count, the rest standing for closings: 18 fields give 13
        // and report 99997, 19 give 14 and report 99998.
        number = discharge::sheetReportNumber(rows.fieldCount() - 5);
    } catch (const FileError& e) {
        MessageBox::show(e.message(), MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    } catch (const std::exception& e) {
        requestwindow::showFailure(e);
        return false;
    }
    const ui::WaitCursor wait;
    // Reached only after the definition file was written from the same rows. The wait cursor
    // object lives until the function returns.
    ui::WindowRegistry::instance().open(
        reports::ReportRequest::catalogue(number, {dvot.DV_Numar, dvot.DV_Data, dvot.Cod_Vama, QVariant()}));
    return true;
}

} // namespace tarvix
