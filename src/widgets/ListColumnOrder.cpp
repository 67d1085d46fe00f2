#include "ListColumnOrder.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"
#include "core/ValueHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace tarvix::ui {

namespace {

// A leading number taken as a 16-bit integer (halves to even); nothing when it does not fit.
std::optional<int> leadingInt16(QStringView text)
{
    const double rounded = std::nearbyint(LeadingNumber(text.toString()));
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return int(rounded);
}

} // namespace

QString ListColumnOrderPath(const QString& windowName, const QString& listName)
{
    return AppPaths::systemPath(QStringLiteral("ListOrder/%1_%2.txt").arg(windowName, listName));
}

bool SaveListColumnOrder(const QString& windowName, const QString& listName, const QHeaderView* header)
{
    if (!header)
        return false;
    const QString path = ListColumnOrderPath(windowName, listName);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return false;
    QByteArray content;
    for (int column = 0; column < header->count(); ++column)
        content += QByteArray::number(column) + '-' + QByteArray::number(header->visualIndex(column)) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

void LoadListColumnOrder(const QString& windowName, const QString& listName, QHeaderView* header)
{
    const QString path = ListColumnOrderPath(windowName, listName);
    if (!header || !FileExists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringList lines = QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    int index = 0;
    for (const QString& line : std::as_const(lines)) {
        const qsizetype dash = line.indexOf(QLatin1Char('-'));
        // A line without "-" keeps the previous line's index and is all position.
        if (dash >= 0) {
            if (const auto i = leadingInt16(QStringView(line).left(dash)))
                index = *i;
        }
        const auto position = leadingInt16(dash >= 0 ? QStringView(line).mid(dash + 1) : QStringView(line));
        if (!position || index < 0 || index >= header->count() || *position < 0 || *position >= header->count())
            continue;
        header->moveSection(header->visualIndex(index), *position);
    }
}

} // namespace tarvix::ui
