/*
 * Turns a drop-down list's text file into its items: the path is built under the system folder,
 * the bytes are decoded as a whole, and the text is then cut at line ends.
 */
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
    const QString text = codePage.decodeText(bytes).text;
    QStringList items;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            items.append(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            // For CR LF the index already stands on the LF, so the pair ends one item: "a\r\nb"
            // continues at 3.
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text closed by a line end leaves start at its size, so "a\n" gives one item, not two.
    if (start < text.size())
        items.append(text.sliced(start));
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
