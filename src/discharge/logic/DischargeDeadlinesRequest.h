#pragma once

namespace tarvix {

// The declarations' deadlines; opened from the menu, the report and parcel commands
// (CmdRapoarte, CmdNrInregBV, CmdDecontArad, CmdFisaArad, CmdColetRovev, Cmd_Cerere_DVOT) are
// hidden.
struct DischargeDeadlinesRequest {
    static constexpr char window[] = "Frm_DVOT_Termene";

    bool reportCommands = true;
};

} // namespace tarvix
