#include "SourceText.h"

#include "Staging.h"

#include "core/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvix::takeover {

void CheckSourceFile(const QString& path, const ReaderLimits& limits)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw FileError(FileProblem(path, QStringLiteral("nu exista")));
    if (info.size() > limits.fileBytes)
        throw FileError(FileProblem(path, QStringLiteral("depaseste marimea maxima de %1 MB a fisierelor preluate")
                                              .arg(limits.fileBytes >> 20)));
}

QStringList ReadTextLines(const QString& path, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit: %1").arg(file.errorString())));
    // The size was checked above; the file is read once, not as it may grow meanwhile.
    const QByteArray bytes = file.read(settings.limits.fileBytes + 1);
    if (bytes.size() > settings.limits.fileBytes)
        throw FileError(FileProblem(path, QStringLiteral("depaseste marimea maxima de %1 MB a fisierelor preluate")
                                              .arg(settings.limits.fileBytes >> 20)));
    QChar table[256];
    for (int b = 0; b < 256; ++b)
        table[b] = settings.codePage.decode(uchar(b));

    QStringList lines;
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (end - start > settings.limits.lineCharacters)
            throw FileError(FileProblem(path, QStringLiteral("linia %1 depaseste %2 caractere")
                                                  .arg(lines.size() + 1)
                                                  .arg(settings.limits.lineCharacters)));
        QString line(end - start, Qt::Uninitialized);
        QChar* out = line.data();
        for (qsizetype i = start; i < end; ++i)
            *out++ = table[uchar(data[i])];
        lines << line;
        // CR LF, CR or LF ends the line; a line end at the end of the file starts no further line.
        if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

void WriteTextFile(const QString& path, const QString& text, const CodePage& codePage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
    file.write(codePage.encode(text).bytes);
    if (!file.commit())
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
}

void WriteTextLines(const QString& path, const QStringList& lines, const CodePage& codePage)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    WriteTextFile(path, text, codePage);
}

QStringList SplitLine(const QString& line, const QString& separator, const QString& path, int lineNumber,
                      const ReaderLimits& limits)
{
    QStringList fields;
    qsizetype from = 0;
    for (;;) {
        if (fields.size() >= limits.lineFields)
            throw FileError(FileProblem(path, QStringLiteral("linia %1 are peste %2 campuri").arg(lineNumber).arg(limits.lineFields)));
        const qsizetype at = line.indexOf(separator, from);
        if (at < 0) {
            fields << line.mid(from);
            return fields;
        }
        fields << line.mid(from, at - from);
        from = at + separator.size();
    }
}

} // namespace tarvix::takeover
