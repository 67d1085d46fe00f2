/*
 * Works the notes window through its controls, found by object name, and reads the results from
 * the notes box, the message log and a printed PDF file. Each test makes a CommonSession on the
 * engine of its data row; where it needs a special note, it writes RTF into HS_Note_4 before it
 * clicks the display button that loads it. Most tests open the window by name with openNotes,
 * while the last one reaches it from the tariff browser. Answers to the print dialog have to be
 * set up before the click that opens it.
 */
#include "support/Click.h"
#include "support/CommonSession.h"
#include "support/ShownTexts.h"

#include "reference/CustomsCodeWindows.h"
#include "reference/Frm_Explicativ.h"
#include "reference/TariffWindows.h"
#include "reference/logic/TariffLevels.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::CommonSession;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// The notes window as the main menu opens it: by name, with an empty code.
Frm_Explicativ* openNotes()
{
    // CloseOtherForms runs before the window is shown, and the tests then count on an empty code
    // box. The cast gives null if the registry returns nothing or a window of another class.
    ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    return qobject_cast<Frm_Explicativ*>(WindowRegistry::instance().show(QStringLiteral("Frm_Explicativ")));
}

QLineEdit* box(QWidget* window, const char* name)
{
    // Null if no line edit has this name. The tests use the result unchecked, so the name has to
    // match the form's exactly.
    return window->findChild<QLineEdit*>(QLatin1String(name));
}

QTextEdit* notesBox(QWidget* window)
{
    return window->findChild<QTextEdit*>(QStringLiteral("Explicativ_Text"));
}

// The words of the notes box drawn in the search colour, bold, in order.
QStringList colouredWords(QWidget* window)
{
    QStringList words;
    QTextDocument* document = notesBox(window)->document();
    // A fragment is a run of characters with one format inside a paragraph, so a coloured word
    // with plain text around it comes out as one entry.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Both the colour and the weight are compared, because a note can have bold words of
            // its own that no search has found.
            if (format.foreground().color() == QColor(0, 0, 255) && format.fontWeight() == QFont::Bold)
                words << it.fragment().text();
        }
    return words;
}

// Answers the print dialog once it shows: OK keeps the printer the window set up.
void answerPrintDialog(QObject* context, bool ok)
{
    // Call this before the click on the print button: the click does not return while the modal
    // dialog is open, but the timer still fires in the dialog's event loop. The context owns the
    // timer, so one that never meets a dialog goes away with the window.
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ok] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // The dialog is not up yet, or another modal window is; the next tick looks again.
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so that one call answers one dialog and a later
        // printout needs a call of its own.
        timer->stop();
        timer->deleteLater();
        dialog->done(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    timer->start();
}

int printedPdfPages(const QString& path)
{
    QFile file(path);
    // Counts the page objects in the raw file. The line break in the pattern keeps out the "/Type
    // /Pages" entry of the page tree. A file that cannot be opened gives -1, which is no possible
    // number of pages.
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("/Type /Page\n")) : -1;
}

} // namespace

// The explanatory notes window through its controls: the two display buttons, the search, the
// printout, and the code handed over by the tariff browser.
class TestFrmExplicativ : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCustomsCodeWindows(WindowRegistry::instance());
        // The tariff windows are needed for the last test, which opens the browser.
        registerTariffWindows(WindowRegistry::instance());
    }

    // The sample notes: chapter 84 and heading 8471.
    void displayButtonsShowTheNote_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown"); // the start of the box's text, empty: nothing shown
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            // CmdOk_2 goes by the first two digits of what is typed: 8471 gives chapter 84.
            QTest::addRow("%s/chapter of 8471", name.data()) << e << "8471"
                                                             << "CmdOk_2"
                                                             << "NOTE EXPLICATIVE DE EXEMPLU - Capitolul 84.";
            QTest::addRow("%s/heading 8471", name.data()) << e << "8471"
                                                          << "CmdOk_4"
                                                          << "NOTE EXPLICATIVE DE EXEMPLU - Pozitia 8471.";
            // One digit is too short for a chapter and for a heading. The box stays empty and no
            // message is shown.
            QTest::addRow("%s/8 chapter", name.data()) << e << "8"
                                                       << "CmdOk_2"
                                                       << "";
            QTest::addRow("%s/8 heading", name.data()) << e << "8"
                                                       << "CmdOk_4"
                                                       << "";
            // Three digits hold a whole chapter, 84, but not the four digits of a heading, so the
            // same code shows a note with one button and nothing with the other.
            QTest::addRow("%s/847 chapter", name.data()) << e << "847"
                                                         << "CmdOk_2"
                                                         << "NOTE EXPLICATIVE DE EXEMPLU - Capitolul 84.";
            QTest::addRow("%s/847 heading", name.data()) << e << "847"
                                                         << "CmdOk_4"
                                                         << "";
            // A complete code without a note puts this text into the notes box itself, not into a
            // message.
            QTest::addRow("%s/no note", name.data()) << e << "0101"
                                                     << "CmdOk_4"
                                                     << "NU EXISTA NOTE EXPLICATIVE";
        }
    }
    void displayButtonsShowTheNote()
    {
        TARVIX_ENGINE();
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        CommonSession s(engine);
        Frm_Explicativ* window = openNotes();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tarif Vamal  -  Note Explicative"));
        QVERIFY(box(window, "Txt_CodVamal")->text().isEmpty());
        QTest::keyClicks(box(window, "Txt_CodVamal"), typed);
        test::click(window, button);
        QVERIFY(notesBox(window)->toPlainText().startsWith(shown));
        // Every text starts with an empty string, so for the rows that expect nothing the line
        // above passes in any case, and this comparison does the checking.
        QCOMPARE(notesBox(window)->toPlainText().isEmpty(), shown.isEmpty());
        QVERIFY(test::shownTexts().isEmpty());
    }

    void missingCodeIsNamed_data() { test::addEngineRows(); }
    void missingCodeIsNamed()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        Frm_Explicativ* window = openNotes();
        // Nothing has been typed. An empty code brings a message, while the single digit 8 in the
        // test above does not.
        test::click(window, QStringLiteral("CmdOk_2"));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Cod Vamal  -  Obligatoriu de completat !")});
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QVERIFY(notesBox(window)->toPlainText().isEmpty());
    }

    // Whole words in any case are coloured; colourings add up until the note is shown again.
    void searchColoursTheWord_data() { test::addEngineRows(); }
    void searchColoursTheWord()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        // \'ba and \'aa are single bytes read by code page 1250 as ş and Ş, and \par starts a new
        // line. The note holds the searched word in three letter cases, one of them already bold,
        // and maşinilor as a different word with the same beginning.
        TARVIX_DB(s.common.exec(QStringLiteral("UPDATE HS_Note_4 SET Note_Description = ? WHERE HS_Code = '8471'"),
                                {QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 Ma\\'bainile si {\\b ma\\'bainile} "
                                                "automate; ma\\'bainilor.\\par MA\\'aaINILE de calcul}")}));
        Frm_Explicativ* window = openNotes();
        box(window, "Txt_CodVamal")->setText(QStringLiteral("8471"));
        test::click(window, QStringLiteral("CmdOk_4"));
        QCOMPARE(notesBox(window)->toPlainText(),
                 QStringLiteral("Maşinile si maşinile automate; maşinilor.\nMAŞINILE de calcul"));

        box(window, "Txt_Cautat")->setText(QStringLiteral("maşinile"));
        test::click(window, QStringLiteral("CmdCautare"));
        // Three hits: maşinilor is left alone because only the whole word counts.
        QCOMPARE(colouredWords(window),
                 (QStringList{QStringLiteral("Maşinile"), QStringLiteral("maşinile"), QStringLiteral("MAŞINILE")}));
        QCOMPARE(notesBox(window)->textCursor().selectedText(), QStringLiteral("MAŞINILE")); // the last stays selected

        box(window, "Txt_Cautat")->setText(QStringLiteral("calcul"));
        test::click(window, QStringLiteral("CmdCautare"));
        // The three words of the first search keep their colour, and calcul makes the fourth.
        QCOMPARE(colouredWords(window).size(), 4);

        box(window, "Txt_Cautat")->setText(QStringLiteral("automat")); // only inside a longer word
        test::click(window, QStringLiteral("CmdCautare"));
        QCOMPARE(colouredWords(window).size(), 4);

        test::click(window, QStringLiteral("CmdOk_4"));
        // The display button loads the note afresh, without colours. The word that is bold in the
        // note itself is not blue, so it does not count.
        QVERIFY(colouredWords(window).isEmpty());
        QVERIFY(test::shownTexts().isEmpty());
    }

    // "Tipareste" prints the whole note on the printer chosen in the dialog, here a PDF file;
    // a cancel prints nothing.
    void printsTheWholeNote_data() { test::addEngineRows(); }
    void printsTheWholeNote()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        QStringList paragraphs;
        // One short line per paragraph, and enough of them to fill at least three pages, so a
        // printout that stopped after the first page would fail.
        for (int i = 1; i <= 160; ++i)
            paragraphs << QStringLiteral("Paragraful %1 al notei explicative.").arg(i);
        TARVIX_DB(s.common.exec(QStringLiteral("UPDATE HS_Note_4 SET Note_Description = ? WHERE HS_Code = '8471'"),
                                {QStringLiteral("{\\rtf1\\ansi ") + paragraphs.join(QStringLiteral("\\par ")) + u'}'}));
        Frm_Explicativ* window = openNotes();
        box(window, "Txt_CodVamal")->setText(QStringLiteral("8471"));
        test::click(window, QStringLiteral("CmdOk_4"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("nota.pdf"));
        // The .pdf ending makes QPrinter write a PDF file. The name is set on the window's own
        // printer, which an accepted dialog leaves as it is.
        window->printer().setOutputFileName(path);

        // The cancel comes first, while there is no file and no page count from an earlier
        // printout that could hide a mistake.
        answerPrintDialog(window, false);
        test::click(window, QStringLiteral("CmdPrint"));
        QCOMPARE(window->printedPages(), 0);
        QVERIFY(!QFile::exists(path));

        answerPrintDialog(window, true);
        test::click(window, QStringLiteral("CmdPrint"));
        QVERIFY(window->printedPages() >= 3);
        // The window's own count has to agree with the pages really found in the file.
        QCOMPARE(printedPdfPages(path), window->printedPages());
        // Asked for in inches, so the comparison does not depend on the unit the window used to
        // set the margins.
        const QMarginsF margins = window->printer().pageLayout().margins(QPageLayout::Inch);
        QCOMPARE(margins, QMarginsF(1, 1, 1, 1));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // The tariff browser hands its current code over; the one notes window takes each new one.
    void browserHandsTheCode_data() { test::addEngineRows(); }
    void browserHandsTheCode()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        auto& registry = WindowRegistry::instance();
        QWidget* browser = registry.open(*TariffLevels::whole(4));
        QVERIFY(browser);
        auto* grid = browser->findChild<ui::DataGrid*>(QStringLiteral("Grid_HS"));
        // Searches the first column for the code and puts the cursor into the second column of its
        // row. A code that is not in the grid leaves the cursor where it was, and the check of the
        // code box then fails.
        auto choose = [grid](const QString& code) {
            for (int row = 0; row < grid->recordCount(); ++row)
                if (grid->cellValue(row, 0).toString() == code)
                    grid->setCurrentCell(row, 1);
        };
        choose(QStringLiteral("8471"));
        test::click(browser, QStringLiteral("CmdExplicativ"));
        // find only looks the window up and does not open it, so a result here shows that the
        // button opened it.
        auto* notes = qobject_cast<Frm_Explicativ*>(registry.find(QStringLiteral("Frm_Explicativ")));
        QVERIFY(notes && notes->isVisible());
        QCOMPARE(box(notes, "Txt_CodVamal")->text(), QStringLiteral("8471"));
        QVERIFY(notesBox(notes)->toPlainText().isEmpty()); // nothing shown before a display button
        test::click(notes, QStringLiteral("CmdOk_4"));

        choose(QStringLiteral("0805"));
        test::click(browser, QStringLiteral("CmdExplicativ"));
        // The same pointer as before: the second code went into the window already open. That is
        // also why the old note can still be read in it below.
        QCOMPARE(registry.find(QStringLiteral("Frm_Explicativ")), notes);
        QCOMPARE(box(notes, "Txt_CodVamal")->text(), QStringLiteral("0805"));
        QVERIFY(notesBox(notes)->toPlainText().contains(QStringLiteral("Pozitia 8471"))); // until shown again
        // Handing over a code leaves the browser open for the next choice.
        QVERIFY(registry.isLoaded(QStringLiteral("Frm_HS")));
    }
};

// The main function made here creates a full QApplication, which the widgets and the modal print
// dialog need.
QTEST_MAIN(TestFrmExplicativ)
#include "tst_frm_explicativ.moc"
