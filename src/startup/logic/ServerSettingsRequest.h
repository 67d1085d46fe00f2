#pragma once

namespace tarvix {

// The server configuration window opened to change the server and the common database
// ("Setari Server"): security check box by platform, "OK" hidden, "Configurare" shown, server
// and database editable.
struct ServerSettingsRequest {
    static constexpr char window[] = "Frm_Configurare";

    bool configure = true;
};

} // namespace tarvix
