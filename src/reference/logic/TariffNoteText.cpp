#include "TariffNoteText.h"

#include "RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tarvix {

bool TariffNoteText::isRtf(const QString& text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

void TariffNoteText::fill(QTextDocument& document, const QString& note)
{
    document.clear();
    if (!isRtf(note)) {
        document.setPlainText(note);
        return;
    }
    QTextCursor cursor(&document);
    RtfReader(note.trimmed(), cursor).read();
    // A closing \par leaves an empty last paragraph.
    QTextCursor last(&document);
    last.movePosition(QTextCursor::End);
    if (document.blockCount() > 1 && last.block().text().isEmpty()) {
        const QTextBlockFormat kept = last.block().previous().blockFormat();
        last.deletePreviousChar();
        last.setBlockFormat(kept);
    }
}

QString TariffNoteText::plainText(const QString& note)
{
    QTextDocument document;
    fill(document, note);
    return document.toPlainText();
}

} // namespace tarvix
