#pragma once

#include <QStringList>

namespace tarvix::test {

// The text of each page of a PDF file as pdftotext (poppler-utils) reads it, in its layout;
// `missing` tells whether the tool is missing here (CI installs it: scripts/install-deps).
QStringList pdfPages(const QString& path, bool* missing);

// One entry of what pdfinfo (poppler-utils) tells of a PDF file ("Title", "Pages"), trimmed;
// empty when the file has no such entry. `missing` as for pdfPages.
QString pdfInfo(const QString& path, const QString& entry, bool* missing);

} // namespace tarvix::test
