#pragma once

namespace tarvix {

// "Termene": what runs out within 30 days, shown modal after the login when the setting
// TermeneLaPornire is on. It takes no values: the lists are the open firm's.
struct ExpiringDeadlinesRequest {
    static constexpr char window[] = "Frm_Expirate_30";
};

} // namespace tarvix
