#pragma once

#include <QString>

namespace tarvix {

// Writes the whole explanatory notes of the common database as a file of the installation,
// System/HS/<fileName> under the data folder (HTML for "Explicativ.Html", PDF for
// "Explicativ.Pdf"), and opens it with the desktop's program for its type. Without notes it
// says so and opens nothing; a failure to read or write is shown, and so is a file that no
// program opens. Returns whether it opened.
bool OpenExplanatoryNotes(const QString& fileName);

} // namespace tarvix
