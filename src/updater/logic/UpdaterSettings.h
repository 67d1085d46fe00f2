#pragma once

#include <QString>

namespace tarvix::settings {
class SettingsStore;
}

namespace tarvix::updater {

// What the updater window starts with, read (never written) from the settings store that the
// main program uses, whichever of its two stores it chose.
struct UpdaterSettings {
    QString serverName;    // ServerName
    QString commonName;    // DataBaseName
    QString userName;      // UserName, the login the main program last used; "sa" when none
    QString installFolder; // InstallPath, the folder the main program runs from
    QString reportFolder;  // ReportDefinitionPath
};

// Each value as text (a number as its decimal text); a missing one, or one that cannot be read, is
// the empty text.
UpdaterSettings readUpdaterSettings(const settings::SettingsStore& store);

} // namespace tarvix::updater
