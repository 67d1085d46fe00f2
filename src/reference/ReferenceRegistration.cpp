#include "ReferenceRegistration.h"

#include "CodeListWindows.h"
#include "CustomsCodeWindows.h"
#include "Frm_Actualizari_Generale.h"
#include "Frm_HS.h"
#include "ReferenceEditorWindows.h"
#include "TariffWindows.h"

#include "database/RecordSet.h"
#include "lookup/ColumnSearchResult.h"
#include "lookup/LookupWindows.h"
#include "reference/logic/ReferenceProcedures.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

namespace {

// Ctrl+F of a read-only list opens the column search on the list's rows; a list that closes
// lets go of the search result.
template <class W>
void searchColumns(ui::WindowRegistry& registry)
{
    registry.whenLoaded<W>([&registry](W& window) {
        QObject::connect(&window, &W::columnSearchRequested, &window,
                         [](ui::DataGrid* grid, db::RecordSet* rows, bool onCommon) {
                             if (grid && rows)
                                 lookup::SearchGridColumn(*grid, *rows, onCommon);
                         });
        QObject::connect(&window, &W::closing, &window, [&registry] {
            lookup::ColumnSearchResult::instance().release();
            registry.unload(QStringLiteral("FRM_cautare"));
        });
    });
}

} // namespace

void registerReference(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerReferenceProcedures(procedures);
    registerTariffWindows(windows);
    registerCodeListWindows(windows);
    registerCustomsCodeWindows(windows);
    registerReferenceEditorWindows(windows);
    searchColumns<Frm_HS>(windows);
    searchColumns<Frm_Actualizari_Generale>(windows);
}

} // namespace tarvix
