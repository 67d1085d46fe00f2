#include "SettingsDefaults.h"

#include "SettingsCatalogue.h"
#include "SettingsConversion.h"

namespace tarvix::settings {

void SettingsDefaults::createWithDefaults(const SettingsStore& store, const QString& keyPath)
{
    QList<SettingsEntry> values;
    for (const SettingDefinition& d : SettingsCatalogue::definitionsOf(keyPath)) {
        if (d.hasDefault())
            values.append({d.valueName, d.defaultValue, d.typeCode()});
    }
    store.SettingsCreateKeyWithValues(SettingsCatalogue::Root, keyPath, values);
}

void SettingsDefaults::LoadVendorContact(AppState& state, const SettingsStore& store)
{
    constexpr quint32 root = SettingsCatalogue::Root;
    const QString key = SettingsCatalogue::vendorKey();
    if (!store.SettingsKeyExists(root, key))
        createWithDefaults(store, key);

    state.VendorFirmName = SettingsConversion::toText(store.SettingsGetValue(root, key, QStringLiteral("NumeFirma")));
    state.VendorPhone = SettingsConversion::toText(store.SettingsGetValue(root, key, QStringLiteral("Telefon")));
    state.VendorEmail = SettingsConversion::toText(store.SettingsGetValue(root, key, QStringLiteral("Email")));
}

void SettingsDefaults::WriteDefaultSettings(const SettingsStore& store)
{
    constexpr quint32 root = SettingsCatalogue::Root;
    const QString product = SettingsCatalogue::productKey();
    if (store.SettingsKeyExists(root, product) || store.SettingsCreateKey(root, product) == 0) {
        // Where this start found its data and where its program lies, for the updater.
        for (const QString& name : {QStringLiteral("AppPath"), QStringLiteral("InstallPath")}) {
            const auto folder = SettingsCatalogue::find(product, name);
            store.SettingsSetValue(root, product, folder->valueName, folder->defaultValue, folder->typeCode());
        }
    }
    for (const QString& group : SettingsCatalogue::defaultGroupKeys()) {
        if (!store.SettingsKeyExists(root, group))
            createWithDefaults(store, group);
    }
}

} // namespace tarvix::settings
