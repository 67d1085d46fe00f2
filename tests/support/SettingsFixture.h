#pragma once

#include "session/settings/SettingsBackend.h"
#include "session/settings/SettingsStore.h"

#include <QMetaType>
#include <QTemporaryDir>
#include <memory>

namespace tarvix::test {

// Where settings are kept: the native settings file or the local settings database.
enum class SettingsBackendKind { Native, Local };

// Adds the "backend" column with one row per kind ("native", "local").
void addSettingsBackendRows();

// A fresh temporary data folder for the settings tests, with the settings of one kind.
class SettingsFixture {
public:
    explicit SettingsFixture(SettingsBackendKind kind);

    QString path() const { return m_dir.path(); }
    // The native settings file in the folder.
    QString nativeFile() const;
    // The local settings database of the data folder.
    static QString localFile();

    // An empty backend of the kind alone (the local one's database made first), made on first use.
    settings::SettingsBackend& backend();
    // A store over the native file and the local database (both made first) that uses the
    // kind's, made on first use.
    settings::SettingsStore& store();

private:
    SettingsBackendKind m_kind;
    QTemporaryDir m_dir;
    std::unique_ptr<settings::SettingsBackend> m_backend;
    std::unique_ptr<settings::SettingsStore> m_store;
};

} // namespace tarvix::test

Q_DECLARE_METATYPE(tarvix::test::SettingsBackendKind)
