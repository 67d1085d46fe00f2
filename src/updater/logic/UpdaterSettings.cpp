#include "UpdaterSettings.h"

#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsStore.h"

#include <exception>

namespace tarvix::updater {

namespace {

// A value that cannot be read (no settings file yet: the main program was never started by this
// user) is a missing one.
QString text(const settings::SettingsStore& store, const QString& key, const QString& name)
{
    try {
        return settings::SettingsConversion::toText(store.SettingsGetValue(settings::SettingsCatalogue::Root, key, name));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

UpdaterSettings readUpdaterSettings(const settings::SettingsStore& store)
{
    using settings::SettingsCatalogue;
    UpdaterSettings s;
    s.serverName = text(store, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"));
    s.commonName = text(store, SettingsCatalogue::serverKey(), QStringLiteral("DataBaseName"));
    s.userName = text(store, SettingsCatalogue::productKey(), QStringLiteral("UserName"));
    if (s.userName.isEmpty())
        s.userName = QStringLiteral("sa");
    s.installFolder = text(store, SettingsCatalogue::productKey(), QStringLiteral("InstallPath"));
    s.reportFolder = text(store, SettingsCatalogue::miscKey(), QStringLiteral("ReportDefinitionPath"));
    return s;
}

} // namespace tarvix::updater
