#include "StartupSequence.h"

#include "core/AppPaths.h"
#include "core/ValueHelpers.h"
#include "database/LocalFile.h"
#include "database/Server.h"
#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "session/MachineInfo.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/RegistryRoot.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsDefaults.h"
#include "session/settings/SettingsReaders.h"
#include "session/settings/SettingsStore.h"
#include "session/settings/SettingsSwitch.h"

namespace tarvix {

using settings::SettingsCatalogue;
using settings::SettingsConversion;

StartupSequence::FirstWindow StartupSequence::run(AppState& state, const settings::SettingsStore& store)
{
    if (MachineInfo::WindowsVersion() == 0)
        throw std::runtime_error("ERROR");

    // The local settings file must be there whichever store is chosen: the choice is mirrored into it.
    store.ensureLocalSettingsFile();
    state.SettingsInRegistry = settings::readSettingsSwitch(store);
    settings::mirrorSettingsSwitch(store, state.SettingsInRegistry);

    settings::SettingsDefaults::LoadVendorContact(state, store);
    settings::SettingsDefaults::WriteDefaultSettings(store);
    settings::SettingsReaders::ReadAll(state, store);
    GridSettings::applyColours(state);

    state.SqlServerName =
        SettingsConversion::toText(store.SettingsGetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(),
                                                          QStringLiteral("ServerName")));
    state.CommonDatabaseName = db::Server::defaultCommonName();
    state.UseWindowsSecurity =
        SettingsConversion::toFlag(store.SettingsGetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(),
                                                          QStringLiteral("WinNTSecurity")))
            .value_or(false);

    // Files are shown with the desktop's own handler, so a viewer is always at hand and no
    // program path is read from the settings.
    state.BrowserPath.clear();
    state.BrowserFound = true;
    state.PdfReaderPath.clear();
    state.PdfReaderFound = true;

    state.WorkstationName = MachineInfo::ComputerName();
    state.DecimalSeparatorIsNotDot = MachineInfo::DecimalSeparator() != QLatin1String(".");

    return isMissing(state.SqlServerName) ? FirstWindow::ServerConfiguration : FirstWindow::FirmSelection;
}

} // namespace tarvix
