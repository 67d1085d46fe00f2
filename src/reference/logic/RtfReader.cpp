#include "RtfReader.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace tarvix {

namespace {

// Groups whose content is no text of the note.
bool isSkippedDestination(const QString& word)
{
    static const QStringList names = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),       QStringLiteral("object"),
        QStringLiteral("header"),     QStringLiteral("headerl"),
        QStringLiteral("headerr"),    QStringLiteral("headerf"),
        QStringLiteral("footer"),     QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),
        QStringLiteral("footnote"),   QStringLiteral("annotation"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),    QStringLiteral("generator"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"),
        QStringLiteral("datastore"),  QStringLiteral("latentstyles"),
        QStringLiteral("xmlnstbl"),   QStringLiteral("fldinst"),
        QStringLiteral("pgdsctbl"),   QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),     QStringLiteral("pn"),
        QStringLiteral("xe"),         QStringLiteral("tc"),
        QStringLiteral("shpinst"),    QStringLiteral("nonshppict"),
        QStringLiteral("bkmkstart"),  QStringLiteral("bkmkend"),
        QStringLiteral("falt"),       QStringLiteral("panose"),
    };
    return names.contains(word);
}

QChar namedCharacter(const QString& word)
{
    static const QHash<QString, char16_t> names = {
        {QStringLiteral("emdash"), 0x2014},    {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("bullet"), 0x2022},    {QStringLiteral("lquote"), 0x2018},
        {QStringLiteral("rquote"), 0x2019},    {QStringLiteral("ldblquote"), 0x201C},
        {QStringLiteral("rdblquote"), 0x201D}, {QStringLiteral("emspace"), 0x2003},
        {QStringLiteral("enspace"), 0x2002},   {QStringLiteral("qmspace"), 0x2005},
    };
    const auto found = names.constFind(word);
    return found == names.constEnd() ? QChar() : QChar(*found);
}

// The Windows code page of a font's character set; 0 when the set names none (the
// document's code page then applies).
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 2:
        return 1252; // symbol fonts: the bytes are the glyphs' own numbers
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250; // Central European: the Romanian letters
    case 255:
        return 437;
    default:
        return 0;
    }
}

QByteArray encodingName(int codePage)
{
    switch (codePage) {
    case 437:
        return QByteArrayLiteral("IBM437");
    case 850:
        return QByteArrayLiteral("IBM850");
    case 932:
        return QByteArrayLiteral("Shift_JIS");
    case 936:
        return QByteArrayLiteral("GBK");
    case 949:
        return QByteArrayLiteral("windows-949");
    case 950:
        return QByteArrayLiteral("Big5");
    case 10000:
        return QByteArrayLiteral("macintosh");
    case 65001:
        return QByteArrayLiteral("UTF-8");
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

bool isUnderlineWord(const QString& word)
{
    return word == QLatin1String("ul")
        || (word.startsWith(QLatin1String("ul")) && word != QLatin1String("ulnone") && word != QLatin1String("ulc"));
}

} // namespace

RtfReader::RtfReader(const QString& rtf, QTextCursor& cursor) : m_rtf(rtf), m_cursor(cursor)
{
}

void RtfReader::read()
{
    while (m_pos < m_rtf.size()) {
        const QChar c = m_rtf.at(m_pos++);
        if (c == u'{') {
            openGroup();
        } else if (c == u'}') {
            closeGroup();
        } else if (c == u'\\') {
            control();
        } else if (c == u'\r' || c == u'\n') {
            continue;
        } else {
            character(c);
        }
    }
    flush();
    QTextBlockFormat block;
    block.setAlignment(m_state.alignment);
    m_cursor.mergeBlockFormat(block);
}

void RtfReader::openGroup()
{
    m_stack.push(m_state);
}

void RtfReader::closeGroup()
{
    flush();
    m_fallback = 0;
    if (!m_stack.isEmpty())
        m_state = m_stack.pop();
}

void RtfReader::control()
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
        character(QChar(0x2011));
        break;
    case '*':
        flush();
        m_state.destination = Destination::Skip;
        break;
    case '\r':
    case '\n':
        paragraph();
        break;
    default:
        break; // the optional hyphen, index and formula marks
    }
}

void RtfReader::controlWord()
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
    if (word == QLatin1String("bin")) {
        m_pos += hasNumber ? qMax(0, number) : 0; // binary data belongs to a picture or an object
        return;
    }
    apply(word, hasNumber, number);
}

void RtfReader::apply(const QString& word, bool hasNumber, int number)
{
    if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl")) {
        flush();
        m_state.destination = word == QLatin1String("fonttbl") ? Destination::FontTable : Destination::ColourTable;
        return;
    }
    if (isSkippedDestination(word)) {
        flush();
        m_state.destination = Destination::Skip;
        return;
    }
    if (m_state.destination == Destination::FontTable || m_state.destination == Destination::ColourTable) {
        tableWord(word, hasNumber, number);
        return;
    }
    if (word == QLatin1String("ansicpg") && hasNumber) {
        decodeBytes();
        m_documentCodePage = number;
    } else if (word == QLatin1String("ansi")) {
        m_documentCodePage = 1252;
    } else if (word == QLatin1String("mac")) {
        m_documentCodePage = 10000;
    } else if (word == QLatin1String("pc")) {
        m_documentCodePage = 437;
    } else if (word == QLatin1String("pca")) {
        m_documentCodePage = 850;
    } else if (word == QLatin1String("deff") && hasNumber) {
        m_defaultFont = number;
    } else if (word == QLatin1String("par") || word == QLatin1String("sect") || word == QLatin1String("page")
               || word == QLatin1String("row")) {
        paragraph();
    } else if (word == QLatin1String("line")) {
        character(QChar::LineSeparator);
    } else if (word == QLatin1String("tab") || word == QLatin1String("cell")) {
        character(u'\t');
    } else if (word == QLatin1String("pard")) {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == QLatin1String("ql")) {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == QLatin1String("qc")) {
        m_state.alignment = Qt::AlignHCenter;
    } else if (word == QLatin1String("qr")) {
        m_state.alignment = Qt::AlignRight;
    } else if (word == QLatin1String("qj")) {
        m_state.alignment = Qt::AlignJustify;
    } else if (word == QLatin1String("uc") && hasNumber) {
        m_state.unicodeSkip = qMax(0, number);
    } else if (word == QLatin1String("u") && hasNumber) {
        character(QChar(char16_t(number < 0 ? number + 65536 : number)));
        m_fallback = m_state.unicodeSkip;
    } else if (applyCharacterFormat(word, hasNumber, number)) {
        return;
    } else if (const QChar named = namedCharacter(word); !named.isNull()) {
        character(named);
    }
}

bool RtfReader::applyCharacterFormat(const QString& word, bool hasNumber, int number)
{
    const bool on = !hasNumber || number != 0;
    if (word == QLatin1String("b")) {
        setFlag(m_state.bold, on);
    } else if (word == QLatin1String("i")) {
        setFlag(m_state.italic, on);
    } else if (word == QLatin1String("ulnone")) {
        setFlag(m_state.underline, false);
    } else if (isUnderlineWord(word)) {
        setFlag(m_state.underline, on);
    } else if (word == QLatin1String("strike")) {
        setFlag(m_state.strikeOut, on);
    } else if (word == QLatin1String("fs")) {
        setNumber(m_state.halfPoints, hasNumber ? qMax(0, number) : 24);
    } else if (word == QLatin1String("f") && hasNumber) {
        setNumber(m_state.font, number);
    } else if (word == QLatin1String("cf")) {
        setNumber(m_state.foreColour, hasNumber ? number : 0);
    } else if (word == QLatin1String("cb") || word == QLatin1String("highlight")) {
        setNumber(m_state.backColour, hasNumber ? number : 0);
    } else if (word == QLatin1String("plain")) {
        flush();
        m_state.bold = m_state.italic = m_state.underline = m_state.strikeOut = false;
        m_state.halfPoints = 0;
        m_state.font = -1;
        m_state.foreColour = m_state.backColour = 0;
    } else {
        return false;
    }
    return true;
}

// Control words inside the font and colour tables.
void RtfReader::tableWord(const QString& word, bool hasNumber, int number)
{
    if (!hasNumber)
        return;
    if (m_state.destination == Destination::FontTable) {
        if (word == QLatin1String("f"))
            m_tableFont = number;
        else if (word == QLatin1String("fcharset") && m_tableFont >= 0)
            m_fonts[m_tableFont].codePage = codePageOfCharset(number);
        else if (word == QLatin1String("cpg") && m_tableFont >= 0)
            m_fonts[m_tableFont].codePage = number;
        return;
    }
    const int component = qBound(0, number, 255);
    if (word == QLatin1String("red"))
        m_red = component;
    else if (word == QLatin1String("green"))
        m_green = component;
    else if (word == QLatin1String("blue"))
        m_blue = component;
}

// Plain characters inside the font table (names ending with ";") and the colour table
// (entries ending with ";"; an entry without components is the automatic colour).
void RtfReader::tableText(QChar c)
{
    if (m_state.destination == Destination::FontTable) {
        if (m_tableFont < 0)
            return;
        Font& font = m_fonts[m_tableFont];
        if (c == u';')
            font.name = font.name.trimmed();
        else
            font.name += c;
        return;
    }
    if (c != u';')
        return;
    const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
    m_colours << (automatic ? QColor() : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    m_red = m_green = m_blue = -1;
}

void RtfReader::character(QChar c)
{
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    switch (m_state.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
    case Destination::ColourTable:
        tableText(c);
        return;
    case Destination::Text:
        decodeBytes();
        m_run += c;
        return;
    }
}

void RtfReader::byte(char b)
{
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    if (m_state.destination == Destination::Text)
        m_bytes += b;
}

int RtfReader::codePage() const
{
    const auto font = m_fonts.constFind(m_state.font >= 0 ? m_state.font : m_defaultFont);
    return font != m_fonts.constEnd() && font->codePage > 0 ? font->codePage : m_documentCodePage;
}

void RtfReader::decodeBytes()
{
    if (m_bytes.isEmpty())
        return;
    QStringDecoder decoder(encodingName(codePage()).constData());
    m_run += decoder.isValid() ? decoder.decode(m_bytes) : QString::fromLatin1(m_bytes);
    m_bytes.clear();
}

QTextCharFormat RtfReader::format() const
{
    QTextCharFormat result;
    result.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(m_state.italic);
    result.setFontUnderline(m_state.underline);
    result.setFontStrikeOut(m_state.strikeOut);
    if (m_state.halfPoints > 0)
        result.setFontPointSize(m_state.halfPoints / 2.0);
    const auto font = m_fonts.constFind(m_state.font >= 0 ? m_state.font : m_defaultFont);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        result.setFontFamilies(QStringList{font->name});
    if (m_state.foreColour > 0 && m_state.foreColour < m_colours.size() && m_colours.at(m_state.foreColour).isValid())
        result.setForeground(m_colours.at(m_state.foreColour));
    if (m_state.backColour > 0 && m_state.backColour < m_colours.size() && m_colours.at(m_state.backColour).isValid())
        result.setBackground(m_colours.at(m_state.backColour));
    return result;
}

// Writes the pending text in the format in force.
void RtfReader::flush()
{
    decodeBytes();
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, format());
    m_run.clear();
}

void RtfReader::setFlag(bool& flag, bool on)
{
    if (flag == on)
        return;
    flush();
    flag = on;
}

void RtfReader::setNumber(int& value, int number)
{
    if (value == number)
        return;
    flush();
    value = number;
}

void RtfReader::paragraph()
{
    if (m_state.destination != Destination::Text)
        return;
    flush();
    QTextBlockFormat block;
    block.setAlignment(m_state.alignment);
    m_cursor.mergeBlockFormat(block);
    m_cursor.insertBlock(QTextBlockFormat(), format());
}

} // namespace tarvix
