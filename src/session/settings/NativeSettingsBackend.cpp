#include "NativeSettingsBackend.h"

#include "RegistryRoot.h"
#include "SettingsConversion.h"
#include "SettingsError.h"

#include "core/KillPoint.h"

#include <QDir>
#include <QSettings>
#include <limits>

namespace tarvix::settings {

namespace {
// An INI file cannot hold an empty group: a created key holds this entry so that it exists.
const QString keyMarker = QStringLiteral("(Key)");
// The key's unnamed default value.
const QString defaultValueName = QStringLiteral("(Default)");

QStringList groupsUnder(QSettings& s, const QString& group)
{
    s.beginGroup(group);
    const QStringList groups = s.childGroups();
    s.endGroup();
    return groups;
}

QString findIgnoringCase(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names) {
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

bool isMarker(const QString& name)
{
    return name.compare(keyMarker, Qt::CaseInsensitive) == 0;
}

QString displayKey(const QString& keyPath)
{
    return QDir::toNativeSeparators(keyPath);
}
} // namespace

NativeSettingsBackend::NativeSettingsBackend() = default;

NativeSettingsBackend::NativeSettingsBackend(const QString& iniPath) : m_iniPath(iniPath) {}

std::unique_ptr<QSettings> NativeSettingsBackend::open() const
{
    std::unique_ptr<QSettings> s;
    if (m_iniPath.isEmpty())
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Korlan"), QStringLiteral("Tarvix"));
    else
        s = std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
    s->setFallbacksEnabled(false);
    return s;
}

QStringList NativeSettingsBackend::segments(const QString& keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

qint32 NativeSettingsBackend::statusCode(const QSettings& s)
{
    switch (s.status()) {
    case QSettings::NoError:
        return 0;
    case QSettings::AccessError:
        return ErrorAccessDenied;
    case QSettings::FormatError:
        return ErrorInvalidData;
    }
    return ErrorInvalidData;
}

std::optional<QString> NativeSettingsBackend::resolveKey(QSettings& s, quint32 root, const QString& keyPath)
{
    const QString rootName = RegistryRoot::nameOf(root);
    if (rootName.isEmpty())
        return std::nullopt;
    QString group = rootName;
    for (const QString& segment : segments(keyPath)) {
        const QString found = findIgnoringCase(groupsUnder(s, group), segment);
        if (found.isEmpty())
            return std::nullopt;
        group += QLatin1Char('/') + found;
    }
    return group;
}

QString NativeSettingsBackend::resolveValueName(QSettings& s, const QString& group, const QString& valueName)
{
    const QString wanted = valueName.isEmpty() ? defaultValueName : valueName;
    s.beginGroup(group);
    const QStringList keys = s.childKeys();
    s.endGroup();
    const QString found = findIgnoringCase(keys, wanted);
    return found.isEmpty() ? wanted : found;
}

bool NativeSettingsBackend::SettingsKeyExists(quint32 root, const QString& keyPath)
{
    auto s = open();
    return resolveKey(*s, root, keyPath).has_value();
}

QString NativeSettingsBackend::groupToCreate(QSettings& s, const QString& rootName, const QString& keyPath)
{
    // Existing parents keep their stored spelling; the missing rest is created as given.
    QString group = rootName;
    bool existed = true;
    for (const QString& segment : segments(keyPath)) {
        const QString found = existed ? findIgnoringCase(groupsUnder(s, group), segment) : QString();
        if (found.isEmpty())
            existed = false;
        group += QLatin1Char('/') + (found.isEmpty() ? segment : found);
    }
    return group;
}

qint32 NativeSettingsBackend::SettingsCreateKey(quint32 root, const QString& keyPath)
{
    const QString rootName = RegistryRoot::nameOf(root);
    if (rootName.isEmpty())
        return ErrorInvalidHandle;
    auto s = open();
    if (resolveKey(*s, root, keyPath))
        return 0;
    s->setValue(groupToCreate(*s, rootName, keyPath) + QLatin1Char('/') + keyMarker, QString());
    s->sync();
    return statusCode(*s);
}

qint32 NativeSettingsBackend::SettingsCreateKeyWithValues(quint32 root, const QString& keyPath,
                                                          const QList<SettingsEntry>& values)
{
    const QString rootName = RegistryRoot::nameOf(root);
    if (rootName.isEmpty())
        return ErrorInvalidHandle;
    QList<QVariant> stored(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!storedForm(values[i].value, values[i].type, stored[i]).isEmpty() || isMarker(values[i].valueName))
            return ErrorInvalidData;
    }
    auto s = open();
    if (resolveKey(*s, root, keyPath))
        return 0;
    // Nothing reaches the file before sync(), which replaces it whole.
    const QString group = groupToCreate(*s, rootName, keyPath);
    const QByteArray leaf = keyPath.section(QLatin1Char('\\'), -1).toUtf8();
    s->setValue(group + QLatin1Char('/') + keyMarker, QString());
    KillPoint::reach(("settings-group-key:" + leaf).constData());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = values[i].valueName.isEmpty() ? defaultValueName : values[i].valueName;
        s->setValue(group + QLatin1Char('/') + name, stored[i]);
        KillPoint::reach(("settings-group-value:" + leaf).constData());
    }
    s->sync();
    return statusCode(*s);
}

QString NativeSettingsBackend::storedForm(const QVariant& value, int type, QVariant& stored)
{
    if (type == SettingsValueType::Text) {
        stored = SettingsConversion::valueAsText(value);
    } else if (type == SettingsValueType::Number) {
        const auto n = SettingsConversion::toWholeNumber(value, std::numeric_limits<qint32>::min(),
                                                         std::numeric_limits<qint32>::max());
        if (!n)
            return QStringLiteral("Valoarea %1 nu este un numar.").arg(SettingsConversion::valueAsText(value));
        stored = int(*n);
    } else {
        return QStringLiteral("Tip de valoare necunoscut: %1.").arg(type);
    }
    return {};
}

QString NativeSettingsBackend::write(quint32 root, const QString& keyPath, const QString& valueName,
                                     const QVariant& value, int type)
{
    QVariant stored;
    if (const QString error = storedForm(value, type, stored); !error.isEmpty())
        return error;

    auto s = open();
    const std::optional<QString> group = resolveKey(*s, root, keyPath);
    if (!group)
        return QStringLiteral("Cheia %1 nu exista.").arg(displayKey(keyPath));
    const QString name = resolveValueName(*s, *group, valueName);
    if (isMarker(name))
        return QStringLiteral("Numele %1 este rezervat.").arg(valueName);
    s->setValue(*group + QLatin1Char('/') + name, stored);
    s->sync();
    if (s->status() != QSettings::NoError)
        return QStringLiteral("Setarile nu au putut fi scrise in %1.").arg(QDir::toNativeSeparators(s->fileName()));
    return {};
}

void NativeSettingsBackend::SettingsSetValue(quint32 root, const QString& keyPath, const QString& valueName,
                                             const QVariant& value, int type)
{
    // As the registry does: a failed write is not reported.
    write(root, keyPath, valueName, value, type);
}

void NativeSettingsBackend::SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                                    const QVariant& value, int type)
{
    const QString error = write(root, keyPath, valueName, value, type);
    if (!error.isEmpty())
        throw SettingsError(error);
}

QVariant NativeSettingsBackend::SettingsGetValue(quint32 root, const QString& keyPath, const QString& valueName)
{
    auto s = open();
    const std::optional<QString> group = resolveKey(*s, root, keyPath);
    if (!group)
        return {};
    const QString name = resolveValueName(*s, *group, valueName);
    if (isMarker(name))
        return {};
    const QString full = *group + QLatin1Char('/') + name;
    if (!s->contains(full))
        return {};
    const QVariant v = s->value(full);
    // A hand-edited INI text with commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v;
}

} // namespace tarvix::settings
