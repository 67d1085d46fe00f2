/*
 * Fills a lines grid's context with callbacks that look up the editor's mode and the session's
 * connections at each call, so none of them holds a copy that could go stale.
 */
#include "FirmLinesContext.h"

#include "session/AppState.h"

namespace tarvix {

ui::DocumentLines::Context firmLinesContext(std::function<EditorMode()> mode, std::function<bool()> saveHeader,
                                            std::function<void(const QString&)> message, FirmUnits units)
{
    ui::DocumentLines::Context context;
    // mode is copied into both callbacks; moving it into the first would leave nothing for the
    // second.
    context.viewOnly = [mode] { return mode() == EditorMode::View; };
    context.adding = [mode] { return mode() == EditorMode::Add; };
    context.saveHeader = std::move(saveHeader);
    context.message = std::move(message);
    context.firm = [] { return AppState::instance().FirmConnection; };
    context.common = [] { return AppState::instance().CommonConnection; };
    context.units = [units = std::move(units)](const std::optional<QString>& article) {
        return units(AppState::instance().FirmConnection, article);
    };
    return context;
}

} // namespace tarvix
