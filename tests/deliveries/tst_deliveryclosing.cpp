#include "support/ConsumptionFixture.h"

#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/ConsumptionRules.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "stock/logic/AnomalyChecks.h"
#include "deliveries/logic/ConsumptionReports.h"

#include <QTest>

#include <future>
#include <thread>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;
using tarvix::test::TestServer;

namespace {

const QString kMaterial = QStringLiteral("MX");

// Stock rows S1, S2 … of one material, one entry each, dated in that order (document and
// declaration date alike), with the remaining quantities given: "0" is a row another delivery
// emptied; "" a row whose remaining quantity is Null (spoilt data no window writes).
QList<EntryLineKey> addClosingStock(const ConsumptionFixture& f, const QStringList& remaining)
{
    QList<EntryLineKey> lines;
    for (int i = 0; i < remaining.size(); ++i) {
        const QDate day(2024, 1, 1 + i);
        const bool empty = remaining.at(i).isEmpty() || remaining.at(i) == QLatin1String("0");
        lines << f.addStock(QStringLiteral("S%1").arg(i + 1), day, day, 1, kMaterial,
                            empty ? QStringLiteral("1") : remaining.at(i));
        if (remaining.at(i) == QLatin1String("0"))
            f.takeFromStock(lines.last(), kMaterial, QStringLiteral("1"));
        else if (remaining.at(i).isEmpty())
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = NULL")
                            + lines.last().condition().where(),
                        lines.last().condition().params);
    }
    return lines;
}

// A filter of the user's own, as the filter editor stores it, that admits every stock row of
// the supplier F1 (all of this fixture's), empty ones too, with its condition written.
void addSupplierFilter(const ConsumptionFixture& f, const DeliveryKey& key = ConsumptionFixture::deliveryKey())
{
    f.addFilterRow(QStringLiteral("Cod_Furnizor"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"),
                   QStringLiteral("="), QStringLiteral("F1"), key);
}

// A need row with a Null quantity: no window stores one, a file written by other means may hold
// it, and the closing leaves it out.
void storeNeedWithNull(const ConsumptionFixture& f, const QString& net, const QString& waste)
{
    QVariantList values = ConsumptionFixture::deliveryKey().condition().params;
    values += QVariantList{
        "PF-1", "S", kMaterial, "KG", 0, test::decimalValue("100"), test::decimalValue(net), test::decimalValue(waste)};
    f.firm.exec(QStringLiteral("INSERT INTO Iesiri_Necesar (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                               "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Necesar_Tip, Necesar_Cod_MA_PF, Necesar_UM, "
                               "Unitar, Necesar_Rata, Necesar_Cantitate, Necesar_Cantitate_Rebuturi) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
}

QStringList remainingOf(const ConsumptionFixture& f, const QList<EntryLineKey>& lines)
{
    QStringList out;
    for (const EntryLineKey& line : lines)
        out << f.remaining(line);
    return out;
}

// The whole state a closing may change: stock, consumption rows, Validat.
QStringList closingState(const ConsumptionFixture& f, const QList<EntryLineKey>& lines)
{
    return remainingOf(f, lines) + f.consumption() + QStringList{QString::number(f.validated())};
}

// Every column of the delivery's consumption rows in the order written, and every stock row's
// remaining quantity: what one closing leaves, to compare two closings by.
QStringList closingRows(const ConsumptionFixture& f)
{
    QStringList out;
    const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
    const ResultSet consumed = f.firm.query(
        QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, Consum_UM, Consum_Cantitate, "
                       "Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, "
                       "Consum_Document_Data, Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, "
                       "Consum_Art_DV, Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte "
                       "FROM Iesiri_Consum")
            + where.where() + QStringLiteral(" ORDER BY ID"),
        where.params);
    for (int i = 0; i < consumed.rowCount(); ++i) {
        QStringList row;
        for (int c = 0; c < consumed.fieldCount(); ++c) {
            const QVariant v = consumed.value(i, c);
            row << (c == 9 || c == 12 ? DbValue::toDate(v).toString(Qt::ISODate)
                    : (c >= 4 && c <= 5) || c == 14 || c == 16 || c == 18 ? test::shortNumber(v)
                                                                           : v.toString());
        }
        out << row.join(QLatin1Char('|'));
    }
    const ResultSet stock = f.firm.query(QStringLiteral(
        "SELECT Document_Numar, Document_Pozitia, Cantitate_ramasa FROM Magazie_Continut ORDER BY Document_Numar"));
    for (int i = 0; i < stock.rowCount(); ++i)
        out << QStringLiteral("%1/%2 %3").arg(stock.value(i, 0).toString(), stock.value(i, 1).toString(),
                                              test::shortNumber(stock.value(i, 2)));
    return out;
}

void reopen(const ConsumptionFixture& f)
{
    const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
    f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 0, Filtru_Consum = NULL") + where.where(),
                where.params);
}

} // namespace

class TestDeliveryClosing : public QObject {
    Q_OBJECT

private slots:
    // The worked example: need 8 + 2 over stock rows of 3.5 and 10, for a material taken as it
    // comes and for one taken in whole units.
    void workedExample_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("wholeUnits");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("remaining");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s not whole-unit", qPrintable(e))
                << engine << false << QStringList{"S1/1 3.5 2.8 0.7 3.5", "S2/1 6.5 5.2 1.3 10"}
                << QStringList{"0", "3.5"};
            QTest::addRow("%s whole-unit", qPrintable(e))
                << engine << true << QStringList{"S1/1 3 2.4 0.6 3.5", "S2/1 7 5.6 1.4 10"} << QStringList{"0.5", "3"};
        }
    }
    void workedExample()
    {
        TARVIX_ENGINE();
        QFETCH(bool, wholeUnits);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, remaining);
        ConsumptionFixture f(engine);
        QList<EntryLineKey> stock;
        TARVIX_DB({
            stock = addClosingStock(f, {"3.5", "10"});
            f.addNeed("PF-1", kMaterial, "8", "2", wholeUnits);
            f.makeFilter();
        });
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY2(result.Succeeded, qPrintable(result.message));
        QVERIFY(result.ElapsedSeconds >= 0);
        QCOMPARE(f.consumption(), rows);
        QCOMPARE(remainingOf(f, stock), remaining);
        QCOMPARE(f.validated(), 1);
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    // Edge cases, each over stock rows S1, S2 … in date order (all admitted by the filter, empty
    // ones too) and need rows "product net waste [whole]" of one material.
    void edgeCases_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<QStringList>("need");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("validated");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s need equal to the first row", qPrintable(e))
                << engine << QStringList{"10", "4"} << QStringList{"PF-1 8 2"} << QStringList{"S1/1 10 8 2 10"}
                << QStringList{"0", "4"} << 1;
            QTest::addRow("%s empty row met", qPrintable(e))
                << engine << QStringList{"0", "5"} << QStringList{"PF-1 3 0"}
                << QStringList{"S1/1 0 0 0 0", "S2/1 3 3 0 5"} << QStringList{"0", "2"} << 1;
            QTest::addRow("%s whole units: a fraction gives nothing", qPrintable(e))
                << engine << QStringList{"0.4", "5"} << QStringList{"PF-1 3 0 whole"}
                << QStringList{"S1/1 0 0 0 0.4", "S2/1 3 3 0 5"} << QStringList{"0.4", "2"} << 1;
            QTest::addRow("%s shortage", qPrintable(e))
                << engine << QStringList{"2", "1.5"} << QStringList{"PF-1 8 2"}
                << QStringList{"S1/1 2 1.6 0.4 2", "S2/1 1.5 1.2 0.3 1.5"} << QStringList{"0", "0"} << 1;
            QTest::addRow("%s shortage in whole units", qPrintable(e))
                << engine << QStringList{"2.5", "1.5"} << QStringList{"PF-1 10 0 whole"}
                << QStringList{"S1/1 2 2 0 2.5", "S2/1 1 1 0 1.5"} << QStringList{"0.5", "0.5"} << 1;
            QTest::addRow("%s all waste", qPrintable(e)) << engine << QStringList{"10"} << QStringList{"PF-1 0 4"}
                                                         << QStringList{"S1/1 4 0 4 10"} << QStringList{"6"} << 1;
            QTest::addRow("%s two need rows of one material", qPrintable(e))
                << engine << QStringList{"5", "10"} << QStringList{"PF-1 3 0", "PF-2 4 0"}
                << QStringList{"S1/1 3 3 0 5", "S1/1 2 2 0 2", "S2/1 2 2 0 10"} << QStringList{"0", "8"} << 1;
            QTest::addRow("%s net shares rounded half to even", qPrintable(e))
                << engine << QStringList{"0.000001", "5"} << QStringList{"PF-1 1 1"}
                << QStringList{"S1/1 0.000001 0 0.000001 0.000001", "S2/1 1.999999 1 0.999999 5"}
                << QStringList{"0", "3.000001"} << 1;
            QTest::addRow("%s only an emptied row admitted", qPrintable(e))
                << engine << QStringList{"0"} << QStringList{"PF-1 3 0"} << QStringList{} << QStringList{"0"} << 0;
            QTest::addRow("%s nothing to consume", qPrintable(e))
                << engine << QStringList{"10"} << QStringList{"PF-1 0 0", "PF-1 - 3", "PF-1 3 -"} << QStringList{}
                << QStringList{"10"} << 0;
        }
    }
    void edgeCases()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, stock);
        QFETCH(QStringList, need);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, remaining);
        QFETCH(int, validated);
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines = addClosingStock(f, stock);
            for (const QString& n : need) {
                const QStringList p = n.split(QLatin1Char(' '));
                if (p.at(1) == "-" || p.at(2) == "-")
                    storeNeedWithNull(f, p.at(1) == "-" ? QString() : p.at(1), p.at(2) == "-" ? QString() : p.at(2));
                else
                    f.addNeed(p.at(0), kMaterial, p.at(1), p.at(2), p.size() > 3);
            }
            addSupplierFilter(f);
        });
        QStringList steps; // the progress window's steps: "row/rows text"
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(
            f.firm, f.deliveryKey(), false, [&steps](int row, int rowCount, const QString& caption) {
                steps << QStringLiteral("%1/%2 %3").arg(row).arg(rowCount).arg(caption);
            });
        QVERIFY2(result.Succeeded, qPrintable(result.message));
        if (rows.isEmpty()) {
            QCOMPARE(result.message, QStringLiteral("Nimic de consumat"));
            QCOMPARE(result.ElapsedSeconds, 0.0);
        }
        // Without need rows to consume the progress window has nothing to show; otherwise it
        // starts with "Asteptati va rog . . . . . " at 0, then one step per need row.
        if (QByteArray(QTest::currentDataTag()).endsWith("nothing to consume")) {
            QCOMPARE(steps, QStringList());
        } else {
            QVERIFY(steps.size() >= 2);
            QCOMPARE(steps.first(), QStringLiteral("0/%1 Asteptati va rog . . . . . ").arg(steps.size() - 1));
            QVERIFY(steps.at(1).startsWith(QStringLiteral("1/%1 Scad Necesarul pentru ... ").arg(steps.size() - 1)));
        }
        QCOMPARE(f.consumption(), rows);
        QCOMPARE(remainingOf(f, lines), remaining);
        QCOMPARE(f.validated(), validated);
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    // The stock goes oldest first by the declaration's date or by the entry document's date.
    void orderOfTheStock_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("byDeclarationDate");
        QTest::addColumn<QStringList>("rows");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s by declaration date", qPrintable(e)) << engine << true << QStringList{"A/1 3 3 0 5"};
            QTest::addRow("%s by document date", qPrintable(e)) << engine << false << QStringList{"B/1 3 3 0 5"};
        }
    }
    void orderOfTheStock()
    {
        TARVIX_ENGINE();
        QFETCH(bool, byDeclarationDate);
        QFETCH(QStringList, rows);
        ConsumptionFixture f(engine);
        TARVIX_DB({
            f.addStock("A", QDate(2024, 2, 1), QDate(2024, 1, 1), 1, kMaterial, "5");
            f.addStock("B", QDate(2024, 1, 15), QDate(2024, 1, 20), 1, kMaterial, "5");
            f.addNeed("PF-1", kMaterial, "3", "0");
            f.makeFilter();
        });
        QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), byDeclarationDate).Succeeded);
        QCOMPARE(f.consumption(), rows);
    }

    // Rows without the date come first, on both engines: E1 without a declaration date and E2
    // declared on 05.01.2024, need 3 by declaration date: E1 is taken.
    void undatedStockFirst_data() { tarvix::test::addEngineRows(); }
    void undatedStockFirst()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        TARVIX_DB({
            f.addStock("E1", QDate(2024, 1, 10), QDate(), 1, kMaterial, "5");
            f.addStock("E2", QDate(2024, 1, 3), QDate(2024, 1, 5), 1, kMaterial, "5");
            f.addNeed("PF-1", kMaterial, "3", "0");
            f.makeFilter();
        });
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, f.deliveryKey(), true);
        QVERIFY2(result.Succeeded, qPrintable(result.message));
        QCOMPARE(f.consumption(), QStringList{"E1/1 3 3 0 5"});
    }

    // Material codes compare under the folding rule on both engines: a need of 3 "șurub-1" over a
    // stock row of 5 "ȘURUB-1" takes 3 from it, and the row counts as available to it.
    void materialCodesFoldTheirCase_data() { tarvix::test::addEngineRows(); }
    void materialCodesFoldTheirCase()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const QString stocked = QStringLiteral("ȘURUB-1");
        const QString needed = QStringLiteral("șurub-1");
        ResultSet available;
        TARVIX_DB({
            f.addStock("S1", QDate(2024, 1, 2), QDate(2024, 1, 2), 1, stocked, "5");
            f.addNeed("PF-1", needed, "3", "0");
            f.makeFilter();
            available = deliveries::needAgainstStock(f.firm, f.deliveryKey(), QStringLiteral("Necesar_Cod_MA_PF"));
        });
        QCOMPARE(test::shortNumber(available.value(0, QStringLiteral("Stoc_Disponibil"))), QStringLiteral("5"));
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY2(result.Succeeded, qPrintable(result.message));
        QCOMPARE(f.consumption(), QStringList{"S1/1 3 3 0 5"});
        QCOMPARE(f.validated(), 1);
    }

    // A closing that takes nothing leaves everything as it was, the rows of an earlier closing
    // included: LIV-1 closed once over S1 (5100, 2 taken), reopened and put under 3153, which
    // takes no stock of 5100.
    void nothingAdmittedChangesNothing_data() { tarvix::test::addEngineRows(); }
    void nothingAdmittedChangesNothing()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines << f.addStock("S1", QDate(2024, 1, 2), QDate(2024, 1, 2), 1, kMaterial, "5");
            f.addNeed("PF-1", kMaterial, "2", "0");
            f.makeFilter();
        });
        QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), false).Succeeded);
        TARVIX_DB({
            reopen(f);
            f.chooseDeliveryKind(f.reExportTemporaryKind());
            f.makeFilter();
        });
        const QStringList before = closingState(f, lines);
        QCOMPARE(before, (QStringList{"3", "S1/1 2 2 0 5", "0"}));
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY(result.Succeeded);
        QCOMPARE(result.message, QStringLiteral("Nimic de consumat"));
        QCOMPARE(result.ElapsedSeconds, 0.0);
        QCOMPARE(closingState(f, lines), before);
    }

    // A failed closing leaves the stock, the consumption rows and Validat exactly as they were:
    // also when it fails after it has taken from the stock, and when the delivery was closed
    // before (its earlier rows stay).
    void failureChangesNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("fault");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const char* fault : {"null filter", "empty filter", "filter rows changed", "stored filter changed",
                                      "no delivery", "null remaining quantity"})
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), fault) << engine << QString(fault);
    }
    void failureChangesNothing()
    {
        TARVIX_ENGINE();
        QFETCH(QString, fault);
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        DeliveryKey key = f.deliveryKey();
        const SqlCondition where = key.condition();
        TARVIX_DB({
            lines = addClosingStock(f, {"3", "4", "5"});
            f.addNeed("PF-1", kMaterial, "2", "0");
            addSupplierFilter(f);
            QVERIFY(deliveries::closeDelivery(f.firm, key, false).Succeeded); // an earlier closing
            f.addNeed("PF-2", kMaterial, "4", "0");
            if (fault == "null filter")
                reopen(f);
            else if (fault == "empty filter")
                f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Filtru_Consum = ''") + where.where(), where.params);
            else if (fault == "filter rows changed")
                f.firm.exec(
                    QStringLiteral("UPDATE Iesiri_Filtru_Antet SET Valoare = 'F2' WHERE FieldName = 'Cod_Furnizor'"));
            else if (fault == "stored filter changed")
                f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Filtru_Consum = '1 = 1'") + where.where(),
                            where.params);
            else if (fault == "no delivery")
                key.Document_Numar = QStringLiteral("LIV-9");
            else // the second need row's second stock row has no quantity: the first took already
                f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = NULL")
                                + lines.at(1).condition().where(),
                            lines.at(1).condition().params);
        });
        const QStringList before = closingState(f, lines);
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, key, false);
        QVERIFY(!result.Succeeded);
        QCOMPARE(result.ElapsedSeconds, -1.0);
        QVERIFY2(result.message.startsWith(QStringLiteral("Eroare: "))
                     && result.message.contains(QStringLiteral("\r\n")),
                 qPrintable(result.message));
        QCOMPARE(closingState(f, lines), before);
    }

    // Closing, reopening and closing again leaves the stock as one closing does: the earlier
    // consumption rows give their quantities back.
    // What a closing takes from one row (closingTakeQuantity): the open need when the row covers
    // it, else the whole row cut to 6 decimals, never rounded above what it holds (a row of 7
    // decimals was written on SQLite before record sets kept the column's decimals), or its whole
    // units.
    void takeFromOneRow_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<bool>("wholeUnits");
        QTest::addColumn<QString>("taken");
        QTest::newRow("covered") << "2" << "3.5" << false << "2";
        QTest::newRow("whole row") << "10" << "3.5" << false << "3.5";
        QTest::newRow("whole row of 7 decimals") << "2" << "1.0000015" << false << "1.000001";
        QTest::newRow("whole units") << "10" << "3.5" << true << "3";
    }
    void takeFromOneRow()
    {
        QFETCH(QString, open);
        QFETCH(QString, remaining);
        QFETCH(bool, wholeUnits);
        QFETCH(QString, taken);
        QCOMPARE(deliveries::closingTakeQuantity(*Decimal::fromString(open), *Decimal::fromString(remaining), wholeUnits)
                     .toShortString(),
                 taken);
    }

    // A stock row whose quantity has more significant digits than a double keeps, needed whole,
    // is consumed whole and the closing succeeds (docs/rules.md, "Exact numbers on both
    // servers"): on PostgreSQL 16 and 19 digits; on SQLite the 16 digits of a number its real
    // holds, and a number written before SQLite refused the ones it cannot hold
    // (9876543210.123456, kept as the real 9876543210.123455).
    void exactQuantityConsumedWhole_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("writtenBefore");
        QTest::addColumn<QString>("kept");
        QTest::newRow("sqlite/15 digits") << Engine::Sqlite << "999999999.999999" << false << "999999999.999999";
        QTest::newRow("sqlite/16 digits its real holds")
            << Engine::Sqlite << "1234567890.123456" << false << "1234567890.123456";
        QTest::newRow("sqlite/16 digits written before")
            << Engine::Sqlite << "9876543210.123456" << true << "9876543210.123455";
        QTest::newRow("postgres/16 digits") << Engine::Postgres << "9876543210.123456" << false << "9876543210.123456";
        QTest::newRow("postgres/19 digits")
            << Engine::Postgres << "9876543210123.123456" << false << "9876543210123.123456";
    }
    void exactQuantityConsumedWhole()
    {
        TARVIX_ENGINE();
        QFETCH(QString, quantity);
        QFETCH(bool, writtenBefore);
        QFETCH(QString, kept);
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines = addClosingStock(f, {writtenBefore ? QStringLiteral("1") : quantity});
            f.addNeed("PF-1", kMaterial, writtenBefore ? QStringLiteral("1") : quantity, "0");
            if (writtenBefore) { // as text, which SQLite turned into its nearest real
                f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_Supl = ?, Cantitate = ?, "
                                           "Cantitate_ramasa = ?"),
                            {quantity, quantity, quantity});
                f.firm.exec(QStringLiteral("UPDATE Iesiri_Necesar SET Necesar_Cantitate = ?"), {quantity});
            }
            addSupplierFilter(f);
        });
        QCOMPARE(remainingOf(f, lines), QStringList{kept});
        const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY2(result.Succeeded, qPrintable(result.message));
        QCOMPARE(f.consumption(), QStringList{QStringLiteral("S1/1 %1 %1 0 %1").arg(kept)});
        QCOMPARE(remainingOf(f, lines), QStringList{"0"});
        QCOMPARE(f.validated(), 1);
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    void closingAgainGivesTheStockBack_data() { tarvix::test::addEngineRows(); }
    void closingAgainGivesTheStockBack()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines = addClosingStock(f, {"3.5", "10"});
            f.addNeed("PF-1", kMaterial, "8", "2");
            f.makeFilter();
        });
        QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), false).Succeeded);
        const QStringList once = closingState(f, lines);
        for (int again = 0; again < 2; ++again) {
            TARVIX_DB({
                reopen(f);
                f.makeFilter();
            });
            QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), false).Succeeded);
            QCOMPARE(closingState(f, lines), once);
        }
        QCOMPARE(remainingOf(f, lines), (QStringList{"0", "3.5"}));
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    // The stock follows the consumption rows however they are written: a row deleted gives its
    // quantities back, a row edited moves the stock by the difference, and no edit takes more
    // than the stock row has.
    void stockFollowsConsumptionRows_data() { tarvix::test::addEngineRows(); }
    void stockFollowsConsumptionRows()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines = addClosingStock(f, {"3.5", "10"});
            f.addNeed("PF-1", kMaterial, "8", "2");
            f.makeFilter();
        });
        QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), false).Succeeded);
        const QVariant second = f.firm.scalar(QStringLiteral("SELECT MAX(ID) FROM Iesiri_Consum"));
        TARVIX_DB(f.firm.exec(QStringLiteral("UPDATE Iesiri_Consum SET Consum_Cantitate = ? WHERE ID = ?"),
                              {test::decimalValue("5.7"), second}));
        QCOMPARE(remainingOf(f, lines), (QStringList{"0", "3"}));
        try {
            f.firm.exec(QStringLiteral("UPDATE Iesiri_Consum SET Consum_Cantitate = ? WHERE ID = ?"),
                        {test::decimalValue("9"), second});
            QFAIL("a consumption above the stock was written");
        } catch (const DbError& e) {
            QVERIFY2(f.firm.engineDialect().isIntegrityViolation(e), qPrintable(e.message()));
        }
        QCOMPARE(remainingOf(f, lines), (QStringList{"0", "3"}));
        // A TRUNCATE (PostgreSQL; the owner's and a superuser's right only) would skip the row
        // trigger that gives the stock back: refused while consumption rows are there.
        if (engine == Engine::Postgres) {
            try {
                f.firm.exec(QStringLiteral("TRUNCATE Iesiri_Consum"));
                QFAIL("the consumption rows were emptied without giving the stock back");
            } catch (const DbError& e) {
                QVERIFY2(f.firm.engineDialect().isIntegrityViolation(e) &&
                             e.message().contains(QStringLiteral("Exista consumuri inregistrate")),
                         qPrintable(e.message()));
            }
            QCOMPARE(remainingOf(f, lines), (QStringList{"0", "3"}));
        }
        TARVIX_DB(f.firm.exec(QStringLiteral("DELETE FROM Iesiri_Consum WHERE ID = ?"), {second}));
        QCOMPARE(remainingOf(f, lines), (QStringList{"0", "10"}));
        TARVIX_DB({
            TransactionGuard tx(f.firm);
            QCOMPARE(deliveries::removeDeliveryConsumption(f.firm, f.deliveryKey()), 1);
            tx.commit();
        });
        QCOMPARE(remainingOf(f, lines), (QStringList{"3.5", "10"}));
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    // Two workstations closing two deliveries over the same stock at once take turns: together
    // they never take more than there is, and every entry line still adds up.
    void twoConnectionsShareTheStock_data() { tarvix::test::addEngineRows(); }
    void twoConnectionsShareTheStock()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey other{QStringLiteral("LIV-2"), QDate(2024, 3, 21), QStringLiteral("M1"),
                                QStringLiteral("MA")};
        QList<EntryLineKey> lines;
        TARVIX_DB({
            f.addDelivery(other);
            lines = addClosingStock(f, {"5", "5", "5"});
            for (const DeliveryKey& key : {f.deliveryKey(), other}) {
                f.addNeed("PF-1", kMaterial, "6", "0", false, "100", key);
                f.addNeed("PF-2", kMaterial, "3", "0", false, "100", key);
                f.makeFilter(key);
            }
        });
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        const auto closeOn = [&](const DeliveryKey& key) {
            const Database mine = f.server.server().openFirm(QStringLiteral("Firma_Test"), f.server.credentials());
            start.wait();
            return deliveries::closeDelivery(mine, key, false);
        };
        auto first = std::async(std::launch::async, closeOn, f.deliveryKey());
        auto second = std::async(std::launch::async, closeOn, other);
        go.set_value();
        const deliveries::CloseDeliveryResult a = first.get();
        const deliveries::CloseDeliveryResult b = second.get();
        QVERIFY2(a.Succeeded, qPrintable(a.message));
        QVERIFY2(b.Succeeded, qPrintable(b.message));
        QCOMPARE(remainingOf(f, lines), (QStringList{"0", "0", "0"}));
        const QStringList rows = f.consumption() + f.consumption(other);
        Decimal taken;
        for (const QString& row : rows)
            taken += *Decimal::fromString(row.split(QLatin1Char(' ')).at(1));
        QCOMPARE(taken, Decimal(15));
        QCOMPARE(f.quantityAnomalies(), 0);
    }

    // The repair of the consumption differences keeps the consumption rows and sets the
    // remaining quantity to initial less consumed: S1 of 20 with 8 + 2 taken, its remaining
    // quantity spoilt to 7, becomes 10 again. A line whose rows took more than its initial
    // quantity (initial lowered to 5) is left as it is and reported.
    void repairOfConsumptionDifferences_data() { tarvix::test::addEngineRows(); }
    void repairOfConsumptionDifferences()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        QList<EntryLineKey> lines;
        TARVIX_DB({
            lines = addClosingStock(f, {"20", "4"});
            f.addNeed("PF-1", kMaterial, "8", "2");
            f.makeFilter();
        });
        QVERIFY(deliveries::closeDelivery(f.firm, f.deliveryKey(), false).Succeeded);
        const auto spoil = [&](const QString& column, const QString& value, const EntryLineKey& line) {
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET %1 = ?").arg(column) + line.condition().where(),
                        QVariantList{test::decimalValue(value)} + line.condition().params);
        };
        TARVIX_DB(spoil(QStringLiteral("Cantitate_ramasa"), QStringLiteral("7"), lines.at(0)));
        QCOMPARE(f.quantityAnomalies(), 1);
        TARVIX_DB(stock::repairConsumptionDifferences(f.firm));
        QCOMPARE(remainingOf(f, lines), (QStringList{"10", "4"}));
        QCOMPARE(f.quantityAnomalies(), 0);

        TARVIX_DB(spoil(QStringLiteral("Cantitate"), QStringLiteral("5"), lines.at(0)));
        TARVIX_DB(spoil(QStringLiteral("Cantitate_ramasa"), QStringLiteral("1"), lines.at(1)));
        QCOMPARE(f.quantityAnomalies(), 2);
        try {
            stock::repairConsumptionDifferences(f.firm);
            QFAIL("a difference left over is reported");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("1 diferente din DiferenteConsum")), qPrintable(e.message()));
        }
        QCOMPARE(remainingOf(f, lines), (QStringList{"10", "4"}));
        QCOMPARE(f.quantityAnomalies(), 1);
    }

    // DiferenteUMSupl: a line in a supplementary unit whose quantity in that unit, times Raport,
    // is not its remaining plus its consumed quantity. IMP-1/1 (2.5 T of 1000 KG) with 500 KG
    // consumed agrees; its supplementary quantity changed to 3 disagrees: 3 T against 2 + 0.5.
    // Its repair changes nothing and reports the line.
    void supplementaryUnitDifferences_data() { tarvix::test::addEngineRows(); }
    void supplementaryUnitDifferences()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const EntryLineKey line = ConsumptionFixture::lineKey(1);
        TARVIX_DB(f.consume(1, Decimal(500)));
        QCOMPARE(stock::countAnomalies(f.firm, QStringLiteral("DiferenteUMSupl")), 0);
        TARVIX_DB(
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_Supl = 3") + line.condition().where(),
                        line.condition().params));
        ResultSet rows;
        TARVIX_DB(rows = f.firm.query(QStringLiteral("SELECT Doc_Nr, Poz_Doc, UM_Supl_Initiala, UM_Supl_Ramasa, "
                                                     "UM_Supl_Consumata FROM DiferenteUMSupl")));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(
            QStringList({rows.value(0, 0).toString(), rows.value(0, 1).toString(), test::shortNumber(rows.value(0, 2)),
                         test::shortNumber(rows.value(0, 3)), test::shortNumber(rows.value(0, 4))}),
            (QStringList{"IMP-1", "1", "3", "2", "0.5"}));
        QVERIFY_THROWS_EXCEPTION(DbError, stock::repairUnitDifferences(f.firm));
        QCOMPARE(stock::countAnomalies(f.firm, QStringLiteral("DiferenteUMSupl")), 1);
        QCOMPARE(f.quantityAnomalies(), 0);
    }
    // The engine's walk (where the engine runs it) and the program's leave the same rows, every
    // column of them, the same stock and the same outcome, case by case: stock rows
    // "remaining [material] [undated]" in date order (0: emptied by another delivery; -: no
    // quantity), need rows "product net waste [whole] [material]", the filter (the implicit one,
    // which drops a row once emptied; or rows of the user's own: the supplier, as stored or in
    // another case, with a date and a text compared, or a threshold on the remaining quantity),
    // oldest first by declaration date or not.
    // Where the engine works the whole need in one statement over running sums (`once`: the
    // filter tests no quantity the walk changes, or drops a row once emptied; whole units only
    // over whole quantities; no row without its quantity), its rows are compared too, and so are
    // those of the engine's row walk.
    void engineWalkAgreesWithProgram_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<QStringList>("need");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("byDeclarationDate");
        QTest::addColumn<bool>("consumes");
        QTest::addColumn<bool>("once");
        const struct {
            const char* name;
            QStringList stock;
            QStringList need;
            const char* filter;
            bool byDeclarationDate;
            bool consumes;
            bool once;
        } cases[] = {
            {"worked example", {"3.5", "10"}, {"PF-1 8 2"}, "implicit", false, true, true},
            {"worked example in whole units", {"3.5", "10"}, {"PF-1 8 2 whole"}, "implicit", false, true, false},
            {"net shares half to even, up and down", {"0.000003", "5"}, {"PF-1 1 1"}, "supplier", false, true, true},
            {"net shares in thirds", {"1", "1", "5"}, {"PF-1 1 2", "PF-2 0.000001 0.000002"}, "implicit", false, true,
             true},
            {"whole units over fractions and a shortage", {"0.4", "2.5", "1.5"}, {"PF-1 10 0 whole"}, "supplier",
             false, true, false},
            {"emptied row dropped by the implicit filter", {"3", "10"}, {"PF-1 3 0", "PF-2 4 0"}, "implicit", false,
             true, true},
            {"rows past the material's need left unread", {"3", "10", "5", "5"}, {"PF-1 3 0", "PF-2 4 0"}, "implicit",
             false, true, true},
            {"whole units reach past the need's sum", {"0.5", "0.5", "0.5", "3"}, {"PF-1 1 0 whole"}, "implicit", false,
             true, false},
            {"emptied row met again without it", {"3", "0", "10"}, {"PF-1 3 0", "PF-2 4 0", "PF-1 1 1 whole"},
             "supplier", false, true, true},
            {"materials spelt in another case", {"5 ȘURUB-1", "4 mx", "6 MX"}, {"PF-1 3 0 șurub-1", "PF-1 7 1 MX",
             "PF-2 1 0 NIMIC"}, "implicit", false, true, true},
            {"a material code with a quote and a backslash", {"5 M\"Q\\1"}, {"PF-1 3 0 M\"Q\\1"}, "implicit", false,
             true, true},
            {"undated first by declaration date", {"5 MX undated", "5"}, {"PF-1 3 0"}, "implicit", true, true, true},
            {"supplier in another case, a date and a text", {"5", "5", "5"}, {"PF-1 7 0"}, "mixed", false, true, true},
            // Numbers that only PostgreSQL holds exactly (SQLite's real keeps 15 digits).
            {"thirteen whole digits", {"5000000000000.5", "9876543210123.123456"},
             {"PF-1 9876543210123.123456 1.5", "PF-2 9876543210123.123456 0"}, "implicit", false, true, true},
            {"nothing admitted", {"0"}, {"PF-1 3 0"}, "implicit", false, false, true},
            {"a stock row without its quantity", {"2", "-", "5"}, {"PF-1 4 0"}, "supplier", false, false, false},
            // The running sums' edges: several need rows of a material, one spelt in another case.
            {"need rows of a material take in turn", {"2", "3", "4", "10"},
             {"PF-1 2.5 0.5", "PF-2 4 1", "PF-1 1 0", "PF-2 0.5 0 MX"}, "implicit", false, true, true},
            {"rows emptied earlier met again with nothing", {"2", "3", "4"}, {"PF-1 2 0", "PF-2 3 0", "PF-1 2 0"},
             "supplier", false, true, true},
            {"rows emptied exactly at each need's end", {"3", "4", "5"}, {"PF-1 3 0", "PF-2 4 0", "PF-1 5 0"},
             "implicit", false, true, true},
            {"whole units over whole quantities and a shortage", {"2", "3", "1"},
             {"PF-1 3 1 whole", "PF-2 1 0", "PF-1 4 0 whole"}, "implicit", false, true, true},
            {"whole units after a fraction taken", {"2", "3"}, {"PF-1 0.5 0", "PF-2 2 0 whole"}, "implicit", false, true,
             false},
            {"ties half to even across need rows", {"0.000001", "0.000003", "0.000002", "5"},
             {"PF-1 0.000001 0.000001", "PF-2 0.000003 0.000003", "PF-1 1 1"}, "supplier", false, true, true},
            {"rows without quantity past the need", {"2", "3", "-"}, {"PF-1 4 0"}, "supplier", false, true, true},
            // A filter that drops a row taken from before it is emptied: the row walk only.
            {"a threshold on the remaining quantity", {"3", "1.5", "4"}, {"PF-1 2 0", "PF-2 2 0"}, "above one", false,
             true, false},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                if (engine == Engine::Postgres || !QByteArray(c.name).startsWith("thirteen"))
                    QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                        << engine << c.stock << c.need << QString::fromLatin1(c.filter) << c.byDeclarationDate
                        << c.consumes << c.once;
    }
    void engineWalkAgreesWithProgram()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, stock);
        QFETCH(QStringList, need);
        QFETCH(QString, filter);
        QFETCH(bool, byDeclarationDate);
        QFETCH(bool, consumes);
        QFETCH(bool, once);
        ConsumptionFixture f(engine);
        TARVIX_DB({
            for (int i = 0; i < stock.size(); ++i) {
                const QStringList p = stock.at(i).split(QLatin1Char(' '));
                const QDate day(2024, 1, 1 + i);
                const bool given = p.at(0) != QLatin1String("0") && p.at(0) != QLatin1String("-");
                const EntryLineKey line = f.addStock(QStringLiteral("S%1").arg(i + 1), day,
                                                     p.contains(QStringLiteral("undated")) ? QDate() : day, 1,
                                                     p.size() > 1 && p.at(1) != "undated" ? p.at(1) : kMaterial,
                                                     given ? p.at(0) : QStringLiteral("1"));
                if (p.at(0) == QLatin1String("0"))
                    f.takeFromStock(line, kMaterial, QStringLiteral("1"));
                else if (p.at(0) == QLatin1String("-"))
                    f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = NULL")
                                    + line.condition().where(),
                                line.condition().params);
            }
            for (const QString& n : need) {
                const QStringList p = n.split(QLatin1Char(' '));
                const bool wholeUnits = p.contains(QStringLiteral("whole"));
                const QString material = p.size() > 3 && p.last() != "whole" ? p.last() : kMaterial;
                f.addNeed(p.at(0), material, p.at(1), p.at(2), wholeUnits);
            }
            if (filter == "implicit") {
                f.makeFilter();
            } else if (filter == "supplier") {
                addSupplierFilter(f);
            } else if (filter == "above one") {
                f.addFilterRow(QStringLiteral("Cantitate_ramasa"), QStringLiteral("Magazie_Continut"),
                               QStringLiteral("Number"), QStringLiteral(">"), QStringLiteral("1"));
            } else {
                f.addFilterRow(QStringLiteral("Cod_Furnizor"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"),
                               QStringLiteral("LIKE"), QStringLiteral("f%"));
                f.addFilterRow(QStringLiteral("DV_Data"), QStringLiteral("Magazie_Antet"), QStringLiteral("DateTime"),
                               QStringLiteral(">="), QStringLiteral("2024-01-02"));
                f.addFilterRow(QStringLiteral("Document_Numar"), QStringLiteral("Magazie_Antet"),
                               QStringLiteral("Text"), QStringLiteral("<>"), QStringLiteral("s3"));
            }
        });
        bool inOneStatement = false;
        const auto close = [&](deliveries::ClosingWalk walk) {
            const deliveries::CloseDeliveryResult result =
                deliveries::closeDelivery(f.firm, f.deliveryKey(), byDeclarationDate, {}, walk);
            if (walk == deliveries::ClosingWalk::Engine)
                inOneStatement = result.inOneStatement;
            const QStringList state = QStringList{result.Succeeded ? "closed" : "failed", result.message,
                                                  QString::number(f.validated())}
                + closingRows(f);
            TransactionGuard tx(f.firm);
            deliveries::removeDeliveryConsumption(f.firm, f.deliveryKey());
            const SqlCondition where = ConsumptionFixture::deliveryKey().condition();
            f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 0") + where.where(), where.params);
            tx.commit();
            return state;
        };
        QStringList program;
        QStringList inEngine;
        QStringList rowByRow;
        TARVIX_DB({
            program = close(deliveries::ClosingWalk::Program);
            inEngine = close(deliveries::ClosingWalk::Engine);
            rowByRow = close(deliveries::ClosingWalk::EngineRowByRow);
        });
        QCOMPARE(inEngine, program);
        QCOMPARE(rowByRow, program);
        QCOMPARE(program.at(2), QString::number(consumes ? 1 : 0));
        QCOMPARE(inOneStatement, once && engine == Engine::Postgres);
    }
};

QTEST_GUILESS_MAIN(TestDeliveryClosing)
#include "tst_deliveryclosing.moc"
