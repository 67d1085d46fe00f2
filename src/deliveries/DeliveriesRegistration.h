#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The deliveries' one registration: their list, editor and closing windows and their procedures
// (deliveries::registerDeliveryProcedures, which adds the consumption procedures). Registering
// twice changes nothing.
void registerDeliveries(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);

} // namespace tarvix
