#pragma once

#include <QString>
#include <stdexcept>

namespace tarvix {

// A file-system operation that failed: the path and what went wrong.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Trims blanks at both ends, then removes one pair of double quotes around the text.
QString StripQuotes(const QString& text);

// True when the path (quotes and one trailing separator removed) names a regular file that
// can be opened for reading. Folders, wildcard patterns, missing files and empty paths give false.
bool FileExists(const QString& path);

// True when the path names an existing folder or file, or is a wildcard pattern that matches
// an entry of its folder. An empty path or a single blank gives false.
bool FolderExists(const QString& path);

// The folder with a path separator at its end: the text as it is when it ends in "/" or "\",
// otherwise the text and the platform's separator.
QString WithFinalSeparator(const QString& folder);

// True when the text can name a file inside a folder and nothing else: not empty, no blank at
// either end, no leading dot (a hidden file), no "..", no path separator or drive colon, no character a file name cannot hold
// (* ? " < > | and control characters, NUL included), at most 64 characters.
bool IsSafeFileStem(const QString& name);
// The text made fit to be part of one file name: path separators, the drive colon, the
// characters a file name cannot hold (* ? " < > | and control characters) become "_"; blanks
// at either end are dropped. Blanks inside stay.
QString SafeFileNamePart(const QString& text);

// The file's size in kilobytes: bytes / 1024 rounded to two decimals (halves away from zero),
// then to a whole number (an exact half to the even number). Throws FileError for a missing file.
qint64 FileSizeKb(const QString& path);

} // namespace tarvix
