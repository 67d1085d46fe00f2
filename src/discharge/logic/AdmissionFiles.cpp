/*
 * Reads and writes the text files of the temporary admission windows below one root folder.
 * Reading goes from bytes to decoded lines and from there either to name and value pairs or to one
 * heading text; writing goes the other way, joining the pairs into one text that is encoded and
 * saved in one piece. A file that cannot be opened reads as an empty list of boxes, while for the
 * heading it stays distinguishable as nullopt. Write failures reach the caller as FileError.
 */
#include "AdmissionFiles.h"

#include "core/CodePage.h"
#include "core/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tarvix::discharge {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The file's lines, decoded as every text file is (CodePage::decodeText; Windows-1250 without a
// mark or UTF-8); nullopt when it cannot be opened.
std::optional<QStringList> codePageLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = CodePage::windows1250().decodeText(file.readAll()).text;
    // One closing line end is taken off before the split, or every file would gain an empty last
    // line: "a\r\nb\r\n" gives "a" and "b", and "a\r\n\r\n" still gives "a" and an empty line.
    if (text.endsWith(kLineEnd))
        text.chop(kLineEnd.size());
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text gives one empty string, so a file of 0 bytes is answered here with
    // no lines. A file holding a lone line end goes on and gives one empty line.
    if (text.isEmpty() && file.size() == 0)
        return QStringList();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// Writes the text whole, in the Windows code page, through a temporary file renamed over the
// old one. Throws FileError.
void writeCodePageText(const QString& path, const QString& text)
{
    // The result is not tested: if the folder is still missing, opening the file below fails and
    // that throws.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringEncoder encode("windows-1250");
    const QByteArray bytes = encode.isValid() ? QByteArray(encode.encode(text)) : text.toUtf8();
    // Without a successful commit the temporary file is dropped, so a failed write leaves the old
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw FileError(QStringLiteral("Fisierul nu a putut fi scris: ") + QDir::toNativeSeparators(path));
}

// Splits at the first "=" so that values may hold more of them: "a=b=c" gives "a" and "b=c".
BoxLine splitLine(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {line, QString()};
    return {line.left(equals), line.mid(equals + 1)};
}

QList<BoxLine> boxLines(const std::optional<QStringList>& lines)
{
    QList<BoxLine> boxes;
    if (!lines)
        return boxes;
    // Lines without "=" are left out, so splitLine's case for them does not arise here.
    for (const QString& line : *lines)
        if (line.contains(QLatin1Char('=')))
            boxes << splitLine(line);
    return boxes;
}

QString joinedLines(const QList<BoxLine>& boxes, bool foldLineEnds)
{
    QString text;
    for (const BoxLine& box : boxes) {
        QString value = box.value;
        // Line ends are made uniform first, so LF, CR and CR LF each become one "|": "a\nb" is
        // written as "a|b". Unfolded values go out as they are and must hold no line end, or the
        // rest would be read as a line of its own.
        if (foldLineEnds)
            value = withCrLf(value).replace(kLineEnd, QStringLiteral("|"));
        text += box.name + QLatin1Char('=') + value + kLineEnd;
    }
    return text;
}

} // namespace

QString withCrLf(const QString& text)
{
    QString t = text;
    // The order matters: CR LF shrinks to LF before lone CRs are turned, otherwise each CR LF
    // would count as two line ends. "a\r\nb\rc" becomes "a\nb\nc" and then has CR LF twice.
    t.replace(kLineEnd, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QStringLiteral("\n"), kLineEnd);
    return t;
}

AdmissionFiles::AdmissionFiles(QString installationFolder) : m_root(std::move(installationFolder))
{
}

QString AdmissionFiles::requestFolder() const
{
    return QDir(m_root).filePath(QStringLiteral("System/ADTMP/Cerere_ATMP"));
}

QString AdmissionFiles::defaultsFile() const
{
    return QDir(requestFolder()).filePath(QStringLiteral("default.txt"));
}

QString AdmissionFiles::headerFile() const
{
    return QDir(m_root).filePath(QStringLiteral("System/ADTMP/Logo/Logovama.txt"));
}

QString AdmissionFiles::logoFile() const
{
    return QDir(m_root).filePath(QStringLiteral("System/ADTMP/Logo/logovama.bmp"));
}

std::optional<QString> AdmissionFiles::savedRequestFile(const QString& name) const
{
    // The name is checked before it becomes part of a path, by the same rule that gives the user
    // the refusal text.
    if (!nameRefusal(name).isEmpty())
        return std::nullopt;
    return QDir(requestFolder()).filePath(name + QStringLiteral(".txt"));
}

QString AdmissionFiles::nameRefusal(const QString& name)
{
    if (IsSafeFileStem(name))
        return {};
    return QStringLiteral("Numele \"%1\" nu poate fi numele unui fisier: scrieti un nume fara folder, fara \"..\", "
                          "fara punct la inceput si fara caracterele \\ / : * ? \" < > | (cel mult 64 de caractere).")
        .arg(name);
}

QList<BoxLine> AdmissionFiles::readDefaults() const
{
    return boxLines(codePageLines(defaultsFile()));
}

void AdmissionFiles::writeDefaults(const QList<BoxLine>& boxes) const
{
    writeCodePageText(defaultsFile(), joinedLines(boxes, false));
}

QList<BoxLine> AdmissionFiles::readRequest(const QString& path)
{
    QList<BoxLine> boxes = boxLines(codePageLines(path));
    for (BoxLine& box : boxes)
        box.value.replace(QLatin1Char('|'), kLineEnd);
    return boxes;
}

void AdmissionFiles::writeRequest(const QString& path, const QList<BoxLine>& boxes)
{
    writeCodePageText(path, joinedLines(boxes, true));
}

std::optional<QString> AdmissionFiles::readHeader() const
{
    const std::optional<QStringList> lines = codePageLines(headerFile());
    if (!lines)
        return std::nullopt;
    QString text;
    for (const QString& line : *lines)
        text += line + kLineEnd;
    return text;
}

void AdmissionFiles::writeHeader(const QString& text) const
{
    QString t = withCrLf(text);
    // The closing line end goes before one is added back, so "A" and "A\r\n" both write "A\r\n".
    if (t.endsWith(kLineEnd))
        t.chop(kLineEnd.size());
    writeCodePageText(headerFile(), t + kLineEnd);
}

} // namespace tarvix::discharge
