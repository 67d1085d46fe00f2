#include "TariffNoteText.h"

#include <QStack>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tarvix {

namespace {

// Groups whose content is no text of the note.
bool isSkippedDestination(const QString& word)
{
    static const QStringList names = {
        QStringLiteral("fonttbl"),    QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),       QStringLiteral("pict"),      QStringLiteral("object"),
        QStringLiteral("header"),     QStringLiteral("headerl"),   QStringLiteral("headerr"),
        QStringLiteral("headerf"),    QStringLiteral("footer"),    QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),   QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"), QStringLiteral("datastore"),
        QStringLiteral("latentstyles"), QStringLiteral("xmlnstbl"), QStringLiteral("fldinst"),
        QStringLiteral("pgdsctbl"),   QStringLiteral("filetbl"),   QStringLiteral("revtbl"),
    };
    return names.contains(word);
}

QChar namedCharacter(const QString& word)
{
    if (word == QLatin1String("emdash"))
        return QChar(0x2014);
    if (word == QLatin1String("endash"))
        return QChar(0x2013);
    if (word == QLatin1String("bullet"))
        return QChar(0x2022);
    if (word == QLatin1String("lquote"))
        return QChar(0x2018);
    if (word == QLatin1String("rquote"))
        return QChar(0x2019);
    if (word == QLatin1String("ldblquote"))
        return QChar(0x201C);
    if (word == QLatin1String("rdblquote"))
        return QChar(0x201D);
    return QChar();
}

// Reads RTF text into a document through a cursor.
class RtfReader {
public:
    RtfReader(const QString& rtf, QTextCursor& cursor) : m_rtf(rtf), m_cursor(cursor) {}

    void read()
    {
        while (m_pos < m_rtf.size()) {
            const QChar c = m_rtf.at(m_pos++);
            if (c == u'{') {
                flush();
                m_stack.push(m_state);
            } else if (c == u'}') {
                flush();
                if (!m_stack.isEmpty())
                    m_state = m_stack.pop();
            } else if (c == u'\\') {
                control();
            } else if (c == u'\r' || c == u'\n') {
                continue;
            } else {
                character(c);
            }
        }
        flush();
    }

private:
    struct State {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool skip = false;
        int unicodeSkip = 1;
    };

    void character(QChar c)
    {
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (m_state.skip)
            return;
        decodeBytes();
        m_run += c;
    }

    void byte(char b)
    {
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (!m_state.skip)
            m_bytes += b;
    }

    void decodeBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QStringDecoder decoder(m_codePage.toLatin1().constData());
        m_run += decoder.isValid() ? decoder.decode(m_bytes) : QString::fromLatin1(m_bytes);
        m_bytes.clear();
    }

    // Writes the pending text in the format in force.
    void flush()
    {
        decodeBytes();
        if (m_run.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        m_cursor.insertText(m_run, format);
        m_run.clear();
    }

    void control()
    {
        if (m_pos >= m_rtf.size())
            return;
        const QChar c = m_rtf.at(m_pos);
        if (c.isLetter() && c.unicode() < 128) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case '\'': {
            bool ok = false;
            const int value = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                byte(char(value));
            break;
        }
        case '\\':
        case '{':
        case '}':
            character(c);
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(u'-');
            break;
        case '*':
            flush();
            m_state.skip = true;
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break; // optional hyphen and other symbols
        }
    }

    void controlWord()
    {
        const int start = m_pos;
        while (m_pos < m_rtf.size() && m_rtf.at(m_pos).isLetter() && m_rtf.at(m_pos).unicode() < 128)
            ++m_pos;
        const QString word = m_rtf.mid(start, m_pos - start);
        const int numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == u'-')
            ++m_pos;
        while (m_pos < m_rtf.size() && m_rtf.at(m_pos).isDigit())
            ++m_pos;
        bool hasNumber = false;
        const int number = m_rtf.mid(numberStart, m_pos - numberStart).toInt(&hasNumber);
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == u' ')
            ++m_pos;
        apply(word, hasNumber, number);
    }

    void apply(const QString& word, bool hasNumber, int number)
    {
        if (isSkippedDestination(word)) {
            flush();
            m_state.skip = true;
        } else if (word == QLatin1String("ansicpg") && hasNumber) {
            decodeBytes();
            m_codePage = QStringLiteral("windows-%1").arg(number);
        } else if (word == QLatin1String("par")) {
            paragraph();
        } else if (word == QLatin1String("line")) {
            character(QChar::LineSeparator);
        } else if (word == QLatin1String("tab")) {
            character(u'\t');
        } else if (word == QLatin1String("b")) {
            setFormat(m_state.bold, !hasNumber || number != 0);
        } else if (word == QLatin1String("i")) {
            setFormat(m_state.italic, !hasNumber || number != 0);
        } else if (word == QLatin1String("ul")) {
            setFormat(m_state.underline, !hasNumber || number != 0);
        } else if (word == QLatin1String("ulnone")) {
            setFormat(m_state.underline, false);
        } else if (word == QLatin1String("plain")) {
            flush();
            m_state.bold = m_state.italic = m_state.underline = false;
        } else if (word == QLatin1String("uc") && hasNumber) {
            m_state.unicodeSkip = qMax(0, number);
        } else if (word == QLatin1String("u") && hasNumber) {
            character(QChar(ushort(number < 0 ? number + 65536 : number)));
            m_fallback = m_state.unicodeSkip;
        } else if (const QChar named = namedCharacter(word); !named.isNull()) {
            character(named);
        }
    }

    void setFormat(bool& flag, bool on)
    {
        if (flag == on)
            return;
        flush();
        flag = on;
    }

    void paragraph()
    {
        if (m_state.skip)
            return;
        flush();
        m_cursor.insertBlock();
    }

    const QString& m_rtf;
    QTextCursor& m_cursor;
    int m_pos = 0;
    State m_state;
    QStack<State> m_stack;
    QString m_run;
    QByteArray m_bytes;
    QString m_codePage = QStringLiteral("windows-1252");
    int m_fallback = 0;
};

} // namespace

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
        last.deletePreviousChar();
    }
}

QString TariffNoteText::plainText(const QString& note)
{
    QTextDocument document;
    fill(document, note);
    return document.toPlainText();
}

} // namespace tarvix
