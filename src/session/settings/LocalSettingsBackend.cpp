#include "LocalSettingsBackend.h"

#include "RegistryRoot.h"
#include "SettingsConversion.h"
#include "SettingsError.h"

#include "core/AppPaths.h"
#include "core/KillPoint.h"
#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/LocalFile.h"
#include "database/TransactionGuard.h"

#include <QFileInfo>

namespace tarvix::settings {

namespace {
// The empty text as a value: a null QString would be bound as NULL.
QVariant textParam(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}
} // namespace

QString LocalSettingsBackend::schemaScript()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS RegTable (\n"
        "  WIN_HKEY_Name INTEGER NOT NULL,\n"
        "  HKEY_Name TEXT COLLATE NOCASE NOT NULL\n"
        ");\n"
        "CREATE TABLE IF NOT EXISTS RegTable_Value (\n"
        "  WIN_HKEY_Name INTEGER NOT NULL,\n"
        "  HKEY_Name TEXT COLLATE NOCASE NOT NULL,\n"
        "  String TEXT COLLATE NOCASE NOT NULL,\n"
        "  Value TEXT COLLATE NOCASE,\n"
        "  ValueType TEXT COLLATE NOCASE\n"
        ");\n"
        "CREATE INDEX IF NOT EXISTS RegTable_Key ON RegTable (WIN_HKEY_Name, HKEY_Name);\n"
        "CREATE INDEX IF NOT EXISTS RegTable_Value_Key ON RegTable_Value (WIN_HKEY_Name, HKEY_Name, String);\n"
        "CREATE VIEW IF NOT EXISTS RegTableToate AS\n"
        "  SELECT WIN_HKEY_Name, HKEY_Name, String, Value, ValueType FROM RegTable_Value;\n");
}

QString LocalSettingsBackend::filePath() const
{
    return m_filePath.isEmpty() ? AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite")) : m_filePath;
}

void LocalSettingsBackend::ensureLocalSettingsFile() const
{
    ensureLocalSettingsFile(filePath());
}

void LocalSettingsBackend::ensureLocalSettingsFile(const QString& path)
{
    const bool existed = QFileInfo::exists(path);
    db::Database file = db::openLocalFile(path, true);
    if (existed && file.engineDialect().tablesOf(file).contains(QStringLiteral("RegTable_Value")))
        return;
    db::TransactionGuard tx(file);
    file.execScript(schemaScript());
    tx.commit();
}

db::Database LocalSettingsBackend::open() const
{
    return db::openLocalFile(filePath(), false);
}

bool LocalSettingsBackend::SettingsKeyExists(quint32 root, const QString& keyPath)
{
    const db::Database file = open();
    return file.scalar(QStringLiteral("SELECT 1 FROM RegTable WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? LIMIT 1"),
                       {RegistryRoot::storedValue(root), textParam(keyPath)}).isValid();
}

qint32 LocalSettingsBackend::SettingsCreateKey(quint32 root, const QString& keyPath)
{
    try {
        const db::Database file = open();
        const QVariantList key{RegistryRoot::storedValue(root), textParam(keyPath)};
        if (!file.scalar(QStringLiteral("SELECT 1 FROM RegTable WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? LIMIT 1"),
                         key).isValid())
            file.exec(QStringLiteral("INSERT INTO RegTable (WIN_HKEY_Name, HKEY_Name) VALUES (?, ?)"), key);
        return 0;
    } catch (const db::DbError& e) {
        // The SQLite result code; a failure without one (the file is missing) is a generic 1.
        bool ok = false;
        const int code = e.nativeCode().toInt(&ok);
        return ok && code != 0 ? code : 1;
    }
}

void LocalSettingsBackend::writeValue(const db::Database& file, quint32 root, const QString& keyPath,
                                      const QString& valueName, const QVariant& value, int type)
{
    const QVariantList where{RegistryRoot::storedValue(root), textParam(keyPath), textParam(valueName)};
    const QVariant text = textParam(SettingsConversion::valueAsText(value));
    const bool exists = file.scalar(QStringLiteral("SELECT 1 FROM RegTable_Value"
                                                   " WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? AND String = ? LIMIT 1"),
                                    where).isValid();
    if (exists) {
        // The row keeps its ValueType.
        file.exec(QStringLiteral("UPDATE RegTable_Value SET Value = ?"
                                 " WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? AND String = ?"),
                  QVariantList{text} + where);
    } else {
        const QString valueType = type == SettingsValueType::Text ? QStringLiteral("T") : QStringLiteral("N");
        file.exec(QStringLiteral("INSERT INTO RegTable_Value (WIN_HKEY_Name, HKEY_Name, String, Value, ValueType)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  where + QVariantList{text, valueType});
    }
}

void LocalSettingsBackend::SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName,
                                            const QVariant& value, int type)
{
    const db::Database file = open();
    db::TransactionGuard tx(file);
    writeValue(file, root, keyPath, valueName, value, type);
    tx.commit();
}

qint32 LocalSettingsBackend::SettingsCreateKeyWithValues(quint32 root, const QString& keyPath,
                                                         const QList<SettingsEntry>& values)
{
    const db::Database file = open();
    const QVariantList key{RegistryRoot::storedValue(root), textParam(keyPath)};
    const QByteArray leaf = keyPath.section(QLatin1Char('\\'), -1).toUtf8();
    db::TransactionGuard tx(file);
    if (file.scalar(QStringLiteral("SELECT 1 FROM RegTable WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? LIMIT 1"), key)
            .isValid())
        return 0;
    file.exec(QStringLiteral("INSERT INTO RegTable (WIN_HKEY_Name, HKEY_Name) VALUES (?, ?)"), key);
    KillPoint::reach(("settings-group-key:" + leaf).constData());
    for (const SettingsEntry& entry : values) {
        writeValue(file, root, keyPath, entry.valueName, entry.value, entry.type);
        KillPoint::reach(("settings-group-value:" + leaf).constData());
    }
    tx.commit();
    return 0;
}

void LocalSettingsBackend::SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                                   const QVariant& value, int type)
{
    try {
        SettingsSetValue(root, keyPath, valueName, value, type);
    } catch (const db::DbError& e) {
        throw SettingsError(e.message());
    }
}

QVariant LocalSettingsBackend::SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName)
{
    return SettingsFindValue(root, keyPath, valueName).value_or(QString(QLatin1String("")));
}

std::optional<QVariant> LocalSettingsBackend::SettingsFindValue(quint32 root, const QString& keyPath,
                                                                const QString& valueName)
{
    const db::Database file = open();
    const db::ResultSet rs = file.query(QStringLiteral("SELECT Value, ValueType FROM RegTableToate"
                                                       " WHERE WIN_HKEY_Name = ? AND HKEY_Name = ? AND String = ?"
                                                       " LIMIT 1"),
                                        {RegistryRoot::storedValue(root), textParam(keyPath), textParam(valueName)});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0, 0).toString();
}

} // namespace tarvix::settings
