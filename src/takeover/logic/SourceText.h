#pragma once

#include "ReaderSettings.h"

#include <QString>
#include <QStringList>

namespace tarvix::takeover {

// Throws FileError naming the file when it is missing, cannot be read or is larger than the
// file-size limit.
void CheckSourceFile(const QString& path, const ReaderLimits& limits);

// The lines of a text file and the encoding they were read in.
struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::CodePage;
};

// The lines of a text file, decoded by CodePage::decodeText (a byte-order mark, else valid
// UTF-8, else the code page). A line ends at CR LF, at CR or at LF alone (files written on
// this platform end their lines with LF), the end not being part of it; a line end at the end
// of the file starts no further line. Throws FileError naming the file and the limit for a
// file past its size limit or a line past its length limit.
TextLines ReadTextLines(const QString& path, const ReaderSettings& settings);

// Writes the lines, each followed by CR LF, in the code page (or, for a Unicode encoding, in
// UTF-8 after its mark), replacing the file at once (the old file stays whole when the writing
// fails). Throws FileError.
void WriteTextLines(const QString& path, const QStringList& lines, const CodePage& codePage,
                    TextEncoding encoding = TextEncoding::CodePage);

// Writes the text in the code page, replacing the file at once. Throws FileError.
void WriteTextFile(const QString& path, const QString& text, const CodePage& codePage);

// The fields of a delimited line, from left to right. A field that begins with a double quote
// ends at its closing quote followed by the separator or the line's end, and is the text
// between its quotes, a doubled quote inside standing for one; a field that does not begin
// with a quote ends at the next separator and loses every double quote it holds. A quoted
// field whose closing quote is followed by other text is read as an unquoted one. Throws
// FileError naming the file and the line (from 1): a quote that opens a field and never closes
// on the line, more fields than the limit.
QStringList SplitLine(const QString& line, const QString& separator, const QString& path, int lineNumber,
                      const ReaderLimits& limits);

// A field as a delimited line holds it so that SplitLine gives it back: between double quotes,
// each quote doubled, when it holds the separator or a quote; as it is otherwise.
QString QuotedField(const QString& field, const QString& separator);

} // namespace tarvix::takeover
