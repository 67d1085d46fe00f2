/*
 * Checks the stock card's logic without a window: how criteria boxes and a period become a
 * condition, which entry and output rows it selects, and how figures and texts come out of them.
 * In the conditions test, the boxes of a data row pass through the filter, the resulting condition
 * feeds both list procedures, and the two lists plus the article's stock give the four figures.
 * The tests of condition text, unreadable boxes and figure text open no firm, needing at most a
 * dialect. Expected rows and sums rest on the data StockCardFirm sets up, so the two must change
 * together.
 */
#include "StockCardFirm.h"

#include "support/Locales.h"

#include "database/Dialect.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryStock.h"
#include "stock/logic/StockCard.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;

namespace {

using Boxes = QMap<QString, QString>;

// The card's boxes in the stock criteria's order, those given filled.
QList<entries::CriterionBox> cardBoxes(const Boxes& filled)
{
    // A criterion missing from the map still gets a box, with empty text, because QMap::value
    // returns a default string. A key that matches no criterion is dropped without notice, so a
    // misspelt name in a test row widens the condition instead of failing here.
    QList<entries::CriterionBox> boxes;
    for (const entries::StockCriterion& c : entries::stockCriteria())
        boxes << entries::CriterionBox{c.name, c.tag, filled.value(c.name), c.label};
    return boxes;
}

// Each row as "field field …" of the fields given, numbers in their shortest notation.
QStringList cardRows(const db::ResultSet& rows, const QList<int>& fields)
{
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        // Text is taken as it is and anything else goes through shortNumber, so a quantity
        // compares as 34.5 whatever numeric type the engine returned.
        for (int field : fields)
            values << (rows.value(row, field).typeId() == QMetaType::QString ? rows.value(row, field).toString()
                                                                              : test::shortNumber(rows.value(row, field)));
        texts << values.join(u' ');
    }
    return texts;
}

} // namespace

// The stock card's procedures over the worked firm: the rows and totals of the entries and of
// the outputs under one condition, the stock of the selection and the article's stock.
class TestStockCard : public QObject {
    Q_OBJECT

private slots:
    // The last figure is the article's whole stock, so it stays at 1220.5 for MX however narrow
    // the condition gets, while the other three follow the selected rows.
    void conditions_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<Boxes>("boxes");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("entries");  // "number position quantity"
        QTest::addColumn<QStringList>("outputs");  // "delivery quantity waste entry"
        QTest::addColumn<QStringList>("figures");  // in, out, selection, total
        // The same cases are laid out once per engine, with the engine's name in front to keep the
        // row names distinct.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            const Boxes mx{{"Cod_MA_PF", "MX"}};
            // In is 1000 + 200 + 34.5 = 1234.5. Waste counts as output, so out is (4 + 0) + (8 +
            // 2) = 14, which leaves 1220.5.
            QTest::newRow(name + " article only")
                << engine << mx << "" << ""
                << QStringList{"E1 1 1000", "E2 1 200", "O'Brien 1 34.5"}
                << QStringList{"ALTA-E2 4 0 E2", "LIV-1 8 2 E1"} << QStringList{"1234.5", "14", "1220.5", "1220.5"};
            // E1 falls outside the condition and LIV-1, which draws on it, goes too. The selection
            // is 200 + 34.5 - 4 = 230.5.
            QTest::newRow(name + " warehouse and period")
                << engine << Boxes{{"Cod_MA_PF", "MX"}, {"Cod_Magazie", "M1"}} << "01.02.2024" << "31.03.2024"
                << QStringList{"E2 1 200", "O'Brien 1 34.5"} << QStringList{"ALTA-E2 4 0 E2"}
                << QStringList{"234.5", "4", "230.5", "1220.5"};
            // The period may be open at one end: without a start, only O'Brien drops out as too
            // late, giving 1200 - 14 = 1186.
            QTest::newRow(name + " end date only")
                << engine << mx << "" << "15.02.2024" << QStringList{"E1 1 1000", "E2 1 200"}
                << QStringList{"ALTA-E2 4 0 E2", "LIV-1 8 2 E1"} << QStringList{"1200", "14", "1186", "1220.5"};
            QTest::newRow(name + " apostrophe")
                << engine << Boxes{{"Cod_MA_PF", "MX"}, {"Document_Numar", "O'Brien"}} << "" << ""
                << QStringList{"O'Brien 1 34.5"} << QStringList{} << QStringList{"34.5", "0", "34.5", "1220.5"};
            // Document O'Brien has lines for both articles; for MY only position 2 with its 7 may
            // come up.
            QTest::newRow(name + " one entry line")
                << engine << Boxes{{"Cod_MA_PF", "MY"}} << "" << "" << QStringList{"O'Brien 2 7"} << QStringList{}
                << QStringList{"7", "0", "7", "7"};
            QTest::newRow(name + " no line") << engine << Boxes{{"Cod_MA_PF", "MX"}, {"Art_DV", "99"}} << "" << ""
                                             << QStringList{} << QStringList{}
                                             << QStringList{"0", "0", "0", "1220.5"};
        }
    }
    void conditions()
    {
        TARVIX_ENGINE();
        QFETCH(Boxes, boxes);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, figures);
        std::unique_ptr<test::StockCardFirm> f;
        // The pointer is declared before the macro so that the firm outlives the statement that
        // creates it.
        TARVIX_DB(f = std::make_unique<test::StockCardFirm>(engine));
        // The dialect comes from the open firm, so the condition is written for the engine that
        // will run it.
        const entries::TagFilter filter = stock::stockCardFilter(f->firm.dialect(), cardBoxes(boxes), start, end);
        stock::StockCardList in;
        stock::StockCardList out;
        Decimal total;
        TARVIX_DB({
            in = stock::stockCardEntries(f->firm, filter.condition);
            out = stock::stockCardOutputs(f->firm, filter.condition);
            total = stock::articleStock(f->firm, boxes.value(QStringLiteral("Cod_MA_PF")));
        });
        // The indexes pick number, position and quantity for entries, and delivery, quantity,
        // waste and entry for outputs. Row order is compared as well, so both procedures must
        // return a stable order.
        QCOMPARE(cardRows(*in.rows, {3, 5, 0}), entries);
        QCOMPARE(cardRows(*out.rows, {3, 0, 1, 5}), outputs);
        // Output 2 is the rows + 1: a single row shows, none hides the list.
        QCOMPARE(in.count, entries.size() + 1);
        QCOMPARE(in.shown(), !entries.isEmpty());
        QCOMPARE(out.shown(), !outputs.isEmpty());
        const stock::StockCardFigures shown = stock::stockCardFigures(in, out, total);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into several macro arguments.
        QCOMPARE((QStringList{shown.in.toShortString(), shown.out.toShortString(), shown.selection.toShortString(),
                              shown.total.toShortString()}),
                 figures);
        // The article line takes the first entry's unit and names.
        const QString article = boxes.value(QStringLiteral("Cod_MA_PF"));
        // Without entries there is no row to take a unit or name from, so the line is the bare
        // article code.
        QCOMPARE(stock::stockCardArticleLine(article, in),
                 entries.isEmpty() ? article : article + QStringLiteral(" // KG // ") + article
                                                   + QStringLiteral(" denumire // "));
    }

    // The condition's text, shown and printed: the boxes' clauses from Regim to Art_DV, then the
    // period, the start first; an apostrophe doubled in its literal.
    void conditionText()
    {
        const db::Dialect& sqlite = db::Dialect::of(db::Engine::Sqlite);
        // Empty period ends and empty boxes add no clause at all.
        QCOMPARE(stock::stockCardFilter(sqlite, cardBoxes({{"Cod_MA_PF", "MX"}}), QString(), QString()).conditionText,
                 QStringLiteral("Magazie_Continut.Cod_MA_PF = 'MX'"));
        const entries::TagFilter f = stock::stockCardFilter(
            sqlite, cardBoxes({{"Cod_MA_PF", "MX"}, {"Cod_Magazie", "M1"}, {"Document_Numar", "O'Brien"}}),
            QStringLiteral("01.02.2024"), QStringLiteral("31.03.2024"));
        // Only the part up to the first date is compared, which leaves the form of the date
        // literal open.
        QVERIFY2(f.conditionText.startsWith(QStringLiteral(
                     "Magazie_Continut.Cod_Magazie = 'M1' AND Magazie_Continut.Cod_MA_PF = 'MX' AND "
                     "Magazie_Continut.Document_Numar = 'O''Brien' AND Magazie_Continut.Document_Data >= ")),
                 qPrintable(f.conditionText));
        // A missing end clause fails here too, since indexOf then returns -1.
        QVERIFY(f.conditionText.indexOf(QStringLiteral(">=")) < f.conditionText.indexOf(QStringLiteral("<=")));
        // Three boxes and two period ends make five bound values. The queries run on this
        // condition; conditionText is the readable form with literals.
        QCOMPARE(f.condition.params.size(), 5);
    }

    // A number or date box that does not read is refused, naming its column.
    void unreadableBoxes_data()
    {
        QTest::addColumn<Boxes>("boxes");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("column");
        QTest::newRow("text in a number box") << Boxes{{"Cod_MA_PF", "MX"}, {"Document_Pozitia", "unu"}} << ""
                                              << "Magazie_Continut.Document_Pozitia";
        QTest::newRow("text in a date box") << Boxes{{"Cod_MA_PF", "MX"}, {"DV_Data", "ieri"}} << ""
                                            << "Magazie_Antet.DV_Data";
        // February has no 31st, so the date is refused although its pattern is right. The error
        // names the column the period filters on.
        QTest::newRow("text in the period") << Boxes{{"Cod_MA_PF", "MX"}} << "31.02.2024"
                                            << "Magazie_Continut.Document_Data";
    }
    void unreadableBoxes()
    {
        QFETCH(Boxes, boxes);
        QFETCH(QString, start);
        QFETCH(QString, column);
        // QFAIL returns from the test, so reaching it means no error was thrown. The error's text
        // must be the column name alone.
        try {
            stock::stockCardFilter(db::Dialect::of(db::Engine::Sqlite), cardBoxes(boxes), start, QString());
            QFAIL("the box was taken");
        } catch (const entries::CriterionError& e) {
            QCOMPARE(QString::fromStdString(e.what()), column);
        }
    }

    // The figures in the user's notation: grouping, at least one whole digit, six decimals.
    void figureText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << "1234.5" << "1.234,500000";
        QTest::newRow("zero") << "0" << "0,000000";
        QTest::newRow("below one") << "0.25" << "0,250000";
        QTest::newRow("negative") << "-14" << "-14,000000";
        // The seventh decimal is a 5 and rounds up, .1234565 becoming .123457; rounding half to
        // even would give .123456.
        QTest::newRow("millions") << "1220500.1234565" << "1.220.500,123457";
    }
    void figureText()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // The parsed value is dereferenced unchecked, so each value in the table must be a
        // readable number.
        QCOMPARE(stock::stockCardFigureText(*Decimal::fromString(value), test::kRomanian), shown);
    }

    // Fisa_Magazie_Stoc_Final by its name: the article's stock in output 2, whatever else.
    void articleStockProcedure_data() { test::addEngineRows(); }
    void articleStockProcedure()
    {
        TARVIX_ENGINE();
        std::unique_ptr<test::StockCardFirm> f;
        TARVIX_DB(f = std::make_unique<test::StockCardFirm>(engine));
        // A local registry holds just what the registration call adds, independent of the shared
        // instance.
        db::ProcedureRegistry registry;
        stock::registerStockCardProcedures(registry);
        for (const auto& [article, stock] : QList<std::pair<QString, QString>>{{"MX", "1220.5"}, {"MY", "7"}, {"MZ", "0"}}) {
            db::ProcedureResult result;
            // The second argument is an empty placeholder for the output, read back at index 1
            // because params counts from zero.
            TARVIX_DB(result = registry.call(f->firm, QStringLiteral("Fisa_Magazie_Stoc_Final"), {article, QVariant()}));
            QCOMPARE(test::shortNumber(result.params.at(1)), stock);
        }
    }
};

// No GUI application is created, so widgets cannot be used in this test.
QTEST_GUILESS_MAIN(TestStockCard)
#include "tst_stockcard.moc"
