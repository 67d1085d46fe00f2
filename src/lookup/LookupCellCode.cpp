/*
 * Validates a typed code in two stages: a direct lookup, then a modal pick list when nothing
 * matches. Both stages work on requests that share one target, so whichever succeeds writes to the
 * same grid row and the same pending change. The returned flag says whether a row was obtained,
 * while the message text travels separately through the requests' resultText.
 */
#include "LookupCellCode.h"

#include "Frm_CautareTabele.h"
#include "GridLookupTarget.h"

#include "lookup/logic/CellLookup.h"
#include "lookup/logic/LookupCopy.h"
#include "widgets/DataGrid.h"
#include "widgets/GridEvents.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QPointer>

namespace tarvix::lookup {

bool LookupCellCode(LookupRequest& request)
{
    if (!CellLookup::run(request)) {
        ui::MessageBox::show(LookupCopy::notFoundMessage(request.value), QStringLiteral("Mesaj"),
                             ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok);
        return false;
    }
    if (request.target)
        request.target->takeFocus();
    return true;
}

bool OpenPickList(LookupRequest& request)
{
    auto& registry = ui::WindowRegistry::instance();
    registry.unload(ui::windowNameOf<LookupRequest>());
    // Guarded pointer, because the window may be deleted while exec() runs; the check after exec()
    // then skips the unload.
    QPointer<Frm_CautareTabele> window = qobject_cast<Frm_CautareTabele*>(registry.load(request));
    if (!window) // the list could not be opened: the window said why
        return false;
    bool taken = false;
    // The captured locals and request are only borrowed, which works because exec() blocks until
    // the list closes. A list closed without this signal leaves `taken` false and resultText as it
    // came in.
    QObject::connect(window, &Frm_CautareTabele::rowTakenOver, [&request, &taken](const QString& text) {
        request.resultText = text;
        taken = true;
    });
    window->exec();
    if (window)
        registry.unload(ui::windowNameOf<LookupRequest>());
    return taken;
}

bool CheckTypedCode(ui::DataGrid& grid, ui::GridCellChange& change, LookupRequest lookup, LookupRequest pickList,
                    QString& resultText)
{
    const QString typed = change.newValue.isNull() ? QString() : change.newValue.toString();
    // Points at the caller's change, so the target must not be used after that change is gone.
    auto target = std::make_shared<GridLookupTarget>(grid, &change);
    for (LookupRequest* request : {&lookup, &pickList}) {
        request->value = request->tariffMode ? tariffLookupCode(typed) : typed;
        request->target = target;
    }
    try {
        // Set before the lookup runs, so a later write to the edited column through the target
        // replaces it.
        if (lookup.tariffMode)
            change.newValue = lookup.value; // the 8-character code goes on as the tariff's code
        const bool found = LookupCellCode(lookup);
        resultText = lookup.resultText;
        if (found)
            return true;
        // Carries the not-found text over, so the label still shows it if the list closes without
        // a row being taken.
        pickList.resultText = lookup.resultText;
        const bool picked = OpenPickList(pickList);
        resultText = pickList.resultText;
        return picked;
    } catch (const std::exception& e) {
        // An error counts as a refusal. If the lookup threw, resultText is still the caller's; if
        // the pick list threw, it holds the not-found text.
        ui::showError(e);
        return false;
    }
}

bool CheckTypedListCode(ui::DataGrid& grid, ui::GridCellChange& change, const db::Dialect& dialect,
                        const QString& table, const QString& code, const QString& description, const QString& typed,
                        QString& resultText)
{
    return CheckTypedCode(grid, change, codeListRequest(dialect, table, code, description, change.column, typed, true),
                          codeListRequest(dialect, table, code, description, change.column, typed, false), resultText);
}

} // namespace tarvix::lookup
