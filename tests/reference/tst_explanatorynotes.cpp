/*
 * Tests explanatory notes from finding one in the database to searching, printing and exporting
 * it. Lookup and export run on a common database created inside each test, while search and
 * printing need only a QTextDocument. Printing is checked from two sides: a fake paint device
 * records which text lands on which page, and real PDF output is checked by counting its page
 * objects. The helpers in the unnamed namespace serve these checks, with fillLines making notes of
 * a known length and printedPages turning a note into one string per page.
 */
#include "support/TestServer.h"

#include "reference/logic/ExplanatoryNotes.h"
#include "reference/logic/ExplanatoryNotesFile.h"
#include "reference/logic/NotePrint.h"
#include "reference/logic/TariffNoteText.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::TestServer;

namespace {

// Nine inches at 96 dots, 9 * 96 = 864. The device reports this height and the recorder cuts off
// text at it, so both must use the same value.
constexpr int kPageHeight = 864;

// A paint device that keeps the text drawn on its page, page by page; text drawn beyond the
// page's bottom edge does not reach paper.
class TextRecorder : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any, so text and transforms reach this
    // engine directly.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        // Positions arrive in logical coordinates, so the latest transform has to be kept to tell
        // where on the page a text falls.
        if (changed.state() & QPaintEngine::DirtyTransform)
            transform = changed.transform();
    }
    // Pure virtual in QPaintEngine, so it must exist; pictures play no part in the recorded text.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        // The position is the text's baseline. Once mapped, a baseline at 900 lies below 864 and
        // is dropped, so a line pushed off the page goes missing from the recorded text and the
        // comparisons notice it.
        const qreal y = transform.map(position).y();
        if (y >= 0 && y <= kPageHeight)
            pages.last() += item.text();
    }
    Type type() const override { return QPaintEngine::User; }
    // Starts with one empty page, because drawTextItem appends to the last entry and the first
    // page is drawn before any new one is asked for.
    QStringList pages{QString()};
    QTransform transform;
};

// The device a QPainter needs in order to reach the recorder. It owns the recorder, so the pages
// must be read while the device still exists.
class RecordingPage : public QPaintDevice {
public:
    // A body of 6 by 9 inches at 96 dots per inch.
    QPaintEngine* paintEngine() const override { return &recorder; }
    // The sizes must agree with each other: 576 / 96 is 6 inches, or 152.4 mm, and 864 / 96 is 9
    // inches, or 228.6 mm, both rounded to whole millimetres.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 576;
        case PdmHeight:
            return kPageHeight;
        case PdmWidthMM:
            return 152;
        case PdmHeightMM:
            return 229;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        // Qt divides this value by the same scale to get a fractional pixel ratio, so it stands
        // for a ratio of 1; the 0 of the default case would give a ratio of 0.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    // Mutable because paintEngine() is const yet must hand out a pointer through which the painter
    // changes the recorder.
    mutable TextRecorder recorder;
};

// The pages a note fills on the recording page, with the text drawn on each.
QStringList printedPages(const QTextDocument& note)
{
    RecordingPage page;
    QPainter painter(&page);
    // The callback stands in for a printer's new page: it opens an empty entry for the text that
    // follows and returns true so that printing goes on.
    const int count = NotePrint::paintPages(note, painter, QSizeF(page.width(), page.height()), [&page] {
        page.recorder.pages << QString();
        return true;
    });
    painter.end();
    // The returned count must match the pages really begun. Otherwise a single marker string comes
    // back, which fails the callers' checks on page number and text.
    return count == page.recorder.pages.size() ? page.recorder.pages
                                               : QStringList{QStringLiteral("(pages miscounted)")};
}

// Wrapping and line ends change the white space between printed pieces, so texts are compared with
// spaces and line breaks removed.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Lines "Linia 1", "Linia 2", ... in a document of 12-point text.
void fillLines(QTextDocument& note, int lines)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Linia %1").arg(i);
    // setPlainText replaces the old content, so one document can be filled again with another
    // number of lines.
    note.setDefaultFont(QFont(QStringLiteral("Sans"), 12));
    note.setPlainText(text.join(u'\n'));
}

int pdfPages(const QByteArray& pdf)
{
    // The line break after the name matters: it leaves out the "/Type /Pages" entry of the page
    // tree, which would otherwise add to the count.
    return int(pdf.count("/Type /Page\n"));
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as empty, so the callers' checks on the content fail
    // instead of passing unnoticed.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The notes of chapters and headings read for a typed code, the search in a note, the
// printout of a note and the whole notes written as one file.
class TestExplanatoryNotes : public QObject {
    Q_OBJECT

private slots:
    // The sample notes: chapters 61 and 84, headings 0805 and 8471.
    void noteOfTheTypedCode_data()
    {
        // The rows pair each engine with each typed code, so the columns are declared here rather
        // than through addEngineRows.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("shown"); // the note's start; "-" for nothing shown
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/8471 chapter", name.data())
                << e << "8471" << 2 << "NOTE EXPLICATIVE DE EXEMPLU - Capitolul 84";
            QTest::addRow("%s/8471 heading", name.data())
                << e << "8471" << 4 << "NOTE EXPLICATIVE DE EXEMPLU - Pozitia 8471";
            // One character is too short for a chapter and for a heading, so nothing is shown,
            // which differs from the message for a code without a note.
            QTest::addRow("%s/8 chapter", name.data()) << e << "8" << 2 << "-";
            QTest::addRow("%s/8 heading", name.data()) << e << "8" << 4 << "-";
            // Three characters are enough for chapter 84 but not for a four-digit heading, hence a
            // note here and nothing in the next row.
            QTest::addRow("%s/847 chapter", name.data())
                << e << "847" << 2 << "NOTE EXPLICATIVE DE EXEMPLU - Capitolul 84";
            QTest::addRow("%s/847 heading", name.data()) << e << "847" << 4 << "-";
            QTest::addRow("%s/no such chapter", name.data()) << e << "99" << 2 << "NU EXISTA NOTE EXPLICATIVE";
            QTest::addRow("%s/a chapter without text", name.data()) << e << "85" << 2 << "NU EXISTA NOTE EXPLICATIVE";
            // Two characters long, so it counts as a complete chapter code; the quote must end in
            // the "no notes" message and not in a broken query.
            QTest::addRow("%s/a quote is a character", name.data()) << e << "8'" << 2 << "NU EXISTA NOTE EXPLICATIVE";
            QTest::addRow("%s/blanks are not trimmed", name.data()) << e << " 84" << 2 << "NU EXISTA NOTE EXPLICATIVE";
        }
    }
    void noteOfTheTypedCode()
    {
        TARVIX_ENGINE();
        QFETCH(QString, typed);
        QFETCH(int, digits);
        QFETCH(QString, shown);
        TestServer server(engine);
        TARVIX_DB({
            const db::Database common = server.createCommon();
            common.exec(QStringLiteral("INSERT INTO HS_Note_2 (HS_Code, Note_Description) VALUES ('85', NULL)"));
            const std::optional<QString> note = ExplanatoryNotes::noteFor(common, typed, digits);
            if (shown == QLatin1String("-")) {
                // An empty optional means nothing to show; a missing note instead comes back as a
                // text, the message checked in the other branch.
                QVERIFY(!note);
            } else {
                QVERIFY(note);
                QVERIFY2(TariffNoteText::plainText(*note).startsWith(shown), qPrintable(*note));
            }
        });
    }

    // Whole words only, without regard to case, every occurrence; colourings add up.
    void searchColoursWholeWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("count");
        QTest::newRow("whole words") << "masini" << 2;
        QTest::newRow("other case") << "MASINI" << 2;
        QTest::newRow("Romanian letters in other case") << "ŢARĂ" << 1;
        QTest::newRow("only inside longer words") << "mas" << 0;
        QTest::newRow("two words") << "masini automate" << 1;
        QTest::newRow("empty") << "" << 0;
    }
    void searchColoursWholeWords()
    {
        QFETCH(QString, word);
        QFETCH(int, count);
        QTextDocument note;
        // The letters "masini" occur four times here, but "masinile" and "masinista" only begin
        // with them, which leaves two whole words.
        note.setPlainText(QStringLiteral("Masini automate; masinile, masini si o ţară.\nmasinista"));
        QTextCursor last;
        QCOMPARE(ExplanatoryNotes::highlightMatches(note, word, Qt::blue, &last), count);
        int coloured = 0;
        // A fragment is a run of characters in one format. One that is exactly the word adds 1 and
        // any other coloured one adds 100, so two right matches give 2, while colouring part of
        // "masinile" as well could not pass as a correct count.
        for (QTextBlock block = note.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == QColor(Qt::blue)
                    && it.fragment().charFormat().fontWeight() == QFont::Bold)
                    coloured += it.fragment().text().compare(word, Qt::CaseInsensitive) == 0 ? 1 : 100;
        QCOMPARE(coloured, count);
        // The cursor starts null and must stay so when nothing matches; otherwise it holds the
        // last match as its selection.
        QCOMPARE(last.isNull(), count == 0);
        if (count > 0)
            QCOMPARE(last.selectedText().compare(word, Qt::CaseInsensitive), 0);
    }

    void colouringsAddUp()
    {
        QTextDocument note;
        note.setPlainText(QStringLiteral("taxa vamala si taxa pe valoarea adaugata"));
        QCOMPARE(ExplanatoryNotes::highlightMatches(note, QStringLiteral("taxa"), Qt::blue), 2);
        QCOMPARE(ExplanatoryNotes::highlightMatches(note, QStringLiteral("vamala"), Qt::red), 1);
        QTextCursor first(&note);
        // A cursor reports the format of the character before it, so position 1 reads the first
        // letter of "taxa". It must still be blue after the second search.
        first.setPosition(1);
        QCOMPARE(first.charFormat().foreground().color(), QColor(Qt::blue));
        QTextCursor vamala = note.find(QStringLiteral("vamala"));
        QCOMPARE(vamala.charFormat().foreground().color(), QColor(Qt::red));
    }

    // A note whose last page holds a single short line prints that page too, and every line.
    void printoutHoldsTheWholeNote()
    {
        QTextDocument note;
        int lines = 1;
        // Adds a line until the note first needs a second page, so that page holds just the last
        // line. The limit of 1000 ends the loop if this never happens, as with miscounted pages,
        // whose marker list has size 1.
        for (; lines < 1000; ++lines) {
            fillLines(note, lines);
            if (printedPages(note).size() == 2)
                break;
        }
        QVERIFY(lines < 1000);
        const QStringList pages = printedPages(note);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(withoutSpaces(pages.last()), QStringLiteral("Linia%1").arg(lines));
        QCOMPARE(withoutSpaces(pages.join(QString())), withoutSpaces(note.toPlainText()));

        // Many pages: every character is printed once, in order.
        fillLines(note, lines * 3 + 7);
        const QStringList more = printedPages(note);
        // One page holds lines - 1 lines, and lines * 3 + 7 is ten more than three such pages.
        // With 40 lines to a page, lines is 41 and the note has 130, which needs a fourth page.
        QVERIFY(more.size() >= 4);
        QCOMPARE(withoutSpaces(more.join(QString())), withoutSpaces(note.toPlainText()));
    }

    // On paper: inside one-inch margins, one page for a short note, as many as the text needs.
    void printsToPdfInsideOneInchMargins()
    {
        QTextDocument note;
        note.setPlainText(QStringLiteral("O nota scurta."));
        QBuffer shortPdf;
        shortPdf.open(QIODevice::WriteOnly);
        {
            // The inner block destroys the writer before the buffer is read, so the page count is
            // taken from a finished document.
            QPdfWriter writer(&shortPdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QCOMPARE(NotePrint::print(note, writer), 1);
            // The test sets no margins itself, so these are the ones print left on the writer.
            const QMarginsF margins = writer.pageLayout().margins(QPageLayout::Inch);
            QCOMPARE(margins, QMarginsF(1, 1, 1, 1));
        }
        QCOMPARE(pdfPages(shortPdf.data()), 1);

        fillLines(note, 300);
        QBuffer longPdf;
        longPdf.open(QIODevice::WriteOnly);
        int printed = 0;
        {
            QPdfWriter writer(&longPdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            printed = NotePrint::print(note, writer);
        }
        // Makes sure the text really overflowed one page; otherwise the comparison below would say
        // nothing about page breaks.
        QVERIFY(printed > 1);
        QCOMPARE(pdfPages(longPdf.data()), printed);
    }

    // The whole notes as HTML: every note under its title, chapters before their headings,
    // the text escaped and its formats kept; replaced whole on the next run.
    void wholeNotesAsHtml_data() { test::addEngineRows(); }
    void wholeNotesAsHtml()
    {
        TARVIX_ENGINE();
        TestServer server(engine);
        QTemporaryDir folder;
        // The temporary folder starts empty, so writing has to create System/HS too.
        const QString path = folder.filePath(QStringLiteral("System/HS/Explicativ.Html"));
        TARVIX_DB({
            const db::Database common = server.createCommon();
            common.exec(QStringLiteral("UPDATE HS_Note_4 SET Note_Description = ? WHERE HS_Code = ?"),
                        {QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 {\\b Ma\\'bainile} <script>x</script> & co\\par "
                                        "{\\qc Centrat\\par}}"),
                         QStringLiteral("8471")});
            QCOMPARE(ExplanatoryNotesFile::write(common, ExplanatoryNotesFile::Format::Html, path), 4);
            const QString html = QString::fromUtf8(readFile(path));
            QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
            QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
            const QStringList titles = QStringList()
                << QStringLiteral("Pozitia 0805") << QStringLiteral("Capitolul 61") << QStringLiteral("Capitolul 84")
                << QStringLiteral("Pozitia 8471");
            int at = 0;
            for (const QString& title : titles) {
                // The closing tag ties the match to a heading, not to the same words inside a
                // note. Each search starts at the previous hit, so a title that is missing (-1) or
                // out of order fails; 0805 comes first although chapter 08 has no note of its own.
                const int found = html.indexOf(title + QStringLiteral("</h"), at);
                QVERIFY2(found > at, qPrintable(title));
                at = found;
            }
            QVERIFY(html.contains(QStringLiteral("<span style=\"font-weight:bold\">Maşinile</span>")));
            QVERIFY(html.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt; &amp; co")));
            QVERIFY(!html.contains(QStringLiteral("<script>")));
            QVERIFY(html.contains(QStringLiteral("<p style=\"text-align:center\">Centrat</p>")));

            common.exec(QStringLiteral("UPDATE HS_Note_2 SET Note_Description = 'Nota noua' WHERE HS_Code = '61'"));
            QCOMPARE(ExplanatoryNotesFile::write(common, ExplanatoryNotesFile::Format::Html, path), 4);
            const QString again = QString::fromUtf8(readFile(path));
            QVERIFY(again.contains(QStringLiteral("Nota noua")));
            QVERIFY(!again.contains(QStringLiteral("articolele de imbracaminte")));
        });
    }

    // As PDF: the notes printed on pages; no notes, no file.
    void wholeNotesAsPdf_data() { test::addEngineRows(); }
    void wholeNotesAsPdf()
    {
        TARVIX_ENGINE();
        TestServer server(engine);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("HS/Explicativ.Pdf"));
        TARVIX_DB({
            const db::Database common = server.createCommon();
            QCOMPARE(ExplanatoryNotesFile::write(common, ExplanatoryNotesFile::Format::Pdf, path), 4);
            const QByteArray pdf = readFile(path);
            QVERIFY(pdf.startsWith("%PDF"));
            QVERIFY(pdfPages(pdf) >= 1);

            common.exec(QStringLiteral("DELETE FROM HS_Note_2"));
            common.exec(QStringLiteral("DELETE FROM HS_Note_4"));
            const QString other = folder.filePath(QStringLiteral("HS/Altul.Pdf"));
            QCOMPARE(ExplanatoryNotesFile::write(common, ExplanatoryNotesFile::Format::Pdf, other), 0);
            QVERIFY(!QFile::exists(other));
        });
    }
};

// Fonts, text layout and PDF painting need a GUI application object, which the guiless main would
// not create.
QTEST_MAIN(TestExplanatoryNotes)
#include "tst_explanatorynotes.moc"
