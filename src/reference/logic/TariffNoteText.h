#pragma once

#include <QString>

class QTextDocument;

namespace tarvix {

// The text of a tariff note as a document for a rich text box. Notes are kept as plain text
// or as rich text in RTF; an RTF note is read by RtfReader (paragraphs, character formats,
// font sizes, colours, the characters of its code page).
class TariffNoteText {
public:
    static bool isRtf(const QString& text);
    // Replaces the document's content with the note (an empty document for an empty note).
    static void fill(QTextDocument& document, const QString& note);
    // The note's text without formatting.
    static QString plainText(const QString& note);
};

} // namespace tarvix
