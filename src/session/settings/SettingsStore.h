#pragma once

#include "SettingsBackend.h"

#include <functional>
#include <memory>

namespace tarvix::settings {

// The one settings store of the program: every settings operation goes through it, and it
// hands each one to the native store when the switch (the application state's
// SettingsInRegistry) is on, to the local settings file otherwise. The switch is read at
// every operation, so the store holds no copy of it.
class SettingsStore {
public:
    SettingsStore(std::unique_ptr<SettingsBackend> native, std::unique_ptr<SettingsBackend> localFile,
                  std::function<bool()> useNative);

    // The process-wide store: the platform's native store, the local file under the data
    // folder, switched by AppState::instance().SettingsInRegistry.
    static SettingsStore& instance();
    // Replaces the process-wide store (tests point it at temporary files); nullptr restores
    // the default one.
    static void installInstance(std::unique_ptr<SettingsStore> store);

    SettingsBackend& backend() const { return m_useNative() ? *m_native : *m_local; }
    SettingsBackend& native() const { return *m_native; }
    SettingsBackend& localFile() const { return *m_local; }
    bool usesNative() const { return m_useNative(); }

    bool SettingsKeyExists(quint32 root, const QString& keyPath) const
    {
        return backend().SettingsKeyExists(root, keyPath);
    }
    qint32 SettingsCreateKey(quint32 root, const QString& keyPath) const
    {
        return backend().SettingsCreateKey(root, keyPath);
    }
    void SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName, const QVariant& value,
                          int type) const
    {
        backend().SettingsSetValue(root, keyPath, valueName, value, type);
    }
    // For saving what the user typed: throws SettingsError when the value was not stored.
    void SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                 const QVariant& value, int type) const
    {
        backend().SettingsSetValueChecked(root, keyPath, valueName, value, type);
    }
    QVariant SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName) const
    {
        return backend().SettingsGetValue(root, keyPath, valueName);
    }
    std::optional<QVariant> SettingsFindValue(quint32 root, const QString& keyPath, const QString& valueName) const
    {
        return backend().SettingsFindValue(root, keyPath, valueName);
    }
    qint32 SettingsCreateKeyWithValues(quint32 root, const QString& keyPath, const QList<SettingsEntry>& values) const
    {
        return backend().SettingsCreateKeyWithValues(root, keyPath, values);
    }

    // Creates the local settings file with its schema when it is missing; start-up calls it
    // before its first use of the file, whichever store is chosen. Throws db::DbError.
    void ensureLocalSettingsFile() const;

private:
    std::unique_ptr<SettingsBackend> m_native;
    std::unique_ptr<SettingsBackend> m_local;
    std::function<bool()> m_useNative;
};

} // namespace tarvix::settings
