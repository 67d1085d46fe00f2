/*
 * Moves text between disk and lines, and between lines and fields. Reading checks the file's size,
 * decodes it whole and cuts it at its line ends; writing goes through QSaveFile, so an existing
 * file stays in place until the commit succeeds. SplitLine undoes the quoting that QuotedField
 * applies, so a change to one needs the same change in the other. The functions share no state.
 */
#include "SourceText.h"

#include "Staging.h"

#include "core/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvix::takeover {

// A folder fails isFile just as a missing path does. A file of exactly fileBytes passes; the shift
// by 20 turns bytes into MB for the message, 67108864 into 64.
void CheckSourceFile(const QString& path, const ReaderLimits& limits)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw FileError(FileProblem(path, QStringLiteral("nu exista")));
    if (info.size() > limits.fileBytes)
        throw FileError(FileProblem(path, QStringLiteral("depaseste marimea maxima de %1 MB a fisierelor preluate")
                                              .arg(limits.fileBytes >> 20)));
}

TextLines ReadTextLines(const QString& path, const ReaderSettings& settings)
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
    const DecodedText decoded = settings.codePage.decodeText(bytes);
    const QString& text = decoded.text;

    TextLines out;
    out.encoding = decoded.encoding;
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Empty lines are kept: "a", CR LF, CR LF, "b", CR LF gives three lines, "a", an empty one and
    // "b".
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        if (end - start > settings.limits.lineCharacters)
            throw FileError(FileProblem(path, QStringLiteral("linia %1 depaseste %2 caractere")
                                                  .arg(out.lines.size() + 1)
                                                  .arg(settings.limits.lineCharacters)));
        out.lines << QString(data + start, end - start);
        // CR LF, CR or LF ends the line; a line end at the end of the file starts no further line.
        if (end < n && data[end] == u'\r' && end + 1 < n && data[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return out;
}

void WriteTextFile(const QString& path, const QString& text, const CodePage& codePage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
    // A failed write needs no test of its own: QSaveFile remembers it, and commit then returns
    // false and leaves the old file alone.
    file.write(codePage.encode(text).bytes);
    if (!file.commit())
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
}

void WriteTextLines(const QString& path, const QStringList& lines, const CodePage& codePage, TextEncoding encoding)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
    file.write(codePage.encodeText(text, encoding));
    if (!file.commit())
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi scris: %1").arg(file.errorString())));
}

// Each round reads the field at from and sets cut to the separator after it, or -1 when none is
// left. With ; as separator, a;"b;c"; gives a, b;c and an empty last field; an empty line gives
// one empty field. The separator must not be empty, or from would never move on.
QStringList SplitLine(const QString& line, const QString& separator, const QString& path, int lineNumber,
                      const ReaderLimits& limits)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype from = 0;
    // Where the unquoted reading of the field at `from` ends, and the field it gives.
    const auto plain = [&](qsizetype at) {
        const qsizetype cut = line.indexOf(separator, at);
        QString field = line.mid(at, cut < 0 ? -1 : cut - at);
        field.remove(QLatin1Char('"'));
        fields << field;
        return cut;
    };
    for (;;) {
        // Checked before a field is added, so a line of exactly lineFields fields passes.
        if (fields.size() >= limits.lineFields)
            throw FileError(FileProblem(path, QStringLiteral("linia %1 are peste %2 campuri").arg(lineNumber).arg(limits.lineFields)));
        qsizetype cut = -1;
        if (from < n && line.at(from) == QLatin1Char('"')) {
            QString field;
            qsizetype i = from + 1;
            bool closed = false;
            while (i < n) {
                const qsizetype quote = line.indexOf(QLatin1Char('"'), i);
                if (quote < 0)
                    break;
                field += QStringView(line).mid(i, quote - i);
                // Two quotes in a row stand for one inside the field: "a""b" gives a"b.
                if (quote + 1 < n && line.at(quote + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i = quote + 2;
                    continue;
                }
                closed = true;
                i = quote + 1;
                break;
            }
            if (!closed)
                throw FileError(FileProblem(path, QStringLiteral("linia %1, campul %2: ghilimelele deschise nu se inchid pe "
                                                                 "aceeasi linie")
                                                      .arg(lineNumber)
                                                      .arg(fields.size() + 1)));
            if (i == n) {
                fields << field;
                return fields;
            }
            if (QStringView(line).mid(i).startsWith(separator)) {
                fields << field;
                cut = i;
            } else {
                // Text follows the closing quote, so the field is read again from its start as
                // unquoted: "ab"c;d gives abc, then d. A separator inside the quotes now cuts:
                // "a;b"c gives a, then bc.
                cut = plain(from);
            }
        } else {
            cut = plain(from);
        }
        if (cut < 0)
            return fields;
        from = cut + separator.size();
    }
}

QString QuotedField(const QString& field, const QString& separator)
{
    // A quote alone is reason enough to quote the field, since SplitLine drops the quotes of an
    // unquoted one.
    if (!field.contains(QLatin1Char('"')) && !field.contains(separator))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer pair goes on, which must stay single: 5" becomes
    // "5""" and SplitLine gives 5" back.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace tarvix::takeover
