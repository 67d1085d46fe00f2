#pragma once

#include "ReportLayout.h"

#include <QDate>
#include <QString>

namespace tarvix::reports {

enum class ExportKind { Html, Pdf };

// The file an export writes: <installation>System/Rapoarte/HTML/<base>_dd.mm.yyyy.Htm, or
// PDF/<base>_dd.mm.yyyy.Pdf. The base name is made fit for a file name (path separators and
// characters a file name cannot hold become "_"; blanks inside stay); an empty one is
// "Raport". The same report exported twice on one day goes to the same file.
QString exportFilePath(const QString& installationFolder, ExportKind kind, const QString& baseName, const QDate& day);

// Renders the report to that file, creating its folders. Returns the path written; throws
// std::runtime_error (the file or folder that could not be written) on failure.
QString exportReport(const ReportLayout& layout, ExportKind kind, const QString& installationFolder,
                     const QString& baseName, const QDate& day);

// The question after an export: "A FOST GENERAT FISIERUL: ", CR LF, the path, CR LF,
// "DESCHID FISIERUL ?".
QString exportQuestion(const QString& path);

// The timing lines: "Raport generat in: <seconds, pattern 0.00> secunde", after an export
// with "HTML - " or "PDF - " before it.
QString timingLine(qint64 elapsedMilliseconds, const QLocale& locale);
QString exportTimingLine(ExportKind kind, qint64 elapsedMilliseconds, const QLocale& locale);

} // namespace tarvix::reports
