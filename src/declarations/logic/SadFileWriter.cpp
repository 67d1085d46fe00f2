#include "SadFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvix::declarations {

std::optional<QString> sadFileStem(const QString& typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
                             || u == '-';
        if (!allowed)
            return std::nullopt;
    }
    return typed.left(8);
}

QString sadFileNameRefusal(const QString& typed)
{
    return QStringLiteral("Numele fisierului SAD (%1) poate contine doar litere, cifre, \"_\" si \"-\".").arg(typed);
}

SadPlacement placeSadFile(const QString& asyFolder, const QString& dataFolder, const QString& stem)
{
    const QString name = stem + QStringLiteral(".SAD");
    if (FolderExists(asyFolder))
        return {QDir(QDir::fromNativeSeparators(asyFolder)).filePath(QStringLiteral("SAD/") + name), false};
    return {QDir(dataFolder).filePath(QStringLiteral("System/SAD/") + name), true};
}

void writeSadBytes(const SadPlacement& placement, const QByteArray& bytes)
{
    const QString native = QDir::toNativeSeparators(placement.path);
    if (placement.asyMissing && !QDir().mkpath(QFileInfo(placement.path).absolutePath()))
        throw SadWriteError(int(QFileDevice::OpenError),
                            QStringLiteral("Nu s-a putut crea folderul fisierului %1.").arg(native));
    QSaveFile file(placement.path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows in write()'s count: a
    // buffered file's commit can report success after writing only a part.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit()) {
        const int number = int(file.error());
        const QString why = file.errorString();
        file.cancelWriting();
        throw SadWriteError(number, QStringLiteral("Fisierul %1 nu s-a putut scrie: %2").arg(native, why));
    }
}

QString sadIssuesText(const QList<SadIssue>& issues)
{
    QStringList lines;
    for (const SadIssue& issue : issues) {
        const QString where = issue.article > 0
                                  ? QStringLiteral("%1, articolul %2").arg(issue.field).arg(issue.article)
                                  : issue.field;
        const QString code = QStringLiteral("U+%1").arg(uint(issue.character), 4, 16, QLatin1Char('0')).toUpper();
        if (issue.control)
            lines << QStringLiteral("%1: caracterul de control %2 scris ca spatiu").arg(where, code);
        else
            lines << QStringLiteral("%1: \"%2\" (%3) scris \"?\"")
                         .arg(where, QString::fromUcs4(&issue.character, 1), code);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString sadSuccessMessage(const QString& path, int articles, const QList<SadIssue>& issues)
{
    QString text = QStringLiteral("A fost generat fisierul :\r\n") + QDir::toNativeSeparators(path)
                   + QStringLiteral("\r\nArticole: ") + QString::number(articles)
                   + QStringLiteral("\r\nFolositi optiunea VERIFICARE LOCALA");
    if (!issues.isEmpty())
        text += QStringLiteral("\r\n\r\nCaractere scrise altfel decat au fost introduse:\r\n") + sadIssuesText(issues);
    return text;
}

} // namespace tarvix::declarations
