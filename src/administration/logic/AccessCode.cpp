#include "AccessCode.h"

#include "database/Pbkdf2.h"

#include "session/settings/SettingsBackend.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"

#include <QRandomGenerator>
#include <QStringList>

namespace tarvix::admin {

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 10000;

// The hash of the default code of a new installation.
const QString defaultCodeHash =
    QStringLiteral("pbkdf2-sha256$10000$VGFydml4LWFjY2Vzcy0wNw==$SWYE24EpWdwMjmJFtRWyLq8OF6VhGl5mmFqaHV6gOwI=");

bool isHashForm(const QString& stored)
{
    return stored.startsWith(scheme + QLatin1Char('$'));
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= uchar(a.at(i)) ^ uchar(b.at(i));
    return diff == 0;
}

} // namespace

QString AccessCode::settingKey()
{
    return settings::SettingsCatalogue::miscKey();
}

QString AccessCode::hash(const QString& code)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray key = db::Pbkdf2::sha256(code.toUtf8(), salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool AccessCode::matches(const QString& typed, const QString& stored)
{
    if (!isHashForm(stored))
        return !stored.isEmpty() && sameBytes(typed.toUtf8(), stored.toUtf8());
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int rounds = parts.at(1).toInt(&ok);
    if (!ok || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    return sameBytes(db::Pbkdf2::sha256(typed.toUtf8(), salt, rounds, int(expected.size())), expected);
}

bool AccessCode::verify(const QString& typed, const settings::SettingsStore& store)
{
    const QVariant value = store.SettingsGetValue(settings::SettingsCatalogue::Root, settingKey(), settingName());
    const QString stored = value.isValid() && !value.isNull() ? value.toString() : QString();
    if (stored.isEmpty())
        return matches(typed, defaultCodeHash);
    if (!matches(typed, stored))
        return false;
    if (!isHashForm(stored))
        store.SettingsSetValue(settings::SettingsCatalogue::Root, settingKey(), settingName(), hash(typed),
                               settings::SettingsValueType::Text);
    return true;
}

void AccessCode::store(const QString& code, const settings::SettingsStore& store)
{
    store.SettingsCreateKey(settings::SettingsCatalogue::Root, settingKey());
    store.SettingsSetValueChecked(settings::SettingsCatalogue::Root, settingKey(), settingName(), hash(code),
                                  settings::SettingsValueType::Text);
}

} // namespace tarvix::admin
