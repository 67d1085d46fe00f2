#include "widgets/PrinterChoice.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace tarvix::ui;

Q_DECLARE_METATYPE(tarvix::ui::PrinterSetup)

namespace {
const QString kLongName = QStringLiteral("Imprimanta_Etaj_2_Birou_Vamal_Contabilitate");
} // namespace

class TestPrinterChoice : public QObject {
    Q_OBJECT

private slots:
    void choosePrinterSetup_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        const QStringList installed{QStringLiteral("Laser"), QStringLiteral("Matrix"), kLongName};
        QTest::newRow("another printer") << "Laser" << "Matrix" << installed << "Matrix";
        QTest::newRow("compared in upper case") << "Laser" << "LASER" << installed << "Laser";
        QTest::newRow("matched in upper case") << "Laser" << "matrix" << installed << "Matrix";
        QTest::newRow("a long name is chosen whole") << "Laser" << kLongName << installed << kLongName;
        QTest::newRow("not installed keeps current") << "Laser" << "Plotter" << installed << "Laser";
        QTest::newRow("several match: the last") << "Laser" << "MATRIX" << QStringList{"Matrix", "matrix"} << "matrix";
    }
    void choosePrinterSetup()
    {
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        const PrinterSetup before{current, 1, QPrinter::DuplexNone, QPageLayout::Portrait};
        const PrinterSetup choice{chosen, 3, QPrinter::DuplexLongSide, QPageLayout::Landscape};

        const PrinterSetup after = tarvix::ui::choosePrinterSetup(before, choice, installed);

        QCOMPARE(after.name, expected);
        // Copies, duplex and orientation come from the choice even when the printer stays.
        QCOMPARE(after.copies, 3);
        QCOMPARE(after.duplex, QPrinter::DuplexLongSide);
        QCOMPARE(after.orientation, QPageLayout::Landscape);
    }

    void cancelLeavesPrinterUnchanged()
    {
        QPrinter printer;
        printer.setCopyCount(2);
        printer.setPageOrientation(QPageLayout::Landscape);
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                if (auto* d = qobject_cast<QDialog*>(dialog))
                    d->reject();
        });
        QVERIFY(!ChoosePrinter(nullptr, printer));
        QCOMPARE(printer.copyCount(), 2);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }
};

QTEST_MAIN(TestPrinterChoice)
#include "tst_printerchoice.moc"
