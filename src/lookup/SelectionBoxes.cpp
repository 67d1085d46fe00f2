/*
 * Fills the filter combos of a selection window from deferred row sources, so a code list is
 * queried only when its box is filled.
 */
#include "SelectionBoxes.h"

#include "session/AppState.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"

namespace tarvix::lookup {

std::function<db::ResultSet()> codeListRows(CodeList list, const AppState& state)
{
    // The state is captured by reference and must outlive the returned function; the list is
    // copied.
    return [&state, list] { return readCodeList(list, state.FirmConnection, state.CommonConnection); };
}

void fillSelectionBoxes(QWidget& window, const QList<SelectionBox>& boxes, bool limitToList)
{
    for (const SelectionBox& box : boxes) {
        auto* combo = window.findChild<ui::LookupCombo*>(QLatin1String(box.combo));
        combo->setColumns(box.captions, box.widthsTwips);
        // The rows are read inside the silent call, so a failing query is covered as well as the
        // filling, and the loop goes on to the next box.
        ui::silently([&] { combo->setRows(box.rows()); });
        combo->setLimitToList(limitToList);
        combo->setEmptyAllowed(true);
    }
}

} // namespace tarvix::lookup
