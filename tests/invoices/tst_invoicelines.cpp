/*
 * Checks the line editor of an export invoice at two levels. The arithmetic and write checks feed
 * cells straight into the logic functions, while the typed and view-only cases open the real
 * window through the window registry over a fixture invoice and compare the grid, the captions and
 * the messages with what the tables store. Cells travel as short texts in both directions:
 * invoiceCells builds a line from them and invoiceCellText turns results back, with "-" for an
 * empty cell. LinesDesk ties the fixture, the message script and the window together, so its open
 * must succeed before the grid is touched.
 */
#include "InvoiceLinesFixture.h"

#include "support/DocumentListProbe.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "core/XlsxReader.h"
#include "database/RecordSet.h"
#include "invoices/Frm_Factura_Export_Continut.h"
#include "invoices/logic/InvoiceLines.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/GridLayoutFile.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QFile>
#include <QUrl>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::InvoiceLinesFixture;
using tarvix::test::TestServer;
using ui::MessageBox;
using IL = invoices::InvoiceLine;

namespace {

// A line of cells from "column=value" texts, numbers as decimals.
invoices::InvoiceLineCells invoiceCells(const QStringList& values)
{
    // A column not named in the texts keeps a null cell, which is how the rows below express "not
    // filled in" as opposed to 0.
    invoices::InvoiceLineCells cells(IL::Count);
    for (const QString& pair : values) {
        // The value is everything after the first "=", so it may itself contain that character.
        const QString field = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
        const std::optional<Decimal> number = Decimal::fromString(value);
        // Text that reads as a number is stored as a decimal, anything else as text, so "UM= "
        // stays a blank text. A later pair for the same column replaces the earlier one, which
        // lets a row extend a full line with "Cantitate=0". The field must be one of IL::fields(),
        // since indexOf gives -1 for any other name.
        cells[IL::fields().indexOf(field)] = number ? number->toVariant() : QVariant(value);
    }
    return cells;
}

// Gives one spelling per value, so that cells from the logic, the grid and the database compare
// equal whatever scale they carry: 40.0000 becomes "40", 12.50 becomes "12.5", and null becomes
// "-", distinct from "0".
QString invoiceCellText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("-");
    const std::optional<Decimal> number = Decimal::fromVariant(value);
    if (!number)
        return value.toString();
    QString text = number->toString();
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// The lines window over an invoice of the fixture, FE-1 with its header only.
struct LinesDesk {
    explicit LinesDesk(db::Engine engine) : f(engine) { MessageBox::installScript(); }
    // The body runs before the members are destroyed, so the windows go while the fixture still
    // exists. The deferred deletions are sent by hand because no event loop would deliver them
    // before f is torn down.
    ~LinesDesk()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    bool open(bool viewOnly)
    {
        window = qobject_cast<invoices::Frm_Factura_Export_Continut*>(ui::WindowRegistry::instance().open(
            invoices::ExportInvoiceLinesRequest{InvoiceLinesFixture::invoiceKey(), viewOnly}));
        // The pointer converts to false when the registry returned nothing or a window of another
        // type, so QVERIFY on this result guards the later use of grid().
        return window;
    }
    // Looked up on every call, because viewOnly closes the window and opens another; a reference
    // taken before the close must not be used after it.
    ui::DataGrid& grid() const { return *window->findChild<ui::DataGrid*>(QStringLiteral("GridFactCon")); }
    QString cell(int row, int column) const { return invoiceCellText(grid().cellValue(row, column)); }

    InvoiceLinesFixture f;
    // Becomes null by itself once the window is deleted, so it never dangles between a close and
    // the next open.
    QPointer<invoices::Frm_Factura_Export_Continut> window;
};

} // namespace

class TestInvoiceLines : public QObject {
    Q_OBJECT

private slots:
    // Registered once for the whole class, before the first test function; each later open by
    // request relies on it.
    void initTestCase() { ui::WindowRegistry::instance().registerWindow<invoices::Frm_Factura_Export_Continut>(); }

    // The arithmetic after a cell is accepted: the edited column, the line before, the cells
    // after (Valoare, Pret_Unitar, Net, Brut).
    void arithmetic_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QStringList>("after");
        // Net starts as the weight of one piece and Brut is empty. Quantity 4 gives the value 4 x
        // 10 = 40 and the net weight 4 x 0.5 = 2, and the empty Brut takes the same 2.
        QTest::newRow("quantity, fresh line") << int(IL::Cantitate)
                                              << QStringList{"Cantitate=4", "Pret_Unitar=10", "Net=0.5"}
                                              << QStringList{"40", "10", "2", "2"};
        // With Brut already filled the weights are totals, so a new quantity must not multiply
        // them again: the value becomes 6 x 10 = 60 and both weights stay at 2.
        QTest::newRow("quantity again, weights kept")
            << int(IL::Cantitate) << QStringList{"Cantitate=6", "Pret_Unitar=10", "Net=2", "Brut=2"}
            << QStringList{"60", "10", "2", "2"};
        // A new price changes the value alone, 3 x 2.5 = 7.5; the empty Net stays empty.
        QTest::newRow("price") << int(IL::PretUnitar) << QStringList{"Cantitate=3", "Pret_Unitar=2.5", "Brut=1"}
                               << QStringList{"7.5", "2.5", "-", "1"};
        // An edited value works backwards to the price: 100 / 8 = 12.5 replaces the old 3.
        QTest::newRow("value over quantity") << int(IL::Valoare) << QStringList{"Cantitate=8", "Valoare=100", "Pret_Unitar=3"}
                                             << QStringList{"100", "12.5", "-", "-"};
        // With quantity 0 there is nothing to divide by, so the typed value stands and the old
        // price 3 is kept. The next row expects the same for an empty quantity.
        QTest::newRow("value, quantity 0") << int(IL::Valoare) << QStringList{"Cantitate=0", "Valoare=100", "Pret_Unitar=3"}
                                           << QStringList{"100", "3", "-", "-"};
        QTest::newRow("value, no quantity") << int(IL::Valoare) << QStringList{"Valoare=100", "Pret_Unitar=3"}
                                            << QStringList{"100", "3", "-", "-"};
        // The product 0.1666665 lies exactly between two six-decimal values, and the expected
        // 0.166667 fixes rounding upwards at the half. Net has no unit weight to multiply and
        // stays empty, and Brut keeps its 0.
        QTest::newRow("quantity 0.5 of a third") << int(IL::Cantitate)
                                                 << QStringList{"Cantitate=0.5", "Pret_Unitar=0.333333", "Brut=0"}
                                                 << QStringList{"0.166667", "0.333333", "-", "0"};
    }
    void arithmetic()
    {
        QFETCH(int, column);
        QFETCH(QStringList, line);
        QFETCH(QStringList, after);
        // The edited value is already in the line when the function is called; the column number
        // only tells it which of the other cells have to follow.
        const invoices::InvoiceLineCells cells = invoices::followInvoiceLineEdit(invoiceCells(line), column);
        QCOMPARE((QStringList{invoiceCellText(cells[IL::Valoare]), invoiceCellText(cells[IL::PretUnitar]),
                              invoiceCellText(cells[IL::Net]), invoiceCellText(cells[IL::Brut])}),
                 after);
    }

    // Before a line is written: every missing required column in order, a zero quantity; a line
    // that passes gets the mode and the unit price Valoare / Cantitate.
    void writeChecks_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QString>("price");
        const QStringList full{"Pozitia=1", "Cod_MA_PF=PF-1", "Denumire=Tricou", "UM=BUC", "Cantitate=4", "Valoare=40"};
        QTest::newRow("complete") << full << QStringList() << false << "10";
        // A unit of one blank counts as missing, just like the absent position. The result lists
        // the headings the user sees, "Poz." rather than Pozitia, and the price is still worked
        // out as 40 / 4 = 10.
        QTest::newRow("no position, no unit")
            << QStringList{"Cod_MA_PF=PF-1", "Denumire=Tricou", "UM= ", "Cantitate=4", "Valoare=40"}
            << QStringList{"Poz.", "UM"} << false << "10";
        // The second Cantitate overrides the 4 of the full line. Zero is a filled-in value, so it
        // is reported by zeroQuantity and not as missing, and no price can be derived from it.
        QTest::newRow("quantity 0") << (QStringList(full) << "Cantitate=0") << QStringList() << true << "-";
        // The price is derived afresh as 0 / 4 = 0, so the 10 that came with the line does not
        // survive.
        QTest::newRow("value 0 whatever the price")
            << (QStringList(full) << "Valoare=0" << "Pret_Unitar=10") << QStringList() << false << "0";
    }
    void writeChecks()
    {
        QFETCH(QStringList, line);
        QFETCH(QStringList, missing);
        QFETCH(bool, zero);
        QFETCH(QString, price);
        const invoices::InvoiceLineCells cells = invoiceCells(line);
        QCOMPARE(invoices::missingLineFields(cells), missing);
        QCOMPARE(invoices::zeroQuantity(cells), zero);
        // Settling runs on incomplete lines too, so the price is checked even where fields are
        // missing. The mode is whatever the caller passes in.
        const invoices::InvoiceLineCells settled = invoices::settledLine(cells, QStringLiteral("2"));
        QCOMPARE(invoiceCellText(settled[IL::PretUnitar]), price);
        QCOMPARE(settled[IL::ModCalculValoare].toString(), QStringLiteral("2"));
    }

    // A line typed by hand: the article brings its price and unit net weight, the quantity the
    // value and weights, the footers follow each write; a zero quantity is refused with its
    // message; an 8-character tariff code is stored with "000"; the line takes the mode "1".
    void typedLine_data() { test::addEngineRows(); }
    void typedLine()
    {
        TARVIX_ENGINE();
        LinesDesk desk(engine);
        TARVIX_DB({
            desk.f.addInvoiceHeader(InvoiceLinesFixture::invoiceKey(), QStringLiteral("EUR"), QStringLiteral("4.95"));
            // The articles editor's unit net weight and price of PF-1.
            desk.f.firm.exec(QStringLiteral("UPDATE MA_PF SET Greutate_Neta = ?, Pret_Unitar = ? WHERE Cod_MA_PF = ?"),
                             {Decimal::fromString(u"0.5")->toVariant(), Decimal(10).toVariant(), QStringLiteral("PF-1")});
        });
        QVERIFY(desk.open(false));
        ui::DataGrid& g = desk.grid();
        QCOMPARE(desk.window->handMode(), QStringLiteral("1"));
        QVERIFY(test::enterIntoCell(g, 0, IL::Pozitia, QStringLiteral("1")));
        QVERIFY(test::enterIntoCell(g, 0, IL::CodMaPf, QStringLiteral("PF-1")));
        // Checked before any quantity is typed: at this point Net still holds the weight of one
        // piece, 0.5, which the quantity 4 then turns into 2.
        QCOMPARE(desk.cell(0, IL::PretUnitar), QStringLiteral("10"));
        QCOMPARE(desk.cell(0, IL::Net), QStringLiteral("0.5"));
        QVERIFY(test::enterIntoCell(g, 0, IL::Cantitate, QStringLiteral("4")));
        QVERIFY(test::enterIntoCell(g, 0, IL::CodVamal, QStringLiteral("01012100")));
        QVERIFY2(g.commitEdits(), qPrintable(test::shownTexts().join(" | ")));
        QCOMPARE(desk.f.invoiceColumn("Valoare"), QStringList{"40"});
        QCOMPARE(desk.f.invoiceColumn("Net") + desk.f.invoiceColumn("Brut"), (QStringList{"2", "2"}));
        QCOMPARE(desk.f.invoiceColumn("Cod_Vamal"), QStringList{"01012100000"});
        QCOMPARE(desk.f.invoiceColumn("Mod_Calcul_Valoare"), QStringList{"1"});
        QCOMPARE(desk.f.invoiceColumn("Document_Numar"), QStringList{"FE-1"});
        // The expected footer is formatted with the current locale, so the comparison holds
        // whatever decimal separator the machine uses.
        QCOMPARE(g.footerText(IL::Valoare), QLocale().toString(40.0, 'f', 4));
        QCOMPARE(g.footerText(IL::Net), QLocale().toString(2.0, 'f', 4));

        // The quantity first makes the value 80 and leaves the weights alone, as Brut is filled by
        // now. The typed value 100 then wins and sets the price to 100 / 8 = 12.5, so the order of
        // these two entries matters.
        QVERIFY(test::enterIntoCell(g, 0, IL::Cantitate, QStringLiteral("8")));
        QVERIFY(test::enterIntoCell(g, 0, IL::Valoare, QStringLiteral("100")));
        QVERIFY(g.commitEdits());
        QCOMPARE(desk.f.invoiceColumn("Pret_Unitar"), QStringList{"12.5"});
        QCOMPARE(desk.f.invoiceColumn("Net"), QStringList{"2"});
        QCOMPARE(g.footerText(IL::Valoare), QLocale().toString(100.0, 'f', 4));

        // Emptied first so that the log compared below holds the refusal alone. The refused write
        // must also leave the stored quantity at 8.
        MessageBox::clearLog();
        QVERIFY(test::enterIntoCell(g, 0, IL::Cantitate, QStringLiteral("0")));
        QVERIFY(!g.commitEdits());
        QCOMPARE(test::shownTexts(), QStringList{"Cantiatea trebuie sa fie diferita de zero"});
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("EROARE"));
        QCOMPARE(desk.f.invoiceColumn("Cantitate"), QStringList{"8"});
    }

    // Viewing: no new row, no cell buttons, and the caption marked once, also after the window
    // is activated again; the footers show the taken-over lines' totals; the layout is kept.
    void viewOnly_data() { test::addEngineRows(); }
    void viewOnly()
    {
        TARVIX_ENGINE();
        LinesDesk desk(engine);
        TARVIX_DB({
            desk.f.makeWorkedInvoice();
            invoices::TakeOverChoice choice;
            choice.invoice = InvoiceLinesFixture::invoiceKey();
            choice.deliveries = {InvoiceLinesFixture::deliveryKey(), InvoiceLinesFixture::secondDelivery()};
            choice.modeCode = QStringLiteral("3");
            invoices::takeOverDeliveries(desk.f.firm, choice);
        });
        QVERIFY(desk.open(true));
        // Repeated activation would show a marker that is appended each time instead of once.
        for (int i = 0; i < 3; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(desk.window, &activate);
        }
        QCOMPARE(desk.window->windowTitle(),
                 QStringLiteral("FACTURA EXPORT CONTINUT :  FE-1  din:  25.03.2024 - DOAR VIZUALIZARE"));
        QCOMPARE(desk.window->handMode(), QStringLiteral("3"));
        QCOMPARE(desk.grid().column(IL::CodMaPf).button, ui::GridButton::None);
        QVERIFY(!desk.grid().allowAddNew());
        QCOMPARE(desk.grid().footerText(IL::Valoare), QLocale().toString(286.36, 'f', 4));
        QCOMPARE(desk.grid().footerText(IL::Cantitate), QLocale().toString(92.0, 'f', 4));

        // "Transfera Excel": every field of the lines, the hidden ones too, in position order.
        QList<QUrl> opened;
        // The handler receives the address of the written workbook in place of the desktop. It
        // holds a reference to the local list, so it is removed right after the click, before any
        // check can leave the function.
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        test::click(desk.window, QStringLiteral("Cmd_Excel"));
        ui::DesktopService::removeHandler();
        QCOMPARE(opened.size(), 1);
        const XlsxReader::Rows sheet = XlsxReader::readSheet(opened.first().toLocalFile());
        // Deleted as soon as it is read, so a failing comparison below leaves no workbook behind.
        QFile::remove(opened.first().toLocalFile());
        // One heading row plus one row per stored line. The count takes in the whole table, so it
        // fits only while no other invoice has lines.
        QCOMPARE(sheet.size(), 1 + desk.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut")).toInt());
        QCOMPARE(sheet.first().size(), 27);
        QCOMPARE(sheet.first().first().toString(), QStringLiteral("Document_Numar"));
        QCOMPARE(sheet.first().last().toString(), QStringLiteral("Mod_Calcul_Valoare"));

        // Closing keeps the grid's layout for the next opening.
        const QString layout = ui::GridLayoutFile::path(QStringLiteral("Frm_Factura_Export_Continut"),
                                                        QStringLiteral("GridFactCon"));
        // Any earlier layout is removed first, so that the file found after closing can only come
        // from this close.
        QFile::remove(layout);
        desk.grid().setColumnWidthTwips(IL::Denumire, 2400);
        desk.window->close();
        // Lets the closed window really go, so that the next open builds a new one that has to
        // read its width from the layout file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QFile::exists(layout));
        QVERIFY(desk.open(true));
        QCOMPARE(desk.grid().column(IL::Denumire).widthTwips, 2400);

        // A heading click reads the lines again (a value changed meanwhile shows): elsewhere than
        // "Poz." with the set-up's widths, on "Poz." with the saved layout; the caption stays
        // marked once.
        desk.f.firm.exec(QStringLiteral("UPDATE Factura_Export_Continut SET Denumire = 'Citit din nou' WHERE Pozitia = 1"));
        test::clickListHeading(desk.window, &desk.grid(), IL::Cantitate);
        QCOMPARE(desk.cell(0, IL::Denumire), QStringLiteral("Citit din nou"));
        // 1500 is the width from the set-up. The saved 2400 is untouched by this click, which is
        // why the click on "Poz." can bring it back.
        QCOMPARE(desk.grid().column(IL::Denumire).widthTwips, 1500);
        test::clickListHeading(desk.window, &desk.grid(), IL::Pozitia);
        QCOMPARE(desk.grid().column(IL::Denumire).widthTwips, 2400);
        QCOMPARE(desk.window->windowTitle(),
                 QStringLiteral("FACTURA EXPORT CONTINUT :  FE-1  din:  25.03.2024 - DOAR VIZUALIZARE"));
    }
};

QTEST_MAIN(TestInvoiceLines)
#include "tst_invoicelines.moc"
