#pragma once

#include "ImportModel.h"
#include "ReaderSettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvix::takeover {

// The normalised copy of a delimited file: in the input's own folder, its name the input's
// file name without its last four characters followed by "_Nou.txt" ("Facturi.csv" gives
// "Facturi_Nou.txt"; a name of four characters or fewer gives "_Nou.txt").
QString NormalisedCopyPath(const QString& inputPath);

// The separator a delimited model cuts its lines at: "TAB" the tab, "SPATIU" the blank, any
// other text itself. Throws FileError for an empty separator.
QString ModelSeparator(const ImportModel& model);

// A NUMBER field of a delimited file in the workstation's notation without group separators:
// "RO" drops every "." and makes "," the decimal separator, "EN" drops every "," and makes "."
// the decimal separator; the decimal separator is then the workstation's. Any other notation
// leaves the text as it is.
QString NormaliseNumberText(const QString& text, const QString& Format_Nr, bool decimalSeparatorIsNotDot);

// A number text of the normalised copy (no group separators, the workstation's decimal
// separator) as a whole number (qlonglong) or a fraction (double); an empty or blank text is
// Null. nullopt when the text is no number.
std::optional<QVariant> ParseCopyNumber(const QString& text, bool decimalSeparatorIsNotDot);

// Writes the normalised copy of a delimited file and its Schema.ini section, and gives the
// encoding the file was read in (CodePage::decodeText). The first line passes unchanged when
// the model has a header line; every other line is cut into its fields (SplitLine: a quoted
// field keeps the separators it holds), its NUMBER fields rewritten without group separators
// in the workstation's notation (each field once, however many columns name it), and joined
// again with the separator after every field, a field holding the separator or a quote
// between quotes (QuotedField). The copy is written in the file's own encoding (UTF-8 with its
// mark for any Unicode one), lines ending in CR LF, all at once after the last line (replacing
// the old one atomically). Throws FileError: the file missing or past a limit, a line without
// a model column's field (naming the line and the column), a NUMBER field that is no number in
// the model's notation.
TextEncoding PrepareDelimitedFile(const QString& path, const ImportModel& model, const ReaderSettings& settings);
// The same, giving also the copy's lines as written (the reader stages them without reading the
// copy back) and, with `copyFields`, each of them cut into its fields as SplitLine cuts the
// copy's line (QuotedField gives each field back; the empty field after the last separator
// left out), so that the reader does not cut them again.
TextEncoding PrepareDelimitedFile(const QString& path, const ImportModel& model, const ReaderSettings& settings,
                                  QStringList& copyLines, QVector<QStringList>* copyFields = nullptr);

} // namespace tarvix::takeover
