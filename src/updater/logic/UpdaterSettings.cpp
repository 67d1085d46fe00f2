#include "UpdaterSettings.h"

#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsStore.h"

namespace tarvix::updater {

namespace {

QString text(const settings::SettingsStore& store, const QString& key, const QString& name)
{
    return settings::SettingsConversion::toText(store.SettingsGetValue(settings::SettingsCatalogue::Root, key, name));
}

} // namespace

UpdaterSettings readUpdaterSettings(const settings::SettingsStore& store)
{
    using settings::SettingsCatalogue;
    UpdaterSettings s;
    s.serverName = text(store, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"));
    s.commonName = text(store, SettingsCatalogue::serverKey(), QStringLiteral("DataBaseName"));
    s.userName = text(store, SettingsCatalogue::productKey(), QStringLiteral("UserName"));
    s.installFolder = text(store, SettingsCatalogue::productKey(), QStringLiteral("InstallPath"));
    s.reportFolder = text(store, SettingsCatalogue::miscKey(), QStringLiteral("ReportDefinitionPath"));
    return s;
}

} // namespace tarvix::updater
