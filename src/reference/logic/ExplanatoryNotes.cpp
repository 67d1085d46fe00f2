#include "ExplanatoryNotes.h"

#include "database/DbValue.h"

#include <QTextCursor>
#include <QTextDocument>

namespace tarvix {

std::optional<QString> ExplanatoryNotes::noteFor(const db::Database& common, const QString& typedCode, int digits)
{
    if (typedCode.size() < digits)
        return std::nullopt;
    const QString table = digits == 2 ? QStringLiteral("HS_Note_2") : QStringLiteral("HS_Note_4");
    const db::ResultSet rows =
        common.query(QStringLiteral("SELECT HS_Code, Note_Description FROM %1 WHERE HS_Code = ?").arg(table),
                     {typedCode.left(digits)});
    if (rows.isEmpty())
        return noNotesText();
    const QVariant note = rows.value(0, 1);
    // A note row without text shows as a code without a note.
    if (db::DbValue::isNull(note) || note.toString().trimmed().isEmpty())
        return noNotesText();
    return note.toString();
}

int ExplanatoryNotes::highlightMatches(QTextDocument& document, const QString& word, const QColor& colour,
                                       QTextCursor* last)
{
    if (word.isEmpty())
        return 0;
    QTextCharFormat mark;
    mark.setForeground(colour);
    mark.setFontWeight(QFont::Bold);
    int count = 0;
    QTextCursor found = document.find(word, 0, QTextDocument::FindWholeWords);
    while (!found.isNull()) {
        ++count;
        found.mergeCharFormat(mark);
        if (last)
            *last = found;
        // The next search starts after this match, so every round moves on.
        found = document.find(word, found.selectionEnd(), QTextDocument::FindWholeWords);
    }
    return count;
}

} // namespace tarvix
