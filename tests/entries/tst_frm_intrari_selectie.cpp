/*
 * Drives the stock of entries view through its own buttons and reads back what it shows and
 * prints. Each test builds a firm in a fixture for the engine of its data row, opens the view
 * through the window registry, fills in a criterion, clicks CmdOK or CmdPrint, and then checks the
 * grids, the message texts and the report window. The registrations in initTestCase() must come
 * first, because windows are opened and found by name. The registry is shared by all the tests, so
 * cleanup() unloads both windows after each data row.
 */
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/EntryFixture.h"
#include "support/EntryListRows.h"
#include "support/ShippedData.h"
#include "support/ShownTexts.h"

#include "core/DisplayFormat.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/EntriesRegistration.h"
#include "entries/Frm_Intrari_Selectie.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/BuiltInReports.h"
#include "reports/logic/ReportRegistration.h"
#include "widgets/LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// Gives null when the registry shows nothing or a window of another type, so callers check the
// result before using it. Data the view must find is put in the firm before this call.
Frm_Intrari_Selectie* openStockView()
{
    return qobject_cast<Frm_Intrari_Selectie*>(WindowRegistry::instance().show(QStringLiteral("Frm_Intrari_Selectie")));
}

// The shown lines as "number/position".
QStringList stockLinesShown(const QWidget* view)
{
    const auto* grid = view->findChild<ui::DataGrid*>(QStringLiteral("Grid_Intrari"));
    QStringList lines;
    for (int row = 0; row < grid->recordCount(); ++row)
        lines << grid->cellValue(row, 6).toString() + QLatin1Char('/') + grid->cellValue(row, 23).toString();
    return lines;
}

// Every text the report window's report prints.
QStringList reportTexts(const reports::Frm_Report& window)
{
    // A report without a layout gives an empty list instead of a crash. The callers check
    // failureText() first, so a report that failed is reported with its own reason and not as a
    // missing text.
    QStringList texts;
    if (window.layout())
        for (const reports::LayoutPage& page : window.layout()->pages())
            for (const reports::LayoutItem& item : page.items)
                texts << item.text;
    return texts;
}

// Adds a line to the delivery as its editor does: the base quantity and the value from the
// line's unit, quantity and price.
void addDeliveryLine(const test::DeliveryFixture& f, int position, const QString& article, const QString& unit,
                     const char* ratio, const char* quantity, const char* price)
{
    using DL = deliveries::DeliveryLine::Column;
    // The line goes into a delivery that already exists: the records are opened for modifying
    // under the fixture's own key, so the fixture must have been built before.
    deliveries::DeliveryRecords records =
        deliveries::DeliveryRecords::open(f.firm, test::DeliveryFixture::deliveryKey(), EditorMode::Modify);
    // The result of the parse is dereferenced unchecked, so ratio, quantity and price must be
    // texts that Decimal can read.
    const auto number = [](const char* text) { return *Decimal::fromString(QString::fromLatin1(text)); };
    // Comes before the record is filled because two fields need it: Cantitate stores it, and the
    // line value is worked out from the price and this base quantity, not from the quantity in the
    // line's own unit.
    const Decimal base = deliveries::deliveryBaseQuantity(number(ratio), number(quantity));
    db::RecordSet& lines = *records.lines;
    lines.addNew();
    lines.setValue(DL::Pozitia, position);
    lines.setValue(DL::CodMaPf, article);
    lines.setValue(DL::UmSupl, unit);
    lines.setValue(DL::Raport, number(ratio).toVariant());
    lines.setValue(DL::CantitateSupl, number(quantity).toVariant());
    lines.setValue(DL::Cantitate, base.toVariant());
    // The same unit is stored as the line's own and as the base unit, which fits a ratio of 1, the
    // one used below.
    lines.setValue(DL::Um, unit);
    lines.setValue(DL::PretUnitar, number(price).toVariant());
    lines.setValue(DL::ValoareValuta, deliveries::deliveryLineValue(number(price), base).toVariant());
    lines.update();
}

// One text for both tests: the display and the printout must refuse a NUL in the same words.
const QString kNulRefused =
    QStringLiteral("Textul cautat contine un caracter nepermis (NUL). Stergeti-l si incercati din nou.");

} // namespace

// The stock of entries view: the lines that match the criteria filled in, with what remains of
// them; the conditions of the last selection kept for the printout.
class TestFrmIntrariSelectie : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The view, its procedures and its built-in reports go to three separate registries. The
        // report window and the report list are registered as well, since CmdPrint has to find
        // Frm_Report by name.
        registerEntries(WindowRegistry::instance(), db::ProcedureRegistry::instance(),
                        reports::BuiltInReports::instance());
        reports::registerReportWindows(WindowRegistry::instance());
        reports::registerAllReports();
    }
    // QtTest calls this after every data row, failed ones included. A report window left open
    // would be found by the next row's find(), and the rows that expect no report would fail for
    // the wrong reason.
    void cleanup()
    {
        WindowRegistry::instance().unload(QStringLiteral("Frm_Report"));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Intrari_Selectie"));
    }

    void selecting_data()
    {
        // One row is one criterion: box is the object name of the field to fill, text is what goes
        // into it, and onlyConsumed is the state of Check_Ramas. Expected are either the lines or
        // the message, not both.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onlyConsumed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message"); // empty: the grids show the lines
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // The code is typed in lower case on purpose: the match must not depend on case, on
            // either engine.
            QTest::newRow(name + " article") << engine << "Cod_MA_PF"
                                             << "mat-2" << false << QStringList{"IMP-1/2"} << "";
            // The period starts on 1 March 2024 and the entry is dated 15 March 2024, so all three
            // of its lines fall inside.
            QTest::newRow(name + " start of the period")
                << engine << "Inceput"
                << "01.03.2024" << false << QStringList{"IMP-1/1", "IMP-1/2", "IMP-1/3"} << "";
            QTest::newRow(name + " only consumed from") << engine << "Document_Numar"
                                                        << "IMP-1" << true << QStringList{"IMP-1/3"} << "";
            // The check box is ticked here, yet the view still reports that no criterion was
            // chosen: the box narrows a selection but does not count as one.
            QTest::newRow(name + " no criterion") << engine << ""
                                                  << "" << true << QStringList{} << "Nu s-a selectat nici un criteriu";
            // 99 is a readable number that matches no line, which separates "nothing found" from
            // the unreadable number in the next row.
            QTest::newRow(name + " no row")
                << engine << "Art_DV"
                << "99" << false << QStringList{} << "Nici o inregistrare nu corespunde selectiei";
            // The text begins with a digit but is not a number as a whole, so it must be refused,
            // not read as 1. The message names the field by its label, "Articol DV", and not by
            // its object name.
            QTest::newRow(name + " unreadable number")
                << engine << "Art_DV"
                << "1 OR 1=1" << false << QStringList{} << "Valoare nerecunoscuta in : Articol DV (se asteapta un numar)";
            // A NUL typed or pasted into a text box is refused before any SQL is made of it.
            QTest::newRow(name + " NUL in a text box")
                << engine << "Document_Numar" << QStringLiteral("IMP") + QChar(0) + QStringLiteral("-1") << false
                << QStringList{} << kNulRefused;
            // The NUL stands at the end here and in the middle in the row above, so the refusal
            // covers both places as well as both kinds of field.
            QTest::newRow(name + " NUL in a list box")
                << engine << "Cod_Magazie" << QStringLiteral("M1") + QChar(0) << false << QStringList{} << kNulRefused;
        }
    }
    void selecting()
    {
        TARVIX_ENGINE();
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, onlyConsumed);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        test::EntryFixture f(engine);
        // Done for every row, before the view opens. Only the "only consumed from" row depends on
        // it; the others show that a partly consumed line is still listed when the box is not
        // ticked.
        f.consume(3, Decimal(1));
        Frm_Intrari_Selectie* view = openStockView();
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("Selectie Stoc Intrari"));
        // A criterion is either a plain text box or a list box, so both kinds are tried under the
        // same name. setEditText() puts the text in without choosing from the list, which lets
        // unlisted text through to the view's own checks.
        if (auto* edit = view->findChild<QLineEdit*>(box))
            edit->setText(text);
        else if (auto* combo = view->findChild<ui::LookupCombo*>(box))
            combo->setEditText(text);
        view->findChild<QCheckBox*>(QStringLiteral("Check_Ramas"))->setChecked(onlyConsumed);
        test::click(view, QStringLiteral("CmdOK"));
        const auto* lineGrid = view->findChild<ui::DataGrid*>(QStringLiteral("Grid_Intrari"));
        const QString condition = view->findChild<QLabel*>(QStringLiteral("Txt_Conditie_Int"))->text();
        // A refused or empty selection must leave nothing behind: exactly one message, no grid,
        // and no condition text that a later printout could take for a real one.
        if (!message.isEmpty()) {
            QCOMPARE(test::shownTexts(), QStringList{message});
            QVERIFY(lineGrid->isHidden());
            QVERIFY(condition.isEmpty());
            return;
        }
        QVERIFY(test::shownTexts().isEmpty());
        QVERIFY(lineGrid->isVisible());
        QCOMPARE(stockLinesShown(view), lines);
        QCOMPARE(lineGrid->caption(5), QStringLiteral("Cantitate Ramasa"));
        // Headings in words and dates as the user writes them, the same on both engines.
        for (int column = 0; column < lineGrid->fieldCount(); ++column)
            if (!lineGrid->column(column).hidden)
                QVERIFY2(!lineGrid->caption(column).contains(u'_'), qPrintable(lineGrid->caption(column)));
        QCOMPARE(lineGrid->caption(7), QStringLiteral("Document Data"));
        QCOMPARE(lineGrid->cellText(0, 7), DisplayFormat::shortDate(QDate(2024, 3, 15)));
        QVERIFY(!condition.isEmpty());
        // The comparison of remaining with entered quantity must close the condition when the box
        // is ticked and must be absent from its end when it is not; comparing with onlyConsumed
        // checks both directions.
        QCOMPARE(condition.endsWith(QStringLiteral("Magazie_Continut.Cantitate_ramasa <> Magazie_Continut.Cantitate")),
                 onlyConsumed);
        // No consumption rows exist yet: the lower grid is empty.
        QCOMPARE(view->findChild<ui::DataGrid*>(QStringLiteral("Grid_Iesiri"))->recordCount(), 0);
    }

    // A delivery with two lines of one product (PF-1: 36 and 4 BUC) whose closing took 10.5 KG
    // of MX from one stock row: the row shows once under the stock line, beside the product's
    // 40 BUC in the delivery, and prints once.
    void consumptionRowOnce_data() { test::addEngineRows(); }
    void consumptionRowOnce()
    {
        TARVIX_ENGINE();
        test::ConsumptionFixture f(engine);
        test::useShippedDefinitions();
        // Sets up 100 of MX in stock row S1/1, a second delivery line with 4 BUC of PF-1, and a
        // need of 10.5 MX for that product. All of it has to be in place before the delivery is
        // closed.
        TARVIX_DB({
            f.addStock(QStringLiteral("S1"), QDate(2024, 1, 5), QDate(2024, 1, 5), 1, QStringLiteral("MX"),
                       QStringLiteral("100"));
            addDeliveryLine(f, 3, QStringLiteral("PF-1"), QStringLiteral("BUC"), "1", "4", "2");
            f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("10.5"), QStringLiteral("0"));
            f.makeFilter();
        });
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY2(closed.Succeeded, qPrintable(closed.message));
        // Checked before the view is opened, so that a doubled row in the grid can only come from
        // how the view reads the data and not from the closing.
        QCOMPARE(f.consumption(), QStringList{QStringLiteral("S1/1 10.5 10.5 0 100")});

        Frm_Intrari_Selectie* view = openStockView();
        QVERIFY(view);
        view->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF"))->setEditText(QStringLiteral("MX"));
        test::click(view, QStringLiteral("CmdOK"));
        QVERIFY(test::shownTexts().isEmpty());
        QCOMPARE(stockLinesShown(view), QStringList{QStringLiteral("S1/1")});
        const auto* consumption = view->findChild<ui::DataGrid*>(QStringLiteral("Grid_Iesiri"));
        // The delivery has two lines of PF-1. Joining the consumption row to them line by line
        // would show it twice, so the count matters as much as the values.
        QCOMPARE(consumption->recordCount(), 1);
        QCOMPARE(test::shortNumber(consumption->cellValue(0, 1)), QStringLiteral("10.5"));  // Consum_Cantitate
        QCOMPARE(consumption->cellValue(0, 7).toString(), QStringLiteral("PF-1"));           // PF_Obtinut
        // The quantities of both lines are added up, 36 + 4 = 40; the value below covers both
        // lines as well, 80 for the 40 BUC.
        QCOMPARE(test::shortNumber(consumption->cellValue(0, 8)), QStringLiteral("40"));    // Cant. Exportata
        QCOMPARE(test::shortNumber(consumption->cellValue(0, 11)), QStringLiteral("80"));   // Valoare Valuta

        test::click(view, QStringLiteral("CmdPrint"));
        // Uses find() and not show(): the window must already have been opened by the click.
        auto* report =
            qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        QVERIFY(report);
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        const QStringList texts = reportTexts(*report);
        // Counts the texts instead of looking for one, because a consumption row printed twice
        // would still contain the right values.
        QCOMPARE(texts.count(QStringLiteral("LIV-1")), 1);
        // The report prints numbers in the user's locale, so the expected texts are put together
        // with its decimal sign: four decimals for the consumed quantity, two for the delivered
        // one.
        const QString point = QLocale().decimalPoint();
        QCOMPARE(texts.count(QStringLiteral("10") + point + QStringLiteral("5000")), 1);
        QCOMPARE(texts.count(QStringLiteral("40") + point + QStringLiteral("00")), 1);
    }

    // "Tipareste" opens the stock printout of the view's selection, handed over typed: the
    // display runs first when nothing is shown; without a criterion every entry prints and the
    // filter line says so.
    void printing_data()
    {
        // The printed column lists the article codes expected on paper, in upper case, although
        // the criterion is typed in lower case.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("article");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("message"); // empty: the report opens
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " article") << engine << "mat-2" << QStringList{"MAT-2"} << "";
            QTest::newRow(name + " no criterion") << engine << "" << QStringList{"MAT-1", "MAT-2", "MAT-3"} << "";
            QTest::newRow(name + " NUL in the article")
                << engine << QStringLiteral("mat-2") + QChar(0) << QStringList{} << kNulRefused;
        }
    }
    void printing()
    {
        TARVIX_ENGINE();
        QFETCH(QString, article);
        QFETCH(QStringList, printed);
        QFETCH(QString, message);
        test::EntryFixture f(engine);
        test::useShippedDefinitions();
        Frm_Intrari_Selectie* view = openStockView();
        QVERIFY(view);
        view->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF"))->setEditText(article);
        auto* print = view->findChild<QPushButton*>(QStringLiteral("CmdPrint"));
        // The button must work on a freshly opened view, before anything has been displayed.
        QVERIFY(print->isEnabled());
        test::click(view, QStringLiteral("CmdPrint"));
        if (!message.isEmpty()) {
            QCOMPARE(test::shownTexts(), QStringList{message});
            QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
            return;
        }
        QVERIFY(test::shownTexts().isEmpty());

        auto* report =
            qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        QVERIFY(report);
        QCOMPARE(report->request().code, QStringLiteral("STOC_INTRARI"));
        // The pointer is null when the payload holds another type, so the check below proves the
        // selection arrived as a StockSelection.
        const auto* selection = report->request().payload.as<entries::StockSelection>();
        QVERIFY(selection);
        // The values bound to the condition must be those of the view's last selection, so that
        // the paper and the screen cannot differ.
        QCOMPARE(selection->lines.condition.params, view->lastSelection().lines.condition.params);
        QCOMPARE(report->windowTitle(), QStringLiteral("Stoc_Intrari"));
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        const QStringList texts = reportTexts(*report);
        // Each code is checked both ways: for mat-2, MAT-2 must be printed and MAT-1 and MAT-3
        // must not.
        for (const QString& a : {QStringLiteral("MAT-1"), QStringLiteral("MAT-2"), QStringLiteral("MAT-3")})
            QCOMPARE(texts.contains(a), printed.contains(a));
        QCOMPARE(texts.contains(QStringLiteral("Filtru: toate intrarile")), article.isEmpty());
        // With a criterion the view shows what it printed.
        QCOMPARE(view->findChild<ui::DataGrid*>(QStringLiteral("Grid_Intrari"))->isVisible(), !article.isEmpty());
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestFrmIntrariSelectie)
#include "tst_frm_intrari_selectie.moc"
