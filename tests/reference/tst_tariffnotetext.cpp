/*
 * Feeds RTF and plain-text notes to TariffNoteText::fill and inspects the QTextDocument it leaves
 * behind, first the whole text and then the formatting of one probe string. Each table row
 * supplies the note, the expected text, the probe and the expected format words, and runs against
 * a fresh document. A second test fills one document twice to catch content or formats carried
 * over. Formats are compared as short strings, so a missing property and an unwanted extra one
 * both fail.
 */
#include "reference/logic/TariffNoteText.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace tarvix;

namespace {

// The formats of the first occurrence of `probe`, as short words: "b i u s" for bold,
// italic, underlined and struck-out runs, "14pt" for a size, "font=Arial" for a face, "#rrggbb" for a text colour,
// "bg#rrggbb" for a background and "center"/"right"/"justify" for the paragraph.
QString formatOf(QTextDocument& document, const QString& probe)
{
    // The match comes back selected with the cursor at its end. Only the first occurrence counts,
    // so a probe must not appear earlier in the note with another format.
    const QTextCursor found = document.find(probe, 0, QTextDocument::FindCaseSensitively);
    // A missing probe gives a word that no row expects; an empty string would pass as "no
    // formatting".
    if (found.isNull())
        return QStringLiteral("(not found)");
    // The format of the probe's last character: a cursor reports the character before it.
    const QTextCharFormat f = found.charFormat();
    QStringList words;
    // An explicitly stored normal weight gives no word either, so the \b0 row accepts a reader
    // that clears the weight as well as one that sets it back to normal.
    if (f.fontWeight() > QFont::Normal)
        words << QStringLiteral("b");
    if (f.fontItalic())
        words << QStringLiteral("i");
    if (f.fontUnderline())
        words << QStringLiteral("u");
    if (f.fontStrikeOut())
        words << QStringLiteral("s");
    // Size, face and colours are reported when the format itself stores them. A row that expects
    // "" therefore also proves that none was set, for example that \cf0 leaves no brush at all
    // instead of a black one.
    if (f.hasProperty(QTextFormat::FontPointSize))
        words << QStringLiteral("%1pt").arg(f.fontPointSize());
    if (f.hasProperty(QTextFormat::FontFamilies))
        words << QStringLiteral("font=") + f.fontFamilies().toStringList().join(u',');
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        words << f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        words << QStringLiteral("bg") + f.background().color().name();
    // Alignment belongs to the paragraph, so it is read from the block that holds the probe. Left
    // or unset alignment adds no word.
    const Qt::Alignment alignment = found.block().blockFormat().alignment();
    if (alignment & Qt::AlignHCenter)
        words << QStringLiteral("center");
    else if (alignment & Qt::AlignRight)
        words << QStringLiteral("right");
    else if (alignment & Qt::AlignJustify)
        words << QStringLiteral("justify");
    // The words follow the order of the checks above, and expected strings must keep it: "b
    // font=Courier New", not the reverse.
    return words.join(u' ');
}

} // namespace

// Notes are RTF or plain text; what the notes box and the printout show of them.
class TestTariffNoteText : public QObject {
    Q_OBJECT

private slots:
    void readsRtfSnippets_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("format");

        // Without the {\rtf opening, braces and \par are ordinary characters and must survive
        // unchanged.
        QTest::newRow("plain text stays as typed") << "Text {simplu} \\par"
                                                   << "Text {simplu} \\par"
                                                   << "simplu"
                                                   << "";
        // The last \par ends "Doi" and must not open an empty paragraph, which would give
        // "Unu\nDoi\n".
        QTest::newRow("paragraphs, the closing one dropped") << "{\\rtf1\\ansi Unu\\par Doi\\par}"
                                                             << "Unu\nDoi"
                                                             << "Doi"
                                                             << "";
        // toPlainText writes a line separator and a paragraph break both as \n, so this row
        // accepts either for \line.
        QTest::newRow("line break and tab") << "{\\rtf1 A\\line B\\tab C}"
                                            << "A\nB\tC"
                                            << "C"
                                            << "";
        QTest::newRow("bold group") << "{\\rtf1 x {\\b Gras} y}"
                                    << "x Gras y"
                                    << "Gras"
                                    << "b";
        QTest::newRow("group ends the bold") << "{\\rtf1 x {\\b Gras} y}"
                                             << "x Gras y"
                                             << "y"
                                             << "";
        QTest::newRow("italic and underline") << "{\\rtf1 {\\i\\ul Ambele}}"
                                              << "Ambele"
                                              << "Ambele"
                                              << "i u";
        // The first space after \b0 ends the control word and is swallowed; the second one is
        // text. With a single space the result would be "GrasNormal".
        QTest::newRow("b0 switches bold off") << "{\\rtf1\\b Gras\\b0  Normal}"
                                              << "Gras Normal"
                                              << "Normal"
                                              << "";
        QTest::newRow("ulnone ends the underline") << "{\\rtf1\\ul A\\ulnone  B}"
                                                   << "A B"
                                                   << "B"
                                                   << "";
        QTest::newRow("struck out") << "{\\rtf1\\strike Taiat}"
                                    << "Taiat"
                                    << "Taiat"
                                    << "s";
        // \fs counts half points: 28 / 2 = 14.
        QTest::newRow("font size in half points") << "{\\rtf1\\fs28 Mare}"
                                                  << "Mare"
                                                  << "Mare"
                                                  << "14pt";
        // The leading semicolon makes entry 0 an empty one, so red is entry 1 and \cf2 picks 0,
        // 128, 0, which is #008000.
        QTest::newRow("colour of the table")
            << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\cf2 Verde\\cf0  Auto}"
            << "Verde Auto"
            << "Verde"
            << "#008000";
        QTest::newRow("colour 0 is automatic") << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Rosu\\cf0  Auto}"
                                               << "Rosu Auto"
                                               << "Auto"
                                               << "";
        QTest::newRow("highlight") << "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\highlight1 Galben}"
                                   << "Galben"
                                   << "Galben"
                                   << "bg#ffff00";
        // Without the reset the probe would read "b i 16pt #ff0000".
        QTest::newRow("plain resets the character format")
            << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\b\\i\\fs32\\cf1 Tot\\plain  Nimic}"
            << "Tot Nimic"
            << "Nimic"
            << "";
        // \pard comes after \par, so it acts on the second paragraph and "Titlu" stays centred.
        // The "pard goes back to the left" row probes the other half of the same note.
        QTest::newRow("centred paragraph") << "{\\rtf1\\qc Titlu\\par\\pard Text}"
                                           << "Titlu\nText"
                                           << "Titlu"
                                           << "center";
        // The group closes after the final \par and takes \qc with it. "B" must keep the alignment
        // in force at its own \par, even though that \par opens no further paragraph.
        QTest::newRow("closing paragraph keeps its alignment") << "{\\rtf1 A\\par{\\qc B\\par}}"
                                                               << "A\nB"
                                                               << "B"
                                                               << "center";
        QTest::newRow("pard goes back to the left") << "{\\rtf1\\qc Titlu\\par\\pard Text}"
                                                    << "Titlu\nText"
                                                    << "Text"
                                                    << "";
        QTest::newRow("document code page 1250")
            << "{\\rtf1\\ansi\\ansicpg1250 \\'e2\\'ee\\'e3\\'ba\\'fe \\'c2\\'ce\\'c3\\'aa\\'de}"
            << "âîăşţ ÂÎĂŞŢ"
            << "âîăşţ"
            << "";
        // The document names no code page, so the font's charset 238 has to select the Central
        // European one: byte ba is then ş, where the Western page gives º.
        QTest::newRow("Central European font in a Western document")
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\f0 Ma\\'baina}"
            << "Maşina"
            << "Maşina"
            << "font=Arial";
        // The same byte is read twice under different fonts. Charset 0 must win over the
        // document's 1250 for the first, or both would come out as ş.
        QTest::newRow("each font its own code page") << "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 "
                                                        "Arial;}{\\f1\\fcharset238 Arial CE;}}\\f0 \\'ba\\f1 \\'ba}"
                                                     << "ºş"
                                                     << "ş"
                                                     << "font=Arial CE";
        QTest::newRow("font without charset takes the document's")
            << "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 \\'fe}"
            << "ţ"
            << "ţ"
            << "font=Arial";
        QTest::newRow("unicode with one fallback character") << "{\\rtf1\\uc1 \\u537?i \\u539?ara}"
                                                             << "și țara"
                                                             << "țara"
                                                             << "";
        QTest::newRow("unicode without fallback") << "{\\rtf1\\uc0\\u259\\u238 }"
                                                  << "ăî"
                                                  << "ăî"
                                                  << "";
        QTest::newRow("negative unicode number") << "{\\rtf1 \\u-1279?x}" << QString(QChar(0xFB01)) + "x"
                                                 << "x"
                                                 << "";
        // Each \'xx escape counts as one fallback character despite its four typed ones, so both
        // are skipped and "a" remains.
        QTest::newRow("fallback of two escaped bytes") << "{\\rtf1\\uc2 \\u537\\'ba\\'3fa}"
                                                       << "șa"
                                                       << "șa"
                                                       << "";
        // The font table prints nothing but is still read: with neither \deff nor \f in the note,
        // font 0 applies and gives Arial.
        QTest::newRow("destinations left out") << "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator "
                                                  "Riched20;}{\\info{\\author X}}{\\stylesheet{Normal;}}Text}"
                                               << "Text"
                                               << "Text"
                                               << "font=Arial";
        QTest::newRow("escaped braces and backslash") << "{\\rtf1 a\\{b\\}c\\\\d}"
                                                      << "a{b}c\\d"
                                                      << "c"
                                                      << "";
        QTest::newRow("named characters")
            << "{\\rtf1 \\ldblquote x\\rdblquote \\endash  y}" << QString::fromUtf8("\u201Cx\u201D\u2013 y") << "y"
            << "";
        // \f1 overrides the default font that \deff0 names.
        QTest::newRow("font face from the table")
            << "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1\\b Cod}"
            << "Cod"
            << "Cod"
            << "b font=Courier New";
    }
    void readsRtfSnippets()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QFETCH(QString, probe);
        QFETCH(QString, format);
        QTextDocument document;
        TariffNoteText::fill(document, rtf);
        // A failed comparison leaves the function, so the format is looked at only once the text
        // is right.
        QCOMPARE(document.toPlainText(), text);
        QCOMPARE(formatOf(document, probe), format);
    }

    // A document filled again holds the new note only, without the old one's formats.
    void fillingReplacesTheDocument()
    {
        QTextDocument document;
        // Two bold paragraphs come first, so a leftover block and a leftover character format
        // would both show after the second fill.
        TariffNoteText::fill(document, QStringLiteral("{\\rtf1\\b Vechi\\par Vechi}"));
        TariffNoteText::fill(document, QStringLiteral("Nou"));
        QCOMPARE(document.toPlainText(), QStringLiteral("Nou"));
        QCOMPARE(formatOf(document, QStringLiteral("Nou")), QString());
    }
};

// Text documents work with fonts, which need a GUI application object; QTEST_MAIN creates one when
// the GUI module is linked. The moc output is included below because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(TestTariffNoteText)
#include "tst_tariffnotetext.moc"
