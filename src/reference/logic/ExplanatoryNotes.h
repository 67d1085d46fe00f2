#pragma once

#include "database/Database.h"

#include <QColor>
#include <QString>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace tarvix {

// The explanatory notes of the customs tariff: one per chapter (the first two digits of a
// tariff code, table HS_Note_2) and one per heading (the first four, table HS_Note_4), kept
// as RTF or plain text in the common database.
class ExplanatoryNotes {
public:
    // What the notes box shows when a code has no note.
    static QString noNotesText() { return QStringLiteral("NU EXISTA NOTE EXPLICATIVE"); }

    // The note for a typed code, read by its first `digits` characters as typed (2: the
    // chapter, 4: the heading; the characters go to the database as a parameter): the note's
    // text, or noNotesText() when the code has no note or its note is empty. Nothing
    // (std::nullopt) when the code is shorter than the digits asked for. Throws DbError.
    static std::optional<QString> noteFor(const db::Database& common, const QString& typedCode, int digits);

    // Colours every whole-word occurrence of `word` in the document (letter case ignored) and
    // makes it bold; earlier colourings stay. Returns the number of occurrences; an empty
    // word finds none. `last`, when given, receives the last occurrence as a selection.
    static int highlightMatches(QTextDocument& document, const QString& word, const QColor& colour,
                                QTextCursor* last = nullptr);
};

} // namespace tarvix
