#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QStack>
#include <QString>
#include <QTextCharFormat>

class QTextCursor;

namespace tarvix {

// Reads RTF text into a document through a cursor: the text with its paragraphs, line breaks
// and tabs; paragraph alignment; bold, italic, underline and struck-out runs, font sizes and
// faces, and text and background colours from the colour table. Characters are decoded by the
// code page of their font (its \fcharset or \cpg), else the document's (\ansicpg, 1252 when
// it names none): \'hh escapes so, \u escapes as Unicode with their fallback characters
// skipped. Pictures, objects, headers, footers, styles and other destinations are left out.
class RtfReader {
public:
    RtfReader(const QString& rtf, QTextCursor& cursor);
    void read();

private:
    enum class Destination { Text, FontTable, ColourTable, Skip };
    struct State {
        Destination destination = Destination::Text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int halfPoints = 0; // 0: the document's own size
        int font = -1;      // -1: the default font
        int foreColour = 0; // an index of the colour table; 0 the automatic colour
        int backColour = 0;
        int unicodeSkip = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Font {
        QString name;
        int codePage = 0; // 0: the document's
    };

    void openGroup();
    void closeGroup();
    void control();
    void controlWord();
    void apply(const QString& word, bool hasNumber, int number);
    bool applyCharacterFormat(const QString& word, bool hasNumber, int number);
    void tableWord(const QString& word, bool hasNumber, int number);
    void character(QChar c);
    void byte(char b);
    void tableText(QChar c);
    void decodeBytes();
    void flush();
    void paragraph();
    void setFlag(bool& flag, bool on);
    void setNumber(int& value, int number);
    QTextCharFormat format() const;
    int codePage() const;

    const QString& m_rtf;
    QTextCursor& m_cursor;
    int m_pos = 0;
    State m_state;
    QStack<State> m_stack;
    QString m_run;
    QByteArray m_bytes;
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_tableFont = -1;
    QList<QColor> m_colours;
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_fallback = 0;
};

} // namespace tarvix
