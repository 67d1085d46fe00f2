#pragma once

#include <QString>

namespace tarvix {

// Opens a file of the explanatory notes (System/HS/<fileName> under the data folder) with
// the desktop's program for its type. A missing file does nothing; returns whether it opened.
bool OpenExplanatoryNotes(const QString& fileName);

} // namespace tarvix
