#pragma once

#include "RegistryRoot.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::settings {

// What a setting holds. Flags are stored as the texts "1" and "0".
enum class SettingKind { Text, Number, Flag };

struct SettingDefinition {
    QString keyPath;   // below HKEY_LOCAL_MACHINE
    QString valueName;
    SettingKind kind = SettingKind::Text;
    QVariant defaultValue; // invalid when the setting has no default

    bool hasDefault() const { return defaultValue.isValid(); }
    // The type code the value is written with: 4 for numbers, 1 for texts and flags.
    int typeCode() const;
};

// Every setting the program keeps, with its default, as one table. Defaults that name the
// program folder are computed from the data folder when the table is asked for.
class SettingsCatalogue {
public:
    static constexpr quint32 Root = RegistryRoot::LocalMachine;

    static QString productKey();                   // Software\Korlan\Tarvix
    static QString groupKey(const QString& group); // Software\Korlan\Tarvix\Setari\<group>
    static QString serverKey() { return groupKey(QStringLiteral("MSSQL")); }
    static QString asyKey() { return groupKey(QStringLiteral("ASY")); }
    static QString colourKey() { return groupKey(QStringLiteral("Culori")); }
    static QString decimalKey() { return groupKey(QStringLiteral("Zecimale")); }
    static QString miscKey() { return groupKey(QStringLiteral("Diverse")); }
    static QString vendorKey();                    // Software\Korlan\EU

    // The groups that get their defaults when their key is missing, in the order written.
    static QStringList defaultGroupKeys();

    // All settings, key by key, each key's values in the order they are written.
    static QList<SettingDefinition> definitions();
    // The settings of one key, in that order.
    static QList<SettingDefinition> definitionsOf(const QString& keyPath);
    static std::optional<SettingDefinition> find(const QString& keyPath, const QString& valueName);

    // The program folder the defaults name: the data folder, in native separators.
    static QString programFolder();
    // The folder the running program was installed in (InstallPath), in native separators: the
    // updater replaces the program there.
    static QString installFolder();
    static QString defaultReportDefinitionPath();
    static QString defaultAsyPath();
};

} // namespace tarvix::settings
