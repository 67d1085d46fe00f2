/*
 * Drives the stock card window as a user would: an article is chosen, criteria are typed, a button
 * is clicked, and what the widgets show is compared with expected texts. Windows are opened by
 * name through the shared WindowRegistry, which is filled once before the tests and emptied of the
 * card and the report after each run. A firm has to be created before the card opens, and printing
 * is followed from the card into the report window and its laid-out texts. Widgets are found by
 * object name, so renaming one in the window breaks these tests at run time, not at compile time.
 */
#include "StockCardFirm.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/Locales.h"
#include "support/ShippedData.h"
#include "support/ShownTexts.h"

#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/StockPrintouts.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/BuiltInReports.h"
#include "reports/logic/ReportRegistration.h"
#include "stock/Frm_Fisa_Magazie.h"
#include "stock/StockCardRegistration.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// The result is null if the registry shows nothing under this name or a window of another type.
// The window stays with the registry, so callers must not delete it.
Frm_Fisa_Magazie* openStockCard()
{
    return qobject_cast<Frm_Fisa_Magazie*>(WindowRegistry::instance().show(QStringLiteral("Frm_Fisa_Magazie")));
}

// A line edit of that name is tried first and a label second, which lets callers ignore the kind
// of widget. The label is dereferenced unchecked, so the name must belong to one of the two.
QString shownText(const QWidget* card, const char* name)
{
    if (const auto* box = card->findChild<QLineEdit*>(QLatin1String(name)))
        return box->text();
    return card->findChild<QLabel*>(QLatin1String(name))->text();
}

// The four figures as the card shows them: in, out, selection, total.
QStringList figures(const QWidget* card)
{
    // This order matches the figures column of the test table, since the lists are compared
    // position by position.
    return {shownText(card, "Txt_Total_Intrat"), shownText(card, "Txt_Total_Iesit"),
            shownText(card, "Txt_Stoc_Selectie"), shownText(card, "Txt_Stoc_Total")};
}

// The rows a list shows, its first cells joined; "hidden" for a hidden list.
QString listShown(const QWidget* card, const char* name, int column)
{
    // isHidden reports only an explicit hide of the grid itself, whereas isVisible would also be
    // false when a parent is not on screen. A shown list without rows gives an empty string, so it
    // cannot be mistaken for a hidden one.
    const auto* grid = card->findChild<ui::DataGrid*>(QLatin1String(name));
    if (grid->isHidden())
        return QStringLiteral("hidden");
    QStringList rows;
    for (int row = 0; row < grid->recordCount(); ++row)
        rows << grid->cellValue(row, column).toString();
    return rows.join(u',');
}

// The texts of all pages are flattened into one list in layout order. A report that has no layout
// gives an empty list, so a later search fails with a plain mismatch instead of a null access.
QStringList reportTexts(const reports::Frm_Report& window)
{
    QStringList texts;
    if (window.layout())
        for (const reports::LayoutPage& page : window.layout()->pages())
            for (const reports::LayoutItem& item : page.items)
                texts << item.text;
    return texts;
}

} // namespace

// The stock card window over the worked firm: the article and the criteria typed, "Afiseaza
// Stoc", the lists and the figures in the user's notation; "Tipareste".
class TestStockCardWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test. The default locale is set ahead of any window
    // because the expected texts use Romanian notation, such as 1.234,500000. The registrations go
    // into process-wide instances and so are not repeated per test.
    void initTestCase()
    {
        QLocale::setDefault(test::kRomanian);
        registerStockCard(WindowRegistry::instance(), db::ProcedureRegistry::instance());
        entries::registerStockPrintouts(reports::BuiltInReports::instance());
        reports::registerReportWindows(WindowRegistry::instance());
        reports::registerAllReports();
    }
    // This runs after every data row, also after a failed one, so the next row opens a fresh card
    // with empty boxes. The test's local firm is already destroyed by then.
    void cleanup()
    {
        WindowRegistry::instance().unload(QStringLiteral("Frm_Report"));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Fisa_Magazie"));
    }

    // One optional box is typed besides the article; an empty box name means the article alone.
    // The condition column expects captions and user notation, not the SQL text.
    void display_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("articleLine");
        QTest::addColumn<QString>("entries"); // the entry numbers shown
        QTest::addColumn<QString>("outputs"); // the delivery numbers shown
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("condition"); // Txt_Conditie, in the user's words
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " article") << engine << "MX" << "" << "" << "MX // KG // MX denumire // "
                                             << "E1,E2,O'Brien" << "ALTA-E2,LIV-1"
                                             << QStringList{"1.234,500000", "14,000000", "1.220,500000",
                                                            "1.220,500000"}
                                             << "Cod MA / PF = MX";
            // The only matching entry has no outputs, so that list is hidden and the out figure
            // reads 0,000000.
            QTest::newRow(name + " apostrophe") << engine << "MX" << "Document_Numar" << "O'Brien"
                                                << "MX // KG // MX denumire // " << "O'Brien" << "hidden"
                                                << QStringList{"34,500000", "0,000000", "34,500000", "1.220,500000"}
                                                << "Cod MA / PF = MX, Document Numar = O'Brien";
            QTest::newRow(name + " one entry line") << engine << "MY" << "" << "" << "MY // KG // MY denumire // "
                                                    << "O'Brien" << "hidden"
                                                    << QStringList{"7,000000", "0,000000", "7,000000", "7,000000"}
                                                    << "Cod MA / PF = MY";
            // With no entry to take names from, the article line falls back to the bare code. Both
            // lists hide, yet the total still shows the article's full stock.
            QTest::newRow(name + " no line") << engine << "MX" << "Art_DV" << "99" << "MX" << "hidden" << "hidden"
                                             << QStringList{"0,000000", "0,000000", "0,000000", "1.220,500000"}
                                             << "Cod MA / PF = MX, Articol DV = 99";
            // The start is given as 2024-02-01 and must come back as 01.02.2024 in the condition
            // line. E1 is earlier, so the selection is 200 + 34.5 - 4 = 230.5.
            QTest::newRow(name + " period") << engine << "MX" << "Inceput" << "2024-02-01"
                                            << "MX // KG // MX denumire // " << "E2,O'Brien" << "ALTA-E2"
                                            << QStringList{"234,500000", "4,000000", "230,500000",
                                                           "1.220,500000"}
                                            << "Cod MA / PF = MX, Perioada de la 01.02.2024";
        }
    }
    void display()
    {
        TARVIX_ENGINE();
        QFETCH(QString, article);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, articleLine);
        QFETCH(QString, entries);
        QFETCH(QString, outputs);
        QFETCH(QStringList, figures);
        QFETCH(QString, condition);
        std::unique_ptr<test::StockCardFirm> f;
        TARVIX_DB(f = std::make_unique<test::StockCardFirm>(engine));
        Frm_Fisa_Magazie* card = openStockCard();
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Fisa de magazie MA / PF"));
        // The choice is verified on its own, so a missing article fails here and not later as a
        // wrong figure.
        QVERIFY(test::chooseInBox(card->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF")), article));
        if (!box.isEmpty())
            test::typeIntoBox(card->findChild<QLineEdit*>(box), text);
        test::click(card, QStringLiteral("CmdOK"));
        // An empty message log shows that the display was accepted; otherwise the comparisons
        // below would be reading a card that was never filled.
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(shownText(card, "Label1"), articleLine);
        // Column 3 holds the document number in both lists: the entry's in one, the delivery's in
        // the other.
        QCOMPARE(listShown(card, "Grid_Intrari", 3), entries);
        QCOMPARE(listShown(card, "Grid_Iesiri", 3), outputs);
        // The leading :: is required because the fetched local variable figures hides the helper
        // function of the same name.
        QCOMPARE(::figures(card), figures);
        QCOMPARE(shownText(card, "Txt_Conditie"), condition);
        // Dates as the user writes them and headings in words, the same on both engines.
        static const QRegularExpression userDate(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
        // An underscore or a lower-case first letter marks a raw field name: Document_Numar would
        // be caught, Document Numar passes.
        static const QRegularExpression fieldName(QStringLiteral("_|^[a-z]"));
        // The date columns differ between the lists, 4 and 7 for entries against 4 and 6 for
        // outputs, so a change of the column order must be carried over here.
        for (const auto& [name, dateColumns] : {std::pair{"Grid_Intrari", QList<int>{4, 7}},
                                                 std::pair{"Grid_Iesiri", QList<int>{4, 6}}}) {
            const auto* grid = card->findChild<ui::DataGrid*>(QLatin1String(name));
            if (grid->isHidden())
                continue;
            // Hidden columns are skipped because the user never sees their captions.
            for (int column = 0; column < grid->fieldCount(); ++column)
                if (!grid->column(column).hidden)
                    QVERIFY2(!fieldName.match(grid->caption(column)).hasMatch(), qPrintable(grid->caption(column)));
            // cellText is checked here, not cellValue, since the rule concerns the text on screen.
            // An empty date is allowed.
            for (int row = 0; row < grid->recordCount(); ++row)
                for (int column : dateColumns)
                    QVERIFY2(grid->cellText(row, column).isEmpty() || userDate.match(grid->cellText(row, column)).hasMatch(),
                             qPrintable(grid->cellText(row, column)));
        }
    }

    // A display that is refused (no article; text in a number box) leaves what the last
    // display showed, the condition line emptied.
    void refusedDisplay_data()
    {
        // An empty article stands for clearing the combo, and an empty position for leaving the
        // number box blank, so each row triggers just one of the two refusals.
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("message");
        QTest::newRow("no article") << "" << "" << "Cod MA/PF  -  Obligatoriu de completat !";
        QTest::newRow("text in a number box") << "MX" << "unu"
                                              << "Valoare nerecunoscuta in : Document Pozitia (se asteapta un numar)";
    }
    void refusedDisplay()
    {
        QFETCH(QString, article);
        QFETCH(QString, position);
        QFETCH(QString, message);
        std::unique_ptr<test::StockCardFirm> f;
        TARVIX_DB(f = std::make_unique<test::StockCardFirm>(db::Engine::Sqlite));
        Frm_Fisa_Magazie* card = openStockCard();
        auto* articleBox = card->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF"));
        // A successful display of MY comes first, so that there is something for the refused one
        // to leave in place. Its figures are kept for the comparison at the end.
        QVERIFY(test::chooseInBox(articleBox, QStringLiteral("MY")));
        test::click(card, QStringLiteral("CmdOK"));
        const QStringList shown = figures(card);
        // Clearing goes through a null value, while a real article is chosen through the helper as
        // in the other tests.
        if (article.isEmpty())
            articleBox->setValue(QVariant());
        else
            QVERIFY(test::chooseInBox(articleBox, article));
        test::typeIntoBox(card->findChild<QLineEdit*>(QStringLiteral("Document_Pozitia")), position);
        test::click(card, QStringLiteral("CmdOK"));
        // The whole log must be this single message, which also proves that the first display
        // raised none.
        QCOMPARE(test::shownTexts(), QStringList{message});
        QCOMPARE(shownText(card, "Txt_Conditie"), QString());
        // In the second case the combo already holds MX, so a label still reading MY shows that
        // the refusal came before any part of the card was refilled.
        QCOMPARE(shownText(card, "Label1"), QStringLiteral("MY // KG // MY denumire // "));
        QCOMPARE(figures(card), shown);
        QCOMPARE(listShown(card, "Grid_Intrari", 3), QStringLiteral("O'Brien"));
    }

    // "Tipareste" needs the article; before any display it displays first; the printout shows
    // what the card shows.
    void printing_data() { test::addEngineRows(); }
    // Three prints follow each other: one refused for lack of an article, one that has to display
    // first, and one after a filter was edited without displaying again.
    void printing()
    {
        TARVIX_ENGINE();
        std::unique_ptr<test::StockCardFirm> f;
        TARVIX_DB(f = std::make_unique<test::StockCardFirm>(engine));
        test::useShippedDefinitions();
        Frm_Fisa_Magazie* card = openStockCard();
        test::click(card, QStringLiteral("CmdPrint"));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Cod MA/PF  -  Obligatoriu de completat !")});
        // The refusal must also stop the report window from opening, not just show a message.
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        // The log is emptied so that the check after the next print sees only messages raised by
        // that print.
        ui::MessageBox::clearLog();

        QVERIFY(test::chooseInBox(card->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF")), QStringLiteral("MX")));
        test::click(card, QStringLiteral("CmdPrint"));
        QCOMPARE(test::shownTexts(), QStringList());
        // CmdOK was never clicked, so a filled figure proves that printing ran the display itself.
        QCOMPARE(shownText(card, "Txt_Stoc_Selectie"), QStringLiteral("1.220,500000"));
        auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        QVERIFY(report);
        QCOMPARE(report->request().code, QStringLiteral("FISA_MAGAZIE"));
        // The failure text is checked before the contents, so a report that could not be built
        // fails with its own reason.
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        const QStringList texts = reportTexts(*report);
        // contains compares whole items, so each text must stand alone in the layout. The
        // condition appears with "Filtru: " in front of it.
        for (const QString& text : {QStringLiteral("MX // KG // MX denumire // "), QStringLiteral("1.220,500000"),
                                    QStringLiteral("Filtru: Cod MA / PF = MX"),
                                    QStringLiteral("O'Brien"), QStringLiteral("ALTA-E2"), QStringLiteral("LIV-1")})
            QVERIFY2(texts.contains(text), qPrintable(text + u'\n' + texts.join(u'|')));

        // Once shown, the card prints what it shows, the filters changed since or not.
        WindowRegistry::instance().unload(QStringLiteral("Frm_Report"));
        // The first report is unloaded beforehand, so the one found next must come from this
        // print. The typed filter alone would drop LIV-1, because O'Brien has no outputs; finding
        // LIV-1 in the new report therefore shows that the displayed selection was printed.
        test::typeIntoBox(card->findChild<QLineEdit*>(QStringLiteral("Document_Numar")), QStringLiteral("O'Brien"));
        test::click(card, QStringLiteral("CmdPrint"));
        report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        QVERIFY(report);
        QCOMPARE(shownText(card, "Txt_Conditie"), QStringLiteral("Cod MA / PF = MX"));
        QVERIFY(reportTexts(*report).contains(QStringLiteral("LIV-1")));
    }
};

// Widgets need a full application object, so this main creates one, unlike the guiless main used
// for the logic tests.
QTEST_MAIN(TestStockCardWindow)
#include "tst_stockcardwindow.moc"
