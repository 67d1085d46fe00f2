#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}
namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The exemption invoices' windows (the list, the editor, the check of an entry's group) and
// their procedures (the check and the balance report's data).
void registerExemptions(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);
// The windows alone.
void registerExemptionWindows(ui::WindowRegistry& windows);

} // namespace tarvix
