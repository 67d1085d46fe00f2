#include "SettingsSwitch.h"

#include "LocalSettingsBackend.h"
#include "RegistryRoot.h"
#include "SettingsCatalogue.h"
#include "SettingsConversion.h"
#include "SettingsStore.h"

#include "core/AppPaths.h"
#include "database/LocalFile.h"

namespace tarvix::settings {

namespace {

QString switchKey() { return QStringLiteral("SOFTWARE\\Korlan\\Tarvix"); }

} // namespace

bool readSettingsSwitch(const SettingsStore& store)
{
    const QVariant value = store.native().SettingsGetValue(SettingsCatalogue::Root, switchKey(), QStringLiteral("Drepturi"));
    return SettingsConversion::toFlag(value).value_or(false);
}

void mirrorSettingsSwitch(const SettingsStore& store, bool inNativeStore)
{
    const auto* file = dynamic_cast<const LocalSettingsBackend*>(&store.localFile());
    db::Database local = db::openLocalFile(file ? file->filePath() : AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite")));
    local.exec(QStringLiteral("UPDATE RegTable_Value SET Value = ? WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? AND String = ?"),
               {inNativeStore ? QStringLiteral("1") : QStringLiteral("0"), RegistryRoot::storedValue(SettingsCatalogue::Root),
                switchKey(), QStringLiteral("Drepturi")});
}

} // namespace tarvix::settings
