#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The customs request windows of the discharge (liquidation and DVE requests, justification
// statement, import request, temporary admission request, its saved-request list and the
// authorisation page) and the procedures they read through (the lists of closings and DVOTs,
// the goods of a temporary admission, the consumption sheet's DVOT_Fisa).
void registerDischargeRequests(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);
// The windows alone.
void registerDischargeRequestWindows(ui::WindowRegistry& windows);

} // namespace tarvix
