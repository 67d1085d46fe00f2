#pragma once

#include "discharge/logic/DeclarationBalances.h"

#include <optional>

namespace tarvix {

// The declarations' deadlines; opened from the menu, the report and parcel commands
// (CmdRapoarte, CmdNrInregBV, CmdDecontArad, CmdFisaArad, CmdColetRovev, Cmd_Cerere_DVOT) are
// hidden. The selection dialog names its selection; the menu none, and the register then shows
// the last selection made in this session (discharge::lastDischargeSelection).
struct DischargeDeadlinesRequest {
    static constexpr char window[] = "Frm_DVOT_Termene";

    bool reportCommands = true;
    std::optional<discharge::DischargeSelection> selection;
};

// The register of closing declarations for a selection.
struct ClosingRegisterRequest {
    static constexpr char window[] = "Frm_Lista_DVE";

    discharge::DischargeSelection selection;
};

} // namespace tarvix
