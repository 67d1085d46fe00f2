#pragma once

namespace tarvix::settings {

class SettingsStore;

// The switch that chooses where the settings live: the native store's value "Drepturi" under
// SOFTWARE\Korlan\Tarvix read as a flag. True keeps the native store for the whole run;
// anything else (missing, "", 0, "False") switches to the local settings file.
bool readSettingsSwitch(const SettingsStore& store);
// Mirrors the choice into the local settings file's row of the switch, when the file has that
// row, so that the file tells the choice whichever store is read.
void mirrorSettingsSwitch(const SettingsStore& store, bool inNativeStore);

} // namespace tarvix::settings
