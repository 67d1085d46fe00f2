#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::settings {

// Type codes of a settings value: 1 text, 4 number (32-bit signed).
struct SettingsValueType {
    static constexpr int Text = 1;
    static constexpr int Number = 4;
};

// One value to write: its name, the value and its type code.
struct SettingsEntry {
    QString valueName;
    QVariant value;
    int type = SettingsValueType::Text;
};

// One place where settings live, shaped like the registry: a root (its handle value, see
// RegistryRoot), a key path with "\" separators, a value name ("" names the key's default
// value) and a typed value. Key paths and value names match without regard to letter case.
// The two implementations differ where noted in their own headers.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    virtual bool SettingsKeyExists(quint32 root, const QString& keyPath) = 0;
    // Creates the key when missing; 0 when it exists afterwards, otherwise an error number.
    virtual qint32 SettingsCreateKey(quint32 root, const QString& keyPath) = 0;
    // Writes a value; failures follow the backend's own rules (see the implementations).
    virtual void SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName,
                                  const QVariant& value, int type) = 0;
    // The same write for callers that save user input: throws SettingsError when the value
    // was not stored.
    virtual void SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                         const QVariant& value, int type) = 0;
    // A text, a number, or nothing (an invalid QVariant).
    virtual QVariant SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName) = 0;

    // The value when the store holds it, nothing when it is missing (which SettingsGetValue
    // may not tell apart from an empty text).
    virtual std::optional<QVariant> SettingsFindValue(quint32 root, const QString& keyPath, const QString& valueName)
    {
        const QVariant value = SettingsGetValue(root, keyPath, valueName);
        return value.isValid() ? std::optional<QVariant>(value) : std::nullopt;
    }

    // Creates a missing key together with its values in one write, so that a process stopped
    // dead leaves the key either with all of them or not at all; an existing key is left as it
    // is. 0 when the key exists afterwards, otherwise an error number (the local file throws
    // db::DbError instead, like its other writes).
    virtual qint32 SettingsCreateKeyWithValues(quint32 root, const QString& keyPath,
                                               const QList<SettingsEntry>& values) = 0;
};

} // namespace tarvix::settings
