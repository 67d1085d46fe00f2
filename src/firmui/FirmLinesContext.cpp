#include "FirmLinesContext.h"

#include "session/AppState.h"

namespace tarvix {

ui::DocumentLines::Context firmLinesContext(std::function<EditorMode()> mode, std::function<bool()> saveHeader,
                                            std::function<void(const QString&)> message)
{
    ui::DocumentLines::Context context;
    context.viewOnly = [mode] { return mode() == EditorMode::View; };
    context.adding = [mode] { return mode() == EditorMode::Add; };
    context.saveHeader = std::move(saveHeader);
    context.message = std::move(message);
    context.firm = [] { return AppState::instance().FirmConnection; };
    context.common = [] { return AppState::instance().CommonConnection; };
    return context;
}

} // namespace tarvix
