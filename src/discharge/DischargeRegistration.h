#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The discharge's one registration: the selection, the two registers, the numbering and term
// dialogs, the guarantee windows and the expiry warnings, and the discharge procedures
// (discharge::registerDischargeProcedures). Registering twice changes nothing.
void registerDischarge(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);
// The windows alone.
void registerDischargeWindows(ui::WindowRegistry& windows);

} // namespace tarvix
