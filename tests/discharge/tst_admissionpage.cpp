/*
 * Checks the printed authorisation page at two levels. The first tests pass a made-up page and a
 * fixed line measure to authorisationCommands and compare the drawing commands it returns, with
 * positions in twips. The last one opens the real window on a temporary installation, fills boxes
 * by keyboard, prints to PDF directly and through the print dialog, and reads the text back. The
 * windows must be registered before any is shown, which happens once at the start, and open ones
 * are closed after each test.
 */
#include "DischargeWindows.h"
#include "support/Click.h"
#include "support/PdfText.h"
#include "support/PrintDialogScript.h"
#include "support/ShownTexts.h"
#include "support/TempInstallation.h"

#include "discharge/DischargeRequestWindows.h"
#include "discharge/FRM_ATMP.h"
#include "discharge/logic/AdmissionFiles.h"
#include "discharge/logic/AdmissionPage.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using discharge::PageCommand;
using ui::WindowRegistry;

// Lets Qt's meta-type system carry PageCommand through the test table. The macro specialises a
// global template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(tarvix::discharge::PageCommand)

namespace {

// One printed line is 20 twips per point here (the printer's font metrics in the window).
int pageLine(double points)
{
    // Passed to authorisationCommands in place of real font metrics, so the expected positions are
    // the same on every machine: 12 points give 240.
    return int(points * 20);
}

// The expected command for one line of text. The two closing zeros are the width and height, which
// only a picture uses.
PageCommand textAt(int left, int top, double points, const QString& text, bool bold = false)
{
    return {PageCommand::Kind::Text, left, top, points, bold, text, 0, 0};
}

// Builds a page whose 24 boxes each carry their own number, so that a line printed from the wrong
// box shows up in the text.
discharge::AuthorisationPage pageWith(const QString& heading, bool logo)
{
    discharge::AuthorisationPage page;
    for (int k = 0; k < 24; ++k)
        page.boxes << QStringLiteral("caseta %1").arg(k);
    page.heading = heading;
    page.signatory = QStringLiteral("Vasile Sef");
    page.withLogo = logo;
    // The logo size is set even for a page without a logo, because the title's position is counted
    // from the logo height in both cases.
    page.logoWidth = 3495;
    page.logoHeight = 3855;
    return page;
}

const QString kTitle = QStringLiteral("Autorizatie de Admitere Temporara");

} // namespace

class TestAdmissionPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; the window test asks the registry for FRM_ATMP by name and
    // relies on this registration.
    void initTestCase()
    {
        registerDischargeRequests(WindowRegistry::instance(), db::ProcedureRegistry::instance());
    }
    // Qt Test calls this after each test and each table row, also after a failed one, so no window
    // is left over for the next.
    void cleanup() { test::closeDischargeWindows(); }

    // The top of the page: the logo, the heading's lines 250 twips apart (below the logo, or from
    // 1000 without it) and the title at H + 200 (n + 1) + 100 either way.
    void headingAndTitle_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QList<PageCommand>>("top");
        // Has to equal the logoHeight set in pageWith, since the expected positions below are
        // counted from it.
        const int h = 3855;
        // Builds the heading's commands, pairing each top with the text at the same index; both
        // lists must have the same length.
        const auto lines = [](const QList<int>& tops, const QStringList& texts) {
            QList<PageCommand> c;
            for (int i = 0; i < tops.size(); ++i)
                c << textAt(1000, tops[i], 11, texts[i]);
            return c;
        };
        const PageCommand picture{PageCommand::Kind::Picture, 1000, 250, 0, false, QString(), 3495, h};
        // With three lines n = 3, so the title stands at 3855 + 200 * 4 + 100 = 4755. The heading
        // starts at 3855 + 250 = 4105, below the logo.
        QTest::newRow("logo, three lines") << "Birou\r\nVamal\r\nArad" << true
                                           << (QList<PageCommand>{picture}
                                               << lines({h + 250, h + 500, h + 750}, {"Birou", "Vamal", "Arad"})
                                               << textAt(3000, h + 900, 20, kTitle, true));
        // The heading moves up to 1000, but the title stays at 4755 as if the logo were there.
        QTest::newRow("no logo, three lines") << "Birou\r\nVamal\r\nArad" << false
                                              << (lines({1000, 1250, 1500}, {"Birou", "Vamal", "Arad"})
                                                  << textAt(3000, h + 900, 20, kTitle, true));
        // A line end at the very end opens a third, empty line, which is printed as a command of
        // its own and counts in n.
        QTest::newRow("closing line end") << "Birou\r\nArad\r\n" << false
                                          << (lines({1000, 1250, 1500}, {"Birou", "Arad", ""})
                                              << textAt(3000, h + 900, 20, kTitle, true));
        // An empty heading is still one line: a blank command at 1000, and n = 1 puts the title at
        // 3855 + 200 * 2 + 100 = 4355.
        QTest::newRow("empty heading") << "" << false
                                       << (lines({1000}, {""}) << textAt(3000, h + 500, 20, kTitle, true));
    }
    void headingAndTitle()
    {
        QFETCH(QString, heading);
        QFETCH(bool, logo);
        QFETCH(QList<PageCommand>, top);
        const QList<PageCommand> commands = discharge::authorisationCommands(pageWith(heading, logo), pageLine);
        // Only as many commands as the row expects are compared; the rest of the page is left to
        // linesBelowTheTitle.
        QCOMPARE(commands.mid(0, top.size()), top);
    }

    // Below the title every line follows the one before; boxes without a caption print a blank,
    // their text and the dots; the signature block closes the page.
    void linesBelowTheTitle()
    {
        const QList<PageCommand> c = discharge::authorisationCommands(pageWith(QStringLiteral("Arad"), false), pageLine);
        // A heading of one line gives n = 1, so the title stands at 4355; it is command 1, after
        // the single heading line at 0.
        const int title = 3855 + 200 * 2 + 100;
        // The first line below comes after the title's own height and a 9 point gap: 4355 + 400 +
        // 180 = 4935. From here on y is carried along, so one wrong step shifts every later
        // position.
        int y = title + pageLine(20) + pageLine(9);
        QCOMPARE(c.at(2), textAt(3800, y, 10, QStringLiteral("Referitor la cererea  : ") + QString(26, u'.')
                                                     + QStringLiteral(" din :") + QString(26, u'.')));
        // Three lines of 10 points lead to the first numbered item: 4935 + 600 = 5535.
        y += pageLine(10) * 3;
        QCOMPARE(c.at(3), textAt(1000, y, 12, QStringLiteral("1. Denumirea, actul constitutiv si sediul :")));
        // Each further line lies one 12 point line and a 5 point gap lower, 240 + 100 = 340 twips.
        y += pageLine(12) + pageLine(5);
        QCOMPARE(c.at(4), textAt(1100, y, 12, QStringLiteral("a) titularului de autorizatie :  caseta 0") + QString(200, u'.')));
        y += pageLine(12) + pageLine(5);
        QCOMPARE(c.at(5), textAt(1100, y, 12, QStringLiteral(" caseta 1") + QString(200, u'.')));
        // The boxes are not printed in the order of their numbers: box 23 comes here, before boxes
        // 11 and 12.
        QCOMPARE(c.at(10).text, QStringLiteral("2. Marfurile destinate utilizarii sub regim :       caseta 23"));
        QCOMPARE(c.at(17).left, 1000); // box 12
        QCOMPARE(c.at(16).left, 1100); // box 11
        // The command's own top is used in the expected value, so only the left edge, the size and
        // the text are tested here.
        QCOMPARE(c.last(), textAt(2000, c.last().top, 10, QString(106, u' ') + QStringLiteral("Vasile Sef")));
        // The sum is 31 commands, written group by group in page order so that a missing line can
        // be traced to its group.
        QCOMPARE(c.size(), 2 + 1 + 1 + 6 + 1 + 11 + 1 + 6 + 2);
    }

    // The window: leaving a box copies it where the form repeats it, the label toggles the logo,
    // and the page goes to a PDF and reads back; a device that cannot start the document says so.
    void windowPrintsThePage()
    {
        test::TempInstallation installation;
        const discharge::AdmissionFiles files(installation.path());
        // The logo's folder has to exist first, because QImage::save creates no folders. Logo and
        // heading are both in place before the window opens, so it finds them whenever it reads
        // them.
        QDir().mkpath(QFileInfo(files.logoFile()).absolutePath());
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(files.logoFile(), "BMP"));
        files.writeHeader(QStringLiteral("BIROUL VAMAL ARAD\r\nStr. Vamii 1"));

        QWidget* w = WindowRegistry::instance().show(QStringLiteral("FRM_ATMP"));
        auto* withLogo = w->findChild<QCheckBox*>(QStringLiteral("CuImagine"));
        QVERIFY(withLogo->isChecked());
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
        QVERIFY(!withLogo->isChecked());
        // The second click also restores the logo, so the pages printed below are made with it.
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
        QVERIFY(withLogo->isChecked());

        auto* box0 = w->findChild<QLineEdit*>(QStringLiteral("ATMP_0"));
        auto* box17 = w->findChild<QLineEdit*>(QStringLiteral("ATMP_17"));
        box0->setFocus();
        QTest::keyClicks(box0, QStringLiteral("Textila SRL"));
        QTest::keyClick(box0, Qt::Key_Return);
        // setText does not count as typing, so the copies in boxes 18 and 19 must come from
        // leaving the box. Down is used here and Return above, to cover both keys.
        box17->setText(QStringLiteral("Biroul Arad"));
        QTest::keyClick(box17, Qt::Key_Down);
        QCOMPARE((QStringList{w->findChild<QLineEdit*>(QStringLiteral("ATMP_2"))->text(),
                              w->findChild<QLineEdit*>(QStringLiteral("ATMP_18"))->text(),
                              w->findChild<QLineEdit*>(QStringLiteral("ATMP_19"))->text()}),
                 (QStringList{"Textila SRL", "Biroul Arad", "Biroul Arad"}));
        auto* atmp = qobject_cast<FRM_ATMP*>(w);
        // The heading comes back with a line end that was not in the text written, so by the rule
        // tested above it counts three lines, the last one empty.
        QCOMPARE(atmp->page().heading, QStringLiteral("BIROUL VAMAL ARAD\r\nStr. Vamii 1\r\n"));

        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("autorizatie.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(atmp->printTo(pdf));
        // "Tipareste" with "Print to File (PDF)" chosen in the print dialog prints the same page.
        {
            // The script is set up before the click that opens the dialog, and the braces end it
            // right after its one dialog has been counted.
            test::PrintDialogScript dialog({dir.filePath(QStringLiteral("autorizatie-tiparita.pdf"))});
            test::click(w, QStringLiteral("CmdTipareste"));
            QCOMPARE(dialog.dialogs(), 1);
        }
        for (const char* file : {"autorizatie.pdf", "autorizatie-tiparita.pdf"}) {
            bool missing = false;
            const QStringList pages = test::pdfPages(dir.filePath(QLatin1String(file)), &missing);
            // Without pdftotext the text cannot be read back; leaving the loop skips only that
            // part, and the failing device below is still tested.
            if (missing)
                break;
            // The whole form has to fit on a single A4 page.
            QCOMPARE(pages.size(), 1);
            for (const char* expected : {"BIROUL VAMAL ARAD", "Autorizatie de Admitere Temporara", "Textila SRL",
                                         "8. Unitati vamale :", "Sef Birou Vamal,"})
                QVERIFY2(pages.first().contains(QLatin1String(expected)),
                         qPrintable(QLatin1String(file) + u' ' + QLatin1String(expected) + u'\n' + pages.first()));
        }

        // The folder "lipsa" is never created, so the writer cannot open its file and the document
        // cannot be started.
        QPdfWriter nowhere(dir.filePath(QStringLiteral("lipsa/autorizatie.pdf")));
        // Clears earlier messages, so that the comparison sees only what the failed print reports.
        ui::MessageBox::clearLog();
        QVERIFY(!atmp->printTo(nowhere));
        QCOMPARE(test::shownTexts(),
                 QStringList{"Tiparirea nu a reusit: imprimanta nu a putut incepe documentul."});
    }
};

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestAdmissionPage)
#include "tst_admissionpage.moc"
