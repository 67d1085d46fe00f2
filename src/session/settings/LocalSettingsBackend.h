#pragma once

#include "SettingsBackend.h"

#include "database/Database.h"

namespace tarvix::settings {

// The settings in the local SQLite file <data folder>/System/Registry/reg.sqlite, whose
// tables mirror registry keys (RegTable) and values (RegTable_Value, read through the view
// RegTableToate). Every operation opens its own connection and closes it before it returns.
//
// Differs from the native store:
// - a missing value reads as the empty text "";
// - a value written under a key that has no RegTable row is stored all the same (and the
//   key still does not exist for SettingsKeyExists);
// - overwriting a value keeps its ValueType, so a number written into a text row stays "T";
// - a number reads back as its decimal text;
// - SettingsCreateKey returns the error's number; the other three throw db::DbError on a
//   missing or locked file, a missing table or a failed statement.
class LocalSettingsBackend : public SettingsBackend {
public:
    // The file at AppPaths::systemPath("Registry/reg.sqlite"), resolved at each operation.
    LocalSettingsBackend() = default;
    explicit LocalSettingsBackend(const QString& filePath) : m_filePath(filePath) {}

    QString filePath() const;

    // Creates the file with its tables and view when it is missing (or holds no tables).
    // Throws db::DbError when it cannot be created.
    void ensureLocalSettingsFile() const;
    static void ensureLocalSettingsFile(const QString& filePath);

    bool SettingsKeyExists(quint32 root, const QString& keyPath) override;
    qint32 SettingsCreateKey(quint32 root, const QString& keyPath) override;
    void SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName,
                          const QVariant& value, int type) override;
    void SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                 const QVariant& value, int type) override;
    QVariant SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName) override;
    std::optional<QVariant> SettingsFindValue(quint32 root, const QString& keyPath, const QString& valueName) override;
    // The key and its values in one transaction of the file.
    qint32 SettingsCreateKeyWithValues(quint32 root, const QString& keyPath, const QList<SettingsEntry>& values) override;

    // The file's schema, for the installer and the tests.
    static QString schemaScript();

private:
    db::Database open() const;
    static void writeValue(const db::Database& file, quint32 root, const QString& keyPath, const QString& valueName,
                           const QVariant& value, int type);

    QString m_filePath;
};

} // namespace tarvix::settings
