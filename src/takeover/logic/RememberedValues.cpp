/*
 * Keeps a window's field values between uses as a text file of name=value lines. Reading and
 * writing both take the path from rememberedValuesPath, and two byte functions do the conversion
 * without touching the disk. Both directions need the same code page for the text to come back
 * unchanged.
 */
#include "takeover/logic/RememberedValues.h"

#include "core/AppPaths.h"
#include "core/ComboItemFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tarvix::takeover {

namespace {

QString defaultFolder()
{
    return AppPaths::systemPath(QStringLiteral("Default"));
}

} // namespace

QString rememberedValuesPath(const QString& windowName)
{
    const QString name = windowName + QStringLiteral(".txt");
    const QDir folder(defaultFolder());
    // The exact name wins. Otherwise the first file in name order that differs only in letter case
    // is taken, and if there is none, the path of a file yet to be created is returned.
    if (!folder.exists(name)) {
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        for (const QString& file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return folder.filePath(file);
    }
    return folder.filePath(name);
}

QList<RememberedValue> rememberedValuesFromBytes(QByteArrayView bytes, const CodePage& codePage)
{
    QList<RememberedValue> values;
    // The lines are split as the shipped item lists are: CR LF, LF or CR, nothing trimmed.
    for (const QString& line : comboItemsFromBytes(bytes, codePage)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        values.append({line.left(equals), line.mid(equals + 1)});
    }
    return values;
}

QList<RememberedValue> readRememberedValues(const QString& windowName, const CodePage& codePage)
{
    QFile file(rememberedValuesPath(windowName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return rememberedValuesFromBytes(file.readAll(), codePage);
}

QByteArray rememberedValuesBytes(const QList<RememberedValue>& values, const CodePage& codePage)
{
    QString text;
    for (const RememberedValue& v : values) {
        QString value = v.value;
        // The pair is replaced first so that CR LF becomes one blank; the single replacements
        // alone would make two.
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += v.name + QLatin1Char('=') + value + QLatin1String("\r\n");
    }
    return codePage.encode(text).bytes;
}

bool writeRememberedValues(const QString& windowName, const QList<RememberedValue>& values,
                           const CodePage& codePage)
{
    // The folder must exist before QSaveFile opens its temporary file there.
    if (!QDir().mkpath(defaultFolder()))
        return false;
    QSaveFile file(rememberedValuesPath(windowName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(rememberedValuesBytes(values, codePage));
    // The result of write needs no check of its own, because commit fails after an earlier write
    // error.
    return file.commit();
}

} // namespace tarvix::takeover
