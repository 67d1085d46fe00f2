#pragma once

#include "session/AppState.h"
#include "session/settings/SettingsStore.h"

namespace tarvix::settings {

// Gives the settings store its defaults at start. With the local file as store a failing
// statement throws db::DbError to the caller (start-up stops); with the native store a key
// that cannot be created is skipped.
class SettingsDefaults {
public:
    // Makes sure the vendor contact block exists (writing its defaults only when the key is
    // created now) and reads it into the vendor fields.
    static void LoadVendorContact(AppState& state = AppState::instance(),
                                  const SettingsStore& store = SettingsStore::instance());

    // Rewrites AppPath and InstallPath, then writes each default group whose key is missing,
    // the key and its values in one write. A group whose key exists is left alone, even when
    // values are missing from it: those read as their catalogue defaults (SettingsReaders).
    static void WriteDefaultSettings(const SettingsStore& store = SettingsStore::instance());

private:
    // Creates the key with every default of its group, all at once or not at all.
    static void createWithDefaults(const SettingsStore& store, const QString& keyPath);
};

} // namespace tarvix::settings
