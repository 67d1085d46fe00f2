#pragma once

#include "SettingsBackend.h"

#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace tarvix::settings {

// The settings in the platform's own store through QSettings (NativeFormat, organisation
// "Korlan", application "Tarvix": the registry on Windows, an INI file on Linux), or in an
// explicit INI file. The root is the top-level group, so "HKEY_LOCAL_MACHINE" with key
// "Software\Korlan\Tarvix\Setari\ASY" lives in the group
// "HKEY_LOCAL_MACHINE/Software/Korlan/Tarvix/Setari/ASY".
//
// Behaves as the registry does:
// - a missing key or value reads as nothing (an invalid QVariant);
// - a write under a key that does not exist stores nothing and reports nothing (use
//   SettingsSetValueChecked to be told);
// - key path segments and value names match existing spellings without regard to case;
// - a key created empty exists afterwards (it holds a marker entry that is never returned
//   as a value); creating a key creates its missing parents.
// A number is written as an integer; reading it back may give the number or its decimal
// text, because an INI file does not keep the type. Callers convert what they read.
// The key's default value (value name "") is stored under the name "(Default)".
class NativeSettingsBackend : public SettingsBackend {
public:
    // The platform store of organisation "Korlan", application "Tarvix".
    NativeSettingsBackend();
    // An INI file at iniPath (tests, or an installation that keeps its settings beside it).
    explicit NativeSettingsBackend(const QString& iniPath);

    bool SettingsKeyExists(quint32 root, const QString& keyPath) override;
    qint32 SettingsCreateKey(quint32 root, const QString& keyPath) override;
    void SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName,
                          const QVariant& value, int type) override;
    void SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                 const QVariant& value, int type) override;
    QVariant SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName) override;
    // The key and its values written to the file by one sync.
    qint32 SettingsCreateKeyWithValues(quint32 root, const QString& keyPath, const QList<SettingsEntry>& values) override;

    // Registry result codes returned by SettingsCreateKey.
    static constexpr qint32 ErrorAccessDenied = 5;
    static constexpr qint32 ErrorInvalidHandle = 6;
    static constexpr qint32 ErrorInvalidData = 13;

private:
    std::unique_ptr<QSettings> open() const;
    // The group of an existing key in its stored spelling; nothing when the key is missing.
    static std::optional<QString> resolveKey(QSettings& s, quint32 root, const QString& keyPath);
    // The stored name of a value of that group, or the given spelling when it has none yet.
    static QString resolveValueName(QSettings& s, const QString& group, const QString& valueName);
    static QStringList segments(const QString& keyPath);
    // The group a new key gets: existing parents in their stored spelling, the rest as given.
    static QString groupToCreate(QSettings& s, const QString& rootName, const QString& keyPath);
    // The value as the file keeps it for its type code; an error text when it cannot be kept.
    static QString storedForm(const QVariant& value, int type, QVariant& stored);
    static qint32 statusCode(const QSettings& s);
    // Writes; returns an error text, or the empty text when the value was stored.
    QString write(quint32 root, const QString& keyPath, const QString& valueName,
                  const QVariant& value, int type);

    QString m_iniPath;
};

} // namespace tarvix::settings
