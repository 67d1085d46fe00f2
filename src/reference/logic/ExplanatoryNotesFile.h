#pragma once

#include "database/Database.h"

#include <QString>

class QTextDocument;

namespace tarvix {

// The whole body of explanatory notes as one file, written from the notes of the common
// database: every chapter's note followed by the notes of its headings, in the order of their
// codes, each under its title ("Capitolul 84", "Pozitia 8471"). As HTML (our own writer) or
// as PDF (the notes printed on A4 pages inside one-inch margins).
class ExplanatoryNotesFile {
public:
    enum class Format { Html, Pdf };

    // Writes the file at `path` (its folder made when missing). The file is replaced only once
    // the new one is written whole. Returns the number of notes written; with no note in the
    // database nothing is written and 0 comes back. Throws DbError when the notes cannot be
    // read, std::runtime_error when the file cannot be written.
    static int write(const db::Database& common, Format format, const QString& path);

    // A document's text as HTML: one paragraph per block with its alignment, each run of
    // text in a span with its bold, italic, underline, struck-out, size and colours; every
    // text escaped.
    static QString htmlOf(const QTextDocument& document);
};

} // namespace tarvix
