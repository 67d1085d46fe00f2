#pragma once

#include <QString>

class QWidget;

namespace tarvix::ui {

// Compacts the local database file folder/fileName in place with the wait cursor showing.
// On failure shows "<number>: <description>" under "CompactDatabase Error" and returns false;
// the file then stays as it was.
bool CompactJetDatabase(const QString& fileName, const QString& folder, QWidget* owner = nullptr);

// Copies one file, overwriting an existing destination and creating a missing destination
// folder. `destination` is the new file's path, or an existing folder to copy into.
// A missing source or a failed copy is reported to the user; the result says whether the
// file was copied.
bool ShellCopyFile(const QString& source, const QString& destination, QWidget* owner = nullptr);

} // namespace tarvix::ui
