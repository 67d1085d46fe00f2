#include "TariffBrowserRequest.h"

#include "session/AppState.h"

namespace tarvix {

TariffBrowserRequest TariffBrowserRequest::fromAppState(const AppState& state)
{
    TariffBrowserRequest request;
    request.sql = state.TariffBrowserSql;
    request.showNotes = state.TariffBrowserShowNotes;
    request.notesColumn = state.TariffBrowserNotesColumn;
    request.level = state.TariffBrowserLevel;
    return request;
}

void TariffBrowserRequest::writeTo(AppState& state) const
{
    state.TariffBrowserSql = sql;
    state.TariffBrowserShowNotes = showNotes;
    state.TariffBrowserNotesColumn = notesColumn;
    state.TariffBrowserLevel = level;
}

} // namespace tarvix
