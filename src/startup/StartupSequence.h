#pragma once

namespace tarvix {

struct AppState;
namespace settings { class SettingsStore; }

// The start of TarvixDesk after the single-instance test: chooses the settings store, gives
// it its defaults, fills the application state and says which window comes first.
class StartupSequence {
public:
    enum class FirstWindow { ServerConfiguration, FirmSelection };

    // Throws db::DbError when the local settings file cannot be opened or written.
    static FirstWindow run(AppState& state, const settings::SettingsStore& store);
};

} // namespace tarvix
