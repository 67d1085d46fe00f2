#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarvix::test {

QStringList pdfPages(const QString& path, bool* missing)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    *missing = tool.isEmpty();
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const QString& path, const QString& entry, bool* missing)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    *missing = tool.isEmpty();
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    process.waitForFinished(60000);
    const QString prefix = entry + u':';
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

} // namespace tarvix::test
