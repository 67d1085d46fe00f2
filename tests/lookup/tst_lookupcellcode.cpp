/*
 * Runs lookups of a typed code against both database engines and checks the answer, the cells
 * written, the result text and the message box. The first test is table driven: a row names a kind
 * of request, the test builds it, calls LookupCellCode and compares the whole line with the
 * fixture's line plus the listed changes. The second types into a visible grid whose
 * beforeCellUpdate handler calls CheckTypedCode, so the lookup decides what the cell stores or
 * whether the edit is refused. Its steps build on one another, as they edit the same line.
 */
#include "LookupFixture.h"

#include "lookup/GridLookupTarget.h"
#include "lookup/LookupCellCode.h"
#include "lookup/LookupWindows.h"

using namespace tarvix;
using namespace tarvix::test;

class TestLookupCellCode : public QObject {
    Q_OBJECT

private slots:
    // The second test needs this: a code that is not found opens the pick list, which has to be
    // registered by then.
    void initTestCase() { registerLookupWindows(ui::WindowRegistry::instance()); }

    // A table of requests of every kind on both engines: what the lookup answers, the cells it
    // writes (numbers stay numbers), the text the window shows and the box of a code not found.
    void requests_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        // An entry such as "5=73181500000" means that column 5 must end up holding that text, and
        // "9=-" that column 9 must be Null. Columns not listed must keep what the fixture put
        // there.
        QTest::addColumn<QStringList>("changed"); // column=value of each cell written
        QTest::addColumn<QString>("text");
        const QString screw = QStringLiteral("ȘURUB-1");
        // A case is written once and run on both engines, so the engines are held to the same
        // answers and the same texts.
        struct Case {
            const char* name;
            const char* kind;
            QString typed;
            bool found;
            QStringList changed;
            QString text;
        };
        // The two articles differ in origin and weight: ȘURUB-1 lists no column 10, so the origin
        // already in the line must stay, and its Null weight must empty column 9; PIULIȚĂ brings
        // 10=IT and 9=0.01. PIULIȚĂ-2 does exist in the article table, so its failure has to come
        // from the request's own condition on the goods kind. The separator tells the modes apart:
        // " : " for tables and "  -  " for the tariff.
        const QList<Case> cases = {
            {"table mode: a country in other case",
             "country",
             "ro",
             true,
             {"1=RO"},
             QStringLiteral("VALOARE GASITA: RO : România")},
            {"table mode: not found", "country", "QQ", false, {}, "VALOARE NEGASITA : QQ"},
            {"nine pairs: no origin keeps the cell's, a Null weight empties it",
             "article",
             QStringLiteral("șurub-1"),
             true,
             {QStringLiteral("2=ȘURUB-1"), QStringLiteral("3=Șurub oțel"), "4=BUC", "5=73181500000", "6=2.5", "7=MA",
              "8=Steel screw", "9=-"},
             QStringLiteral("VALOARE GASITA: ȘURUB-1 : Șurub oțel")},
            {"nine pairs: the origin comes with the article",
             "article",
             QStringLiteral("piuliță"),
             true,
             {QStringLiteral("2=PIULIȚĂ"), QStringLiteral("3=Piuliță"), "4=BUC", "5=73181600000", "6=0.4", "7=MA",
              "8=Nut", "9=0.01", "10=IT"},
             QStringLiteral("VALOARE GASITA: PIULIȚĂ : Piuliță")},
            {"table mode: another goods kind is not found",
             "article",
             QStringLiteral("PIULIȚĂ-2"),
             false,
             {},
             QStringLiteral("VALOARE NEGASITA : PIULIȚĂ-2")},
            {"no pairs: found, nothing copied",
             "no pairs",
             screw,
             true,
             {},
             QStringLiteral("VALOARE GASITA: ȘURUB-1 : Șurub oțel")},
            {"two rows: the first",
             "two rows",
             "P",
             true,
             {QStringLiteral("2=PIULIȚĂ")},
             QStringLiteral("VALOARE GASITA: PIULIȚĂ : Piuliță")},
            {"tariff mode",
             "tariff",
             "02011000000",
             true,
             {"5=02011000000"},
             "VALOARE GASITA: 02011000000  -  Carcase sau semicarcase de bovine, proaspete sau refrigerate"},
            {"tariff mode: the 8-character code",
             "tariff",
             "02011000",
             true,
             {"5=02011000000"},
             "VALOARE GASITA: 02011000000  -  Carcase sau semicarcase de bovine, proaspete sau refrigerate"},
            {"tariff mode: not in force at the date",
             "tariff",
             "08051010000",
             false,
             {},
             "VALOARE NEGASITA : 08051010000"},
        };
        // Ten cases on two engines make twenty rows, with the engine's name in front so that a
        // failure shows where it happened.
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.kind) << c.typed << c.found << c.changed << c.text;
    }
    // The cells are compared as texts, so a number stored as the text 2.5 would pass that
    // comparison. That is why the last check looks at the type of the Price cell for the articles
    // found.
    void requests()
    {
        TARVIX_ENGINE();
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QStringList, changed);
        QFETCH(QString, text);
        // The expected line starts from the fixture's cells, and the changes are laid over it by
        // column number, so a cell written without being listed fails too. section with a start of
        // 1 and no end keeps everything after the first equals sign. The result text starts as
        // "earlier" to prove that both a hit and a miss replace it.
        TARVIX_DB({
            LookupFixture f(engine);
            LookupRequest request;
            if (kind == QLatin1String("country")) {
                request = f.country(typed);
            } else if (kind == QLatin1String("article")) {
                request = f.article(typed);
            } else if (kind == QLatin1String("no pairs")) {
                request = f.article(typed);
                // Without pairs there is nothing to copy, yet the lookup must still answer true
                // and name the code and description.
                request.pairs.clear();
            } else if (kind == QLatin1String("two rows")) {
                request = f.article(typed);
                // This query has no placeholder, so the parameters are cleared with it, and it
                // returns several rows whatever was typed. The ORDER BY makes "the first row" the
                // same on both engines: PIULIȚĂ.
                request.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO FROM Articole_Proba ORDER BY Cod_MA_PF");
                request.params.clear();
                // The article request's pairs reach further than the two columns this query
                // selects, so they give way to a single one.
                request.pairs = QList<LookupPair>({{Article, 0}});
            } else {
                // The date decides the last case: 08051010000 must count as not found on 1 January
                // 2008.
                request = LookupFixture::tariff(typed, QDate(2008, 1, 1));
            }
            request.target = std::make_shared<GridLookupTarget>(f.grid);
            request.resultText = QStringLiteral("earlier");
            QStringList expected = f.cells();
            for (const QString& cell : changed)
                expected[cell.section(QLatin1Char('='), 0, 0).toInt()] = cell.section(QLatin1Char('='), 1);

            QCOMPARE(LookupCellCode(request), found);
            QCOMPARE(f.cells(), expected);
            QCOMPARE(request.resultText, text);
            if (found) {
                // A hit must stay silent. This needs a message log that is empty when the row
                // starts, whatever earlier rows put in it.
                QVERIFY(MessageBox::log().isEmpty());
            } else {
                // A miss shows exactly one box, naming the code as it was typed.
                QCOMPARE(MessageBox::log().size(), 1);
                QCOMPARE(MessageBox::log().first().text, QStringLiteral("NU GASESC : ") + request.value);
                QCOMPARE(MessageBox::log().first().title, QStringLiteral("Mesaj"));
                QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            }
            if (kind == QLatin1String("article") && found)
                QVERIFY(f.grid.cellValue(0, Price).typeId() != QMetaType::QString);
        });
    }

    // A document grid's code cell: a code found is stored as the list holds it; a code not
    // found opens the pick list, whose row is stored; a code that neither finds is refused and
    // never stored. An 8-character tariff code is stored as the 11-character one.
    void typedCodes_data() { test::addEngineRows(); }
    void typedCodes()
    {
        TARVIX_ENGINE();
        // The order of the steps matters. "ro" is stored as RO; "zz" is not found and is replaced
        // by the first country of the list; "yy" is refused, and the cell must still hold that
        // first country. After the refusal the editor is still open with "yy" in it, so Escape
        // drops the text before the tariff cell is edited.
        TARVIX_DB({
            LookupFixture f(engine);
            f.grid.show();
            QString shown;
            bool emptyList = false;
            f.grid.events().beforeCellUpdate = [&](ui::GridCellChange& change) {
                // The return value decides the edit: true lets the change through, false refuses
                // it. On a hit the cell ends up with the code as the table has it, not as typed,
                // so the handler's work goes beyond a yes or no.
                if (change.column == Country) {
                    // Two requests are passed on: one looks for the typed code, the other, with no
                    // typed code, fills the pick list after a miss.
                    LookupRequest list = f.country(QString(), false);
                    // emptyList is captured by reference, so the test can turn it on later and the
                    // same handler then offers a list without rows.
                    if (emptyList)
                        list.sql = QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari WHERE 1 = 0");
                    return CheckTypedCode(f.grid, change, f.country(change.newValue.toString()), list, shown);
                }
                // Both tariff requests carry an empty code, so the code to look for can come from
                // change alone. Typing 02011000 must still find 02011000000.
                if (change.column == Tariff)
                    return CheckTypedCode(f.grid, change, LookupFixture::tariff(QString(), QDate(2024, 3, 5)),
                                          LookupFixture::tariff(QString(), QDate(2024, 3, 5)), shown);
                // Edits in the other columns pass without a lookup.
                return true;
            };

            QVERIFY(typeIntoCell(f.grid, Country, QStringLiteral("ro")));
            QCOMPARE(f.grid.cellValue(0, Country).toString(), QStringLiteral("RO"));
            QCOMPARE(shown, QStringLiteral("VALOARE GASITA: RO : România"));

            // Not found: the box, then the pick list on the first country; Enter takes it.
            const QString first =
                f.common.scalar(QStringLiteral("SELECT Tara_COD FROM Tari ORDER BY Tara_COD")).toString();
            inPickList([](Frm_CautareTabele& list) {
                // The list request has no typed code, so the window opens on its first row, and
                // Enter takes the lowest country code, the one read into first.
                QTest::keyClick(list.findChild<DataGrid*>(QStringLiteral("GridCautare")), Qt::Key_Return);
            });
            QVERIFY(typeIntoCell(f.grid, Country, QStringLiteral("zz")));
            QCOMPARE(MessageBox::log().last().text, QStringLiteral("NU GASESC : zz"));
            QCOMPARE(f.grid.cellValue(0, Country).toString(), first);
            QVERIFY(shown.startsWith(QStringLiteral("VALOARE GASITA: ") + first + QStringLiteral(" : ")));

            // Not found and nothing to pick: refused, the cell keeps its code.
            emptyList = true;
            inPickList([](Frm_CautareTabele& list) { list.close(); });
            QVERIFY(!typeIntoCell(f.grid, Country, QStringLiteral("yy")));
            QCOMPARE(f.grid.cellValue(0, Country).toString(), first);
            QCOMPARE(shown, QStringLiteral("VALOARE NEGASITA : yy"));
            QTest::keyClick(f.grid.cellEditor(), Qt::Key_Escape);

            QVERIFY(typeIntoCell(f.grid, Tariff, QStringLiteral("02011000")));
            QCOMPARE(f.grid.cellValue(0, Tariff).toString(), QStringLiteral("02011000000"));
            QCOMPARE(
                shown,
                QStringLiteral(
                    "VALOARE GASITA: 02011000000  -  Carcase sau semicarcase de bovine, proaspete sau refrigerate"));
        });
    }
};

QTEST_MAIN(TestLookupCellCode)
#include "tst_lookupcellcode.moc"
