#include "core/ComboItemFile.h"

#include "core/AppPaths.h"

#include <QFile>

namespace tarvix {

QString comboItemFilePath(const QString& windowName, const QString& comboName)
{
    return AppPaths::systemPath(QStringLiteral("ComboBox/%1.%2.txt").arg(windowName, comboName));
}

QStringList comboItemsFromBytes(QByteArrayView bytes, const CodePage& codePage)
{
    QStringList items;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            items.append(codePage.decode(bytes.sliced(start, i - start)));
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size())
        items.append(codePage.decode(bytes.sliced(start)));
    return items;
}

QStringList readComboItemFile(const QString& windowName, const QString& comboName,
                              const CodePage& codePage)
{
    QFile file(comboItemFilePath(windowName, comboName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return comboItemsFromBytes(file.readAll(), codePage);
}

} // namespace tarvix
