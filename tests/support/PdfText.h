#pragma once

#include <QStringList>

namespace tarvix::test {

// The text of each page of a PDF file as pdftotext (poppler-utils) reads it, in its layout;
// `missing` tells whether the tool is missing here (CI installs it: scripts/install-deps).
QStringList pdfPages(const QString& path, bool* missing);

} // namespace tarvix::test
