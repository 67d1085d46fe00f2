/*
 * Follows a delivery through the steps before its closing: the filter that says which stock it may
 * consume, the material need computed from product sheets, and the comparison of that need with
 * the admitted stock. Pure rules, such as the need arithmetic and the regime of a procedure code,
 * are checked without a database; the rest runs on a ConsumptionFixture for each engine. The
 * helpers turn the rows of Iesiri_Filtru_Antet and Iesiri_Necesar into short strings, so a whole
 * result is compared in one step. The database tests write the rows first, since filter and need
 * are both derived from the stored delivery.
 */
#include "support/ConsumptionFixture.h"

#include "database/DbError.h"
#include "deliveries/logic/ClosingConsoleSteps.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/ConsumptionReports.h"
#include "deliveries/logic/ConsumptionRules.h"
#include "deliveries/logic/DeliveryClosing.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;
using tarvix::test::TestServer;

namespace {

// The parsed result is dereferenced unchecked, so pass only literals that are valid numbers.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// The delivery's filter rows as "part table.field sign value", implicit ones marked with *.
QStringList filterRowsOf(const ConsumptionFixture& f)
{
    // Reads the fixture's standard delivery only. Rows with Consum_Marfuri_RO set print as RO, the
    // others as IM and come first; an implicit regime row reads "IM Magazie_Antet.Regim = 51*".
    const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
    const ResultSet rs =
        f.firm.query(QStringLiteral("SELECT Consum_Marfuri_RO, TableName, FieldName, Semn, Valoare, "
                                    "Implicit FROM Iesiri_Filtru_Antet")
                         + where.where() + QStringLiteral(" ORDER BY Consum_Marfuri_RO, TableName, FieldName"),
                     where.params);
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QStringLiteral("%1 %2.%3 %4 %5%6")
                   .arg(rs.value(i, 0).toInt() ? QStringLiteral("RO") : QStringLiteral("IM"), rs.value(i, 1).toString(),
                        rs.value(i, 2).toString(), rs.value(i, 3).toString(), rs.value(i, 4).toString(),
                        rs.value(i, 5).toInt() ? QStringLiteral("*") : QString());
    return out;
}

void setPreparationFlags(const ConsumptionFixture& f, int customs, int domestic, int suspensive, int products)
{
    const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
    // The placeholders are bound by position: the four values of SET come first, then those of the
    // key in the WHERE clause.
    QVariantList params = {customs, domestic, suspensive, products};
    params += where.params;
    f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Op_Vamala = ?, Consum_Marfuri_Interne = ?, "
                               "Consuma_Op_Suspensiva = ?, Obtinere_PF = ?")
                    + where.where(),
                params);
}

// The need rows as "product material net waste whole", in the order written.
QStringList needOf(const ConsumptionFixture& f)
{
    // Each line ends with a sixth value, Necesar_Pe_Unitar, the need per unit of product. "PF-1
    // MAT-1 54 13.5 0 1.5" is 54 net and 13.5 waste, not in whole units, at 1.5 for each product.
    const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
    const ResultSet rs =
        f.firm.query(QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, Necesar_Cod_MA_PF, Necesar_Cantitate, "
                                    "Necesar_Cantitate_Rebuturi, Unitar, Necesar_Pe_Unitar FROM Iesiri_Necesar")
                         + where.where() + QStringLiteral(" ORDER BY ID"),
                     where.params);
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(rs.value(i, 0).toString(), rs.value(i, 1).toString(), test::shortNumber(rs.value(i, 2)),
                        test::shortNumber(rs.value(i, 3)), rs.value(i, 4).toString(),
                        test::shortNumber(rs.value(i, 5)));
    return out;
}

} // namespace

class TestConsumptionPreparation : public QObject {
    Q_OBJECT

private slots:
    // The need of a product line from a sheet line, by the worked examples of docs/rules.md.
    void materialNeedFromASheet_data()
    {
        QTest::addColumn<QString>("products");
        QTest::addColumn<QString>("included");
        QTest::addColumn<QString>("sheetUnits");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("gross");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("waste");
        QTest::addColumn<QString>("expected"); // net waste perUnit
        // Each product takes 3 / 2 = 1.5, so 36 take 54 net. At a rate of 80 % the gross is 54 /
        // 0.8 = 67.5, which leaves 13.5 as waste.
        QTest::newRow("net sheet") << "36"
                                   << "3"
                                   << "2"
                                   << "80" << false << false << true << "54 13.5 1.5";
        // Here the sheet's quantity already includes the waste: of 54 in all, 80 % or 43.2 is net
        // and 10.8 is waste, and the share per product falls to 43.2 / 36 = 1.2.
        QTest::newRow("gross sheet") << "36"
                                     << "3"
                                     << "2"
                                     << "80" << true << false << true << "43.2 10.8 1.2";
        // Without waste the rate has no effect: the net stays 54 and nothing is added to it.
        QTest::newRow("no waste obtained") << "36"
                                           << "3"
                                           << "2"
                                           << "80" << false << false << false << "54 0 1.5";
        // Net is 10 x 1.23 = 12.3 and gross 12.3 / 0.9 = 13.67, rounded to 14 whole units. The
        // rounding goes into the waste, 14 - 12.3 = 1.7, while the net keeps its fraction.
        QTest::newRow("whole units with waste") << "10"
                                                << "1.23"
                                                << "1"
                                                << "90" << false << true << true << "12.3 1.7 1.23";
        // The gross of 2.4 would round to 2, below the net, and give a waste of -0.4. One more
        // unit is taken instead: 3 - 2.4 = 0.6.
        QTest::newRow("whole units, rounding below the net") << "1"
                                                             << "2.4"
                                                             << "1"
                                                             << "100" << false << true << true << "2.4 0.6 2.4";
        // With no waste to absorb the rounding, the net itself becomes whole: 2.5 gives 2 and not
        // 3, and the share per product follows the rounded net.
        QTest::newRow("whole units without waste") << "1"
                                                   << "2.5"
                                                   << "1"
                                                   << "100" << false << true << false << "2 0 2";
        // A third is kept to six decimals, in the net as well as in the share per product.
        QTest::newRow("repeating share rounded") << "1"
                                                 << "1"
                                                 << "3"
                                                 << "100" << false << false << true << "0.333333 0 0.333333";
    }
    void materialNeedFromASheet()
    {
        QFETCH(QString, products);
        QFETCH(QString, included);
        QFETCH(QString, sheetUnits);
        QFETCH(QString, rate);
        QFETCH(bool, gross);
        QFETCH(bool, whole);
        QFETCH(bool, waste);
        QFETCH(QString, expected);
        const deliveries::MaterialNeed need = deliveries::sheetMaterialNeed(
            *Decimal::fromString(products), *Decimal::fromString(included), *Decimal::fromString(sheetUnits),
            *Decimal::fromString(rate), gross, whole, waste);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(need.net.toShortString(), need.waste.toShortString(), need.perUnit.toShortString()),
                 expected);
        // Holds for every case, above all for whole units, where rounding down could push the
        // gross under the net.
        QVERIFY(need.waste >= Decimal());
    }
    void materialNeedRefusesZeroDivisors()
    {
        // Units per sheet and rate both act as divisors, so a zero in either must throw rather
        // than yield a need. splitClosingTake is held to the same with its last two arguments at
        // zero.
        QVERIFY_THROWS_EXCEPTION(
            std::domain_error,
            deliveries::sheetMaterialNeed(dec("1"), dec("1"), dec("0"), dec("100"), false, false, true));
        QVERIFY_THROWS_EXCEPTION(
            std::domain_error,
            deliveries::sheetMaterialNeed(dec("1"), dec("1"), dec("1"), dec("0"), false, false, true));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, deliveries::splitClosingTake(dec("1"), dec("0"), dec("0")));
    }

    // The implicit filter chosen by the three flags: the domestic part only when all three are
    // set, the customs operation (stock with a declaration) only for a delivery consuming
    // suspensive stock; a delivery with its filter is left alone and the notice not given.
    void ensuresTheFilter_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QList<int>>("flags"); // customs, domestic, suspensive
        QTest::addColumn<bool>("domesticRows");
        QTest::addColumn<bool>("declarationRow");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            // The domestic row needs all three flags; the declaration row needs customs and
            // suspensive only, which is why it remains when domestic goods are switched off.
            QTest::addRow("%s all three", qPrintable(e)) << engine << QList<int>{1, 1, 1} << true << true;
            QTest::addRow("%s no domestic goods", qPrintable(e)) << engine << QList<int>{1, 0, 1} << false << true;
            QTest::addRow("%s no customs operation", qPrintable(e)) << engine << QList<int>{0, 1, 1} << false << false;
            QTest::addRow("%s no suspensive stock", qPrintable(e)) << engine << QList<int>{1, 1, 0} << false << false;
        }
    }
    void ensuresTheFilter()
    {
        TARVIX_ENGINE();
        QFETCH(QList<int>, flags);
        QFETCH(bool, domesticRows);
        QFETCH(bool, declarationRow);
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        int notices = 0;
        // Starts as true so that the false expected below can only come from the call. It answers
        // whether the delivery had its filter before the call, not whether it has one now.
        bool had = true;
        TARVIX_DB({
            setPreparationFlags(f, flags.at(0), flags.at(1), flags.at(2), 1);
            had = deliveries::ensureConsumptionFilter(f.firm, key, deliveries::deliveryPreparationFlags(f.firm, key),
                                                      true, [&] { ++notices; });
        });
        QVERIFY(!had);
        QCOMPARE(notices, 1);
        const QStringList rows = filterRowsOf(f);
        QCOMPARE(rows.contains(QStringLiteral("RO Magazie_Antet.OP_SUSPENSIVA = 0*")), domesticRows);
        QCOMPARE(rows.contains(QStringLiteral("IM Magazie_Antet.DV_Numar IS NOT NULL*")), declarationRow);
        // The regime rows do not depend on the flags: they are expected in all four cases.
        QVERIFY(rows.contains(QStringLiteral("IM Magazie_Antet.Regim = 51*")));
        QVERIFY(rows.contains(QStringLiteral("IM Magazie_Antet.Regim = 5100*")));
        // The second call finds the filter in place: it returns true, gives no further notice and
        // adds no rows.
        TARVIX_DB({
            had = deliveries::ensureConsumptionFilter(f.firm, key, deliveries::deliveryPreparationFlags(f.firm, key),
                                                      true, [&] { ++notices; });
        });
        QVERIFY(had);
        QCOMPARE(notices, 1);
        QCOMPARE(filterRowsOf(f), rows);
    }

    // The stock a procedure code takes, against the shipped regime list: the previous regime and
    // the codes beginning with it; none for a code ending in 00 (stock outside any suspensive
    // operation instead); no condition without a code.
    void stockRegimeRule_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("kind");
        // The enum is carried as an int, so the column needs no type registration of its own.
        QTest::addColumn<QStringList>("regimes");
        using K = deliveries::StockRegime::Kind;
        // The last two digits, 51, are the previous regime. The result holds that prefix itself
        // and then the listed codes that begin with it, here 5100.
        QTest::newRow("3151") << "3151" << int(K::BeginsWith) << QStringList{"51", "5100"};
        // Spaces around the procedure code are ignored.
        QTest::newRow("3153") << " 3153 " << int(K::BeginsWith) << QStringList{"53", "5300"};
        // Several codes share the prefix 40, and all of them are taken in the order of the list.
        QTest::newRow("1040") << "1040" << int(K::BeginsWith) << QStringList{"40", "4000", "4051", "4053", "4071"};
        QTest::newRow("1000") << "1000" << int(K::OutsideSuspensive) << QStringList{};
        // A code of two digits is its own last two digits, so it gives the same result as 3151.
        QTest::newRow("two digits") << "51" << int(K::BeginsWith) << QStringList{"51", "5100"};
        QTest::newRow("none") << "" << int(K::Any) << QStringList{};
    }
    void stockRegimeRule()
    {
        QFETCH(QString, procedure);
        QFETCH(int, kind);
        QFETCH(QStringList, regimes);
        // Holds codes that end in the wanted digits too, such as 3151 and 4051 for 51; they must
        // stay out, since only the beginning counts.
        const QStringList shipped = {"1000", "1040", "2100", "2300", "3151", "3153", "3171", "4000", "4051",
                                     "4053", "4071", "5100", "5300", "6121", "6123", "7100", "8000"};
        const deliveries::StockRegime stock = deliveries::stockRegimeOf(procedure);
        QCOMPARE(int(stock.kind), kind);
        // The list of regimes has a meaning only for BeginsWith; the other kinds restrict the
        // stock by other means or not at all.
        if (stock.kind == deliveries::StockRegime::Kind::BeginsWith)
            QCOMPARE(stock.regimesOf(shipped), regimes);
    }

    // The regime match, by the worked example of docs/rules.md: MX stock of 1 under 5100, 2 under
    // 5300, 4 under 4000 and 8 of an entry whose regime is stored as "51" (an older file's form;
    // no window writes it); a need of 20 MX. The implicit rows, the filter's count, "Stoc
    // Disponibil" and the closing take the same entries: 3151 those whose regime begins with 51,
    // 3153 with 53, 1000 (no previous regime) the stock outside any suspensive operation.
    void regimeMatch_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("implicitRows");
        QTest::addColumn<int>("admitted");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QStringList>("taken");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            // The quantities 1, 2, 4 and 8 add up differently for each choice of entries, so the
            // available stock tells which were admitted: 9 can only be E51 with 1 and L51 with 8.
            QTest::addRow("%s 3151", qPrintable(e))
                << engine << ConsumptionFixture::reExportKind()
                << QStringList{"IM Magazie_Antet.Regim = 51*", "IM Magazie_Antet.Regim = 5100*"} << 2 << "9"
                << QStringList{"E51/1 1 1 0 1", "L51/1 8 8 0 8"};
            QTest::addRow("%s 3153", qPrintable(e))
                << engine << ConsumptionFixture::reExportTemporaryKind()
                << QStringList{"IM Magazie_Antet.Regim = 53*", "IM Magazie_Antet.Regim = 5300*"} << 1 << "2"
                << QStringList{"E53/1 2 2 0 2"};
            // No regime is named here: the row on OP_SUSPENSIVA alone leaves just E40, the entry
            // in free circulation.
            QTest::addRow("%s 1000", qPrintable(e))
                << engine << ConsumptionFixture::definitiveExportKind()
                << QStringList{"IM Magazie_Antet.OP_SUSPENSIVA = 0*"} << 1 << "4" << QStringList{"E40/1 4 4 0 4"};
        }
    }
    void regimeMatch()
    {
        TARVIX_ENGINE();
        QFETCH(QString, kind);
        QFETCH(QStringList, implicitRows);
        QFETCH(int, admitted);
        QFETCH(QString, available);
        QFETCH(QStringList, taken);
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        deliveries::WrittenFilter written;
        ResultSet stock;
        // The order matters: the delivery's kind is chosen before makeFilter, because the implicit
        // rows derive from it, and the condition is written before the stock is asked for. The
        // need of 20 exceeds the 15 in stock, so the closing empties each entry it may take and
        // the result shows the admitted entries in full.
        TARVIX_DB({
            f.addStock("E51", QDate(2024, 1, 2), QDate(2024, 1, 2), 1, "MX", "1");
            f.addStock("E53", QDate(2024, 1, 3), QDate(2024, 1, 3), 1, "MX", "2", f.temporaryAdmissionKind());
            f.addStock("E40", QDate(2024, 1, 4), QDate(2024, 1, 4), 1, "MX", "4", f.freeCirculationKind());
            f.addStock("L51", QDate(2024, 1, 5), QDate(2024, 1, 5), 1, "MX", "8");
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Regim = '51' WHERE Document_Numar = 'L51'"));
            f.chooseDeliveryKind(kind);
            f.addNeed("PF-1", "MX", "20", "0");
            f.makeFilter();
            written = deliveries::writeConsumptionFilter(f.firm, key, false);
            stock = deliveries::needAgainstStock(f.firm, key, QStringLiteral("Necesar_Cod_MA_PF"));
        });
        // Keeps only the rows that depend on the procedure code; others, such as the one on
        // DV_Numar, are left out. The space after each name makes the match cover the whole field
        // name.
        QStringList regimeRows;
        for (const QString& row : filterRowsOf(f))
            if (row.contains(QStringLiteral(".Regim ")) || row.contains(QStringLiteral(".OP_SUSPENSIVA ")))
                regimeRows << row;
        QCOMPARE(regimeRows, implicitRows);
        QCOMPARE(written.admittedRows, admitted);
        // MX is the only material needed, so the result's first row is the one to read.
        QCOMPARE(test::shortNumber(stock.value(0, QStringLiteral("Stoc_Disponibil"))), available);
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, key, false);
        // Success is expected although the need is not covered: the closing takes what is there.
        QVERIFY2(closed.Succeeded, qPrintable(closed.message));
        QCOMPARE(f.consumption(), taken);
    }

    // A reopened delivery (its condition cleared) has its filter made again: its own rows stay,
    // the implicit ones are not doubled, and the condition written admits the stock.
    void reopenedDeliveryGetsItsFilterAgain_data() { tarvix::test::addEngineRows(); }
    void reopenedDeliveryGetsItsFilterAgain()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        const SqlCondition where = key.condition();
        // The INSERT binds the key's values to its first four columns, so the order of those
        // columns must match the key's parameters. The row is marked as not implicit, like one
        // entered by a user. Clearing Filtru_Consum comes last and stands for the reopening.
        TARVIX_DB({
            f.addStock("S1", QDate(2024, 1, 2), QDate(2024, 1, 2), 1, "MX", "5");
            f.makeFilter();
            QVariantList values = where.params;
            f.firm.exec(QStringLiteral("INSERT INTO Iesiri_Filtru_Antet (Document_Numar, Document_Data, "
                                       "Cod_Magazie_Sursa, Cod_Intrare_Sursa, FieldName, TableName, FieldType, Semn, "
                                       "Valoare, Implicit, Consum_Marfuri_RO) VALUES (?, ?, ?, ?, 'Cod_Furnizor', "
                                       "'Magazie_Antet', 'Text', '=', 'F1', 0, 0)"),
                        values);
            f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Filtru_Consum = NULL") + where.where(), where.params);
        });
        const QStringList before = filterRowsOf(f);
        bool had = true;
        // Returns false although the filter rows are there: the stored condition decides whether a
        // delivery has its filter, not the rows.
        TARVIX_DB(had = deliveries::ensureConsumptionFilter(f.firm, key,
                                                            deliveries::deliveryPreparationFlags(f.firm, key), true));
        QVERIFY(!had);
        QCOMPARE(filterRowsOf(f), before);
        deliveries::WrittenFilter written;
        TARVIX_DB(written = deliveries::writeConsumptionFilter(f.firm, key, false));
        // The row added by hand must be part of the condition, not merely survive in the table.
        QVERIFY(written.text.contains(QStringLiteral("Cod_Furnizor = 'F1'")));
        // S1 only: the fixture's own entry has the supplier F1 too, but no import declaration.
        QCOMPARE(written.admittedRows, 1);
    }

    // The need: made from the sheets when missing; an existing one kept unless regenerating is
    // confirmed; products without a sheet are reported; a delivery without finished products
    // needs its own lines.
    void ensuresTheNeed_data() { tarvix::test::addEngineRows(); }
    void ensuresTheNeed()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        // Only PF-1 gets a sheet. PF-2 is left without one so that it can be reported as a product
        // without need.
        TARVIX_DB({
            f.firm.exec(QStringLiteral(
                "INSERT INTO Fisa_PF_Antet (Cod_PF, Nr_Unitati_Pe_Fisa, Consum_Brut) VALUES ('PF-1', 2, 0)"));
            f.firm.exec(
                QStringLiteral("INSERT INTO Fisa_PF_Continut (Cod_PF, Cod_MA, Denumire_MA, Cantitate_Inclusa, UM_MA, "
                               "Rata, Consum_Unitar) VALUES ('PF-1', 'MAT-1', 'Otel', 3, 'KG', 80, 0), "
                               "('PF-1', 'MAT-2', 'Surub', 1, 'BUC', 100, 1)"));
        });
        int notices = 0;
        bool had = true;
        // The confirmation is left empty: with no need stored yet there is nothing to overwrite
        // and nobody to ask. The notice is given because the need is made here.
        TARVIX_DB(had = deliveries::ensureMaterialNeed(f.firm, key, true, {}, [&] { ++notices; }));
        QVERIFY(!had);
        QCOMPARE(notices, 1);
        // For 36 units of PF-1, MAT-1 needs 36 x 3 / 2 = 54 and 54 / 0.8 - 54 = 13.5 waste. MAT-2,
        // counted in whole units at 100 %, needs 36 x 1 / 2 = 18 and no waste.
        const QStringList fromSheets = {"PF-1 MAT-1 54 13.5 0 1.5", "PF-1 MAT-2 18 0 1 0.5"};
        QCOMPARE(needOf(f), fromSheets);
        TARVIX_DB(QVERIFY(deliveries::productsWithoutNeedExist(f.firm, key)));
        ResultSet without;
        TARVIX_DB(without = deliveries::productsWithoutNeed(f.firm, key));
        QCOMPARE(without.rowCount(), 1);
        QCOMPARE(without.value(0, 2).toString(), QStringLiteral("PF-2"));

        // A quantity no sheet would give marks the stored rows, so the next calls show whether
        // they were kept or made again.
        TARVIX_DB(f.firm.exec(QStringLiteral("UPDATE Iesiri_Necesar SET Necesar_Cantitate = 1")));
        TARVIX_DB(had = deliveries::ensureMaterialNeed(
                      f.firm, key, true, [] { return false; }, [&] { ++notices; }));
        // True on both calls below and above this line of checks: it reports that a need existed,
        // even when it is then regenerated. The notice belongs to the first making only, so the
        // count stays at 1.
        QVERIFY(had);
        QCOMPARE(needOf(f).size(), 2);
        QVERIFY(needOf(f).first().startsWith(QStringLiteral("PF-1 MAT-1 1 ")));
        TARVIX_DB(had = deliveries::ensureMaterialNeed(f.firm, key, true, [] { return true; }));
        QVERIFY(had);
        QCOMPARE(needOf(f), fromSheets);
        QCOMPARE(notices, 1);

        // With finished products switched off, each delivered line becomes its own material: 36 of
        // PF-1 and 10 of PF-2, one per unit and without waste. These rows replace the ones from
        // the sheets, and PF-2 then has a need as well.
        TARVIX_DB(deliveries::ensureMaterialNeed(f.firm, key, false, [] { return true; }));
        QCOMPARE(needOf(f), (QStringList{"PF-1 PF-1 36 0 0 1", "PF-2 PF-2 10 0 0 1"}));
        TARVIX_DB(QVERIFY(!deliveries::productsWithoutNeedExist(f.firm, key)));
    }

    // A sheet in another unit of its material is converted to the stock's base unit by that
    // unit's factor: 0.003 T of MAT-1 (1 T = 1000 KG) per 2 units of PF-1 at 80 %, 36 units,
    // needs 54 + 13.5 KG, as 3 KG would. A unit the material has no factor for (MAT-2, kept in
    // BUC, on the sheet in KG) is refused, and the need is left as it was.
    void sheetInAnotherUnitOfTheMaterial_data() { tarvix::test::addEngineRows(); }
    void sheetInAnotherUnitOfTheMaterial()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        TARVIX_DB({
            f.firm.exec(QStringLiteral(
                "INSERT INTO Fisa_PF_Antet (Cod_PF, Nr_Unitati_Pe_Fisa, Consum_Brut) VALUES ('PF-1', 2, 0)"));
            f.firm.exec(
                QStringLiteral("INSERT INTO Fisa_PF_Continut (Cod_PF, Cod_MA, Denumire_MA, Cantitate_Inclusa, UM_MA, "
                               "Rata, Consum_Unitar) VALUES ('PF-1', 'MAT-1', 'Otel', 0.003, 'T', 80, 0)"));
        });
        TARVIX_DB(deliveries::ensureMaterialNeed(f.firm, key, true, [] { return true; }));
        const QStringList converted = {"PF-1 MAT-1 54 13.5 0 1.5"};
        QCOMPARE(needOf(f), converted);
        // The converted quantity and its unit are stored together; 54 with T beside it would be a
        // thousand times too much.
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Necesar_UM FROM Iesiri_Necesar")).toString(),
                           QStringLiteral("KG")));

        // MAT-1 keeps its valid line, so the sheet now has one line that converts and one that
        // does not.
        TARVIX_DB(f.firm.exec(
            QStringLiteral("INSERT INTO Fisa_PF_Continut (Cod_PF, Cod_MA, Denumire_MA, Cantitate_Inclusa, UM_MA, "
                           "Rata, Consum_Unitar) VALUES ('PF-1', 'MAT-2', 'Surub', 1, 'KG', 100, 0)")));
        try {
            // Regenerating is confirmed here, so the old rows could be replaced; the refusal must
            // still leave them all, including the one for MAT-1.
            deliveries::ensureMaterialNeed(f.firm, key, true, [] { return true; });
            QFAIL("a sheet unit without a factor is refused");
        } catch (const DbError& e) {
            // The text is compared in full because it tells the user what to add to the material;
            // a change of wording has to be made here too.
            QCOMPARE(e.message(),
                     QStringLiteral("Fisa tehnologica a produsului PF-1 da materialul MAT-2 in KG, iar "
                                    "stocul lui este in BUC: adaugati la material UM KG cu raportul ei "
                                    "fata de BUC."));
        }
        QCOMPARE(needOf(f), converted);
    }

    // The need against the stock its filter admits, per material, in the order asked for; an
    // order that is no column of the result is refused.
    void needAgainstStock_data() { tarvix::test::addEngineRows(); }
    void needAgainstStock()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        // MX has 3.5 + 10 = 13.5 in stock against 8 + 1 = 9 net and 2 + 0.5 = 2.5 waste, 11.5 in
        // all. MY needs 2 and has 1, so one material is covered and the other is short.
        TARVIX_DB({
            f.addStock("S1", QDate(2024, 1, 2), QDate(2024, 1, 2), 1, "MX", "3.5");
            f.addStock("S2", QDate(2024, 1, 3), QDate(2024, 1, 3), 1, "MX", "10");
            f.addStock("S2", QDate(2024, 1, 3), QDate(2024, 1, 3), 2, "MY", "1");
            f.addNeed("PF-1", "MX", "8", "2");
            f.addNeed("PF-2", "MX", "1", "0.5");
            f.addNeed("PF-1", "MY", "2", "0");
            f.makeFilter();
        });
        // Material, net and waste are read by position, columns 4, 7 and 8, and the totals by
        // name; a change in the order of the query's columns would show up here.
        const auto rowsOf = [](const ResultSet& rs) {
            QStringList out;
            for (int i = 0; i < rs.rowCount(); ++i)
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(rs.value(i, 4).toString(), test::shortNumber(rs.value(i, 7)),
                                test::shortNumber(rs.value(i, 8)),
                                test::shortNumber(rs.value(i, QStringLiteral("Total_Necesar"))),
                                test::shortNumber(rs.value(i, QStringLiteral("Stoc_Disponibil"))));
            return out;
        };
        ResultSet rs;
        TARVIX_DB(rs = deliveries::needAgainstStock(f.firm, key, QStringLiteral("Necesar_Cod_MA_PF")));
        QCOMPARE(rowsOf(rs), (QStringList{"MX 9 2.5 11.5 13.5", "MY 2 0 2 1"}));
        QCOMPARE(rs.value(0, QStringLiteral("Document_Numar")).toString(), key.Document_Numar);
        // Ordered by stock the rows change places, as 1 comes before 13.5, while their content
        // stays the same.
        TARVIX_DB(rs = deliveries::needAgainstStock(f.firm, key, QStringLiteral("Stoc_Disponibil")));
        QCOMPARE(rowsOf(rs), (QStringList{"MY 2 0 2 1", "MX 9 2.5 11.5 13.5"}));
        // A column name cannot be bound as a value, so the order has to be checked against the
        // result's columns before it becomes part of the statement.
        QVERIFY_THROWS_EXCEPTION(DbError, deliveries::needAgainstStock(f.firm, key, QStringLiteral("1; DROP TABLE x")));
    }
};

QTEST_GUILESS_MAIN(TestConsumptionPreparation)
#include "tst_consumptionpreparation.moc"
