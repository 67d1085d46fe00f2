/*
 * Checks how a choice made in the print dialog is merged into the current printer setup and
 * carried over to a QPrinter. The merge is tested on plain values with a given list of installed
 * printers, so that part needs no dialog. The other tests open the real dialog and answer it from
 * a timer or a PrintDialogScript, which has to be in place before ChoosePrinter is called, since
 * that call waits for the dialog. Printouts to a file are then drawn and read back.
 */
#include "support/PdfText.h"
#include "support/PrintDialogScript.h"

#include "widgets/PrinterChoice.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvix::ui;
using tarvix::test::PrintDialogScript;

Q_DECLARE_METATYPE(tarvix::ui::PrinterSetup)

namespace {
// At 43 characters, this name makes the test row that uses it fail if the name is shortened on the
// way.
const QString kLongName = QStringLiteral("Imprimanta_Etaj_2_Birou_Vamal_Contabilitate");

// One line of text on one page of the printer, as a printout draws it.
bool printLine(QPrinter& printer, const QString& text)
{
    // begin() fails when the output cannot be opened. end() finishes the document, so the file can
    // be read only after this function has returned, and its result tells whether that worked.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.drawText(QPointF(100, 200), text);
    return painter.end();
}
} // namespace

class TestPrinterChoice : public QObject {
    Q_OBJECT

private slots:
    void choosePrinterSetup_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("chosenFile");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("expectedFile");
        const QStringList installed{QStringLiteral("Laser"), QStringLiteral("Matrix"), kLongName};
        QTest::newRow("another printer") << "Laser" << "" << "Matrix" << "" << installed << "Matrix" << "";
        // The match ignores case, but the result takes the spelling of the installed list: "LASER"
        // gives "Laser".
        QTest::newRow("compared in upper case") << "Laser" << "" << "LASER" << "" << installed << "Laser" << "";
        QTest::newRow("matched in upper case") << "Laser" << "" << "matrix" << "" << installed << "Matrix" << "";
        QTest::newRow("a long name is chosen whole") << "Laser" << "" << kLongName << "" << installed << kLongName << "";
        // A name missing from the installed list is dropped and the current printer stays, while
        // the other settings of the choice still apply.
        QTest::newRow("not installed keeps current") << "Laser" << "" << "Plotter" << "" << installed << "Laser" << "";
        // Both entries equal "MATRIX" in upper case, and the later one wins.
        QTest::newRow("several match: the last")
            << "Laser" << "" << "MATRIX" << "" << QStringList{"Matrix", "matrix"} << "matrix" << "";
        // The dialog names no printer for a file: the printer stays for the next printout.
        QTest::newRow("a file keeps the printer") << "Laser" << "" << "" << "/tmp/dvv.pdf" << installed << "Laser"
                                                  << "/tmp/dvv.pdf";
        QTest::newRow("another file") << "Laser" << "/tmp/a.pdf" << "" << "/tmp/b.pdf" << installed << "Laser"
                                      << "/tmp/b.pdf";
        // Choosing a printer clears the earlier output file, otherwise the next printout would
        // still go to /tmp/a.pdf.
        QTest::newRow("a printer after a file") << "Laser" << "/tmp/a.pdf" << "Matrix" << "" << installed << "Matrix"
                                                << "";
    }
    void choosePrinterSetup()
    {
        QFETCH(QString, current);
        QFETCH(QString, currentFile);
        QFETCH(QString, chosen);
        QFETCH(QString, chosenFile);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        QFETCH(QString, expectedFile);
        // The two setups differ in copies, duplex and orientation, so the checks below can tell
        // which one each value was taken from.
        const PrinterSetup before{current, currentFile, 1, QPrinter::DuplexNone, QPageLayout::Portrait};
        const PrinterSetup choice{chosen, chosenFile, 3, QPrinter::DuplexLongSide, QPageLayout::Landscape};

        // The qualified name is needed: inside the class, the plain name finds the test slot,
        // which takes no arguments.
        const PrinterSetup after = tarvix::ui::choosePrinterSetup(before, choice, installed);

        QCOMPARE(after.name, expected);
        QCOMPARE(after.outputFile, expectedFile);
        // Copies, duplex and orientation come from the choice even when the printer stays.
        QCOMPARE(after.copies, 3);
        QCOMPARE(after.duplex, QPrinter::DuplexLongSide);
        QCOMPARE(after.orientation, QPageLayout::Landscape);
    }

    void cancelLeavesPrinterUnchanged()
    {
        QPrinter printer;
        // Two copies and landscape differ from the defaults of a new QPrinter, so a reset by the
        // cancelled dialog would show.
        printer.setCopyCount(2);
        printer.setPageOrientation(QPageLayout::Landscape);
        // The timer is queued before the dialog opens and fires inside the dialog's own event
        // loop. Without it, ChoosePrinter would wait for a user.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                if (auto* d = qobject_cast<QDialog*>(dialog))
                    d->reject();
        });
        QVERIFY(!ChoosePrinter(nullptr, printer));
        QCOMPARE(printer.copyCount(), 2);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }

    // "Print to File (PDF)" picked in the dialog and a file typed there: the printout is that
    // PDF file, with the document's name as its title, in the orientation the printer had; the
    // next dialog opens on that file. Going back to a printer leaves no file behind.
    void printsToTheFileChosenInTheDialog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("proba.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Raport de proba"));
        printer.setPageOrientation(QPageLayout::Landscape);
        {
            PrintDialogScript script({path});
            QVERIFY(ChoosePrinter(nullptr, printer));
            QCOMPARE(script.dialogs(), 1);
        }
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), path);
        QVERIFY(printLine(printer, QStringLiteral("Pagina de proba 1.234,56")));

        bool missing = false;
        // The text is extracted with an outside tool; when that is not installed, the flag is set
        // and the rest of the test is skipped rather than failed.
        const QStringList pages = tarvix::test::pdfPages(path, &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.at(0).contains(QStringLiteral("Pagina de proba 1.234,56")), qPrintable(pages.at(0)));
        QCOMPARE(tarvix::test::pdfInfo(path, QStringLiteral("Title"), &missing), QStringLiteral("Raport de proba"));
        // "841.89 x 595.276 pts (A4)": wider than high.
        const QStringList size = tarvix::test::pdfInfo(path, QStringLiteral("Page size"), &missing).split(u' ');
        // Split at blanks, the entries 0, 1 and 2 are width, "x" and height, so entry 0 is
        // compared with entry 2.
        QVERIFY2(size.size() > 2 && size.at(0).toDouble() > size.at(2).toDouble(), qPrintable(size.join(u' ')));

        {
            // With no file to type, the script leaves the dialog without accepting it, but still
            // records the file name the dialog proposed. The printer must keep that file
            // afterwards.
            PrintDialogScript script({});
            QVERIFY(!ChoosePrinter(nullptr, printer));
            QCOMPARE(script.proposedFiles(), QStringList{path});
        }
        QCOMPARE(printer.outputFileName(), path);

        // The empty second value is the output file; applying it clears the name set by the
        // dialog.
        applyPrinterSetup(printer, PrinterSetup{printer.printerName(), QString(), 1, QPrinter::DuplexNone,
                                                QPageLayout::Portrait});
        QCOMPARE(printer.outputFileName(), QString());
    }

    // A file whose name does not end in ".pdf" is still written as a PDF.
    void fileWithoutPdfEnding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("declaratie"));
        QPrinter printer;
        {
            PrintDialogScript script({path});
            QVERIFY(ChoosePrinter(nullptr, printer));
        }
        // The name stays as typed, with no ending added, so the file is looked for under the same
        // path.
        QCOMPARE(printer.outputFileName(), path);
        QVERIFY(printLine(printer, QStringLiteral("Fara extensie")));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, which proves the format independently of the
        // name.
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
    }
};

QTEST_MAIN(TestPrinterChoice)
#include "tst_printerchoice.moc"
