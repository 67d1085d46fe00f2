#pragma once

#include "ReaderSettings.h"

#include <QString>
#include <QStringList>

namespace tarvix::takeover {

// Throws FileError naming the file when it is missing, cannot be read or is larger than the
// file-size limit.
void CheckSourceFile(const QString& path, const ReaderLimits& limits);

// The lines of a text file decoded in the code page. A line ends at CR LF, at CR or at LF
// alone (files written on this platform end their lines with LF), the end not being part of
// it; a line end at the end of the file starts no further line. Throws FileError naming the
// file and the limit for a file past its size limit or a line past its length limit.
QStringList ReadTextLines(const QString& path, const ReaderSettings& settings);

// Writes the lines, each followed by CR LF, in the code page, replacing the file at once
// (the old file stays whole when the writing fails). Throws FileError.
void WriteTextLines(const QString& path, const QStringList& lines, const CodePage& codePage);

// Writes the text in the code page, replacing the file at once. Throws FileError.
void WriteTextFile(const QString& path, const QString& text, const CodePage& codePage);

// The fields of a line cut at every occurrence of the separator (quotation marks protect
// nothing): s separators give s + 1 fields. Throws FileError naming the file, the line (from 1)
// and the limit past the limit on fields.
QStringList SplitLine(const QString& line, const QString& separator, const QString& path, int lineNumber,
                      const ReaderLimits& limits);

} // namespace tarvix::takeover
