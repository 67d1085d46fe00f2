#include "ExemptionFixture.h"

#include "stock/logic/ExemptionInvoices.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::ExemptionFixture;
using tarvix::test::exemptionRowTexts;
using Change = tarvix::test::ExemptionChange;


class TestExemptionCheck : public QObject {
    Q_OBJECT

private slots:
    // The check of the group lists the exemption lines it draws on whose grant its exempt lines
    // exceed, by quantity or by value (docs/rules.md "Exemption invoices").
    void exceededLines_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        const QStringList worked = {
            "FS-1|2024-03-01|1|-|-|72085120000|2000|1500|2500|1000|500|0",
            "FS-1|2024-03-01|2|-|-|73181500000|20|200|10|250|0|50",
        };
        const QList<std::tuple<const char*, Change, QStringList>> cases = {
            {"worked example", [](const ExemptionFixture&) {}, worked},
            {"grants raised to what was taken",
             [](const ExemptionFixture& f) {
                 f.retypeLine(ExemptionFixture::invoice(), 1, QStringLiteral("Cantitate"), ExemptionFixture::amount("2500"));
                 f.retypeLine(ExemptionFixture::invoice(), 2, QStringLiteral("Valoare_Valuta"), ExemptionFixture::amount("250"));
             },
             {}},
            // A line of another invoice does not count against FS-1, even with the same code.
            {"lines carry another invoice",
             [](const ExemptionFixture& f) {
                 const db::ExemptionInvoiceKey other{QStringLiteral("FS-2"), QDate(2024, 3, 1)};
                 f.addInvoice(other, {{1, QStringLiteral("72085120000"), "5000", "5000"},
                                      {2, QStringLiteral("73181500000"), "500", "500"}});
                 f.markExempt(1, other);
                 f.markExempt(2, other);
             },
             {}},
            // The tariff code decides: line 3's code is not on the invoice line it would exceed.
            {"code not on the invoice",
             [](const ExemptionFixture& f) {
                 f.retypeLine(ExemptionFixture::invoice(), 3, QStringLiteral("Cantitate"), ExemptionFixture::amount("1"));
                 f.retypeLine(ExemptionFixture::invoice(), 3, QStringLiteral("Cod_Vamal"), QStringLiteral("85444990000"));
             },
             worked},
        };
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const auto& [name, change, expected] : cases)
                QTest::addRow("%s %s", engine == db::Engine::Sqlite ? "sqlite" : "postgres", name)
                    << engine << change << expected;
    }
    void exceededLines()
    {
        TARVIX_ENGINE();
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        ExemptionFixture f(engine);
        TARVIX_DB(change(f));
        TARVIX_DB(QCOMPARE(exemptionRowTexts(stock::exceededExemptionLines(f.firm, ExemptionFixture::group())), expected));
        // The procedure of a group without a declaration number gives the same rows.
        TARVIX_DB(QCOMPARE(exemptionRowTexts(db::ProcedureRegistry::instance()
                                                 .call(f.firm, QStringLiteral("Verifica_Scutire_Fara_DV"),
                                                       {QString(), "F1", QString(), QVariant(), "EUR", QString()})
                                                 .rows),
                           expected));
    }

    // A numbered declaration is checked by its customs office, number and date; another
    // declaration's number finds none of its lines.
    void numberedDeclaration_data() { tarvix::test::addEngineRows(); }
    void numberedDeclaration()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        const QDate day(2024, 3, 20);
        TARVIX_DB(f.setEntryHeader({{QStringLiteral("Cod_Vama"), QStringLiteral("ROBV0300")},
                                    {QStringLiteral("DV_Numar"), QStringLiteral("12345")},
                                    {QStringLiteral("DV_Data"), day}}));
        const auto rows = [&](const char* number) {
            return exemptionRowTexts(db::ProcedureRegistry::instance()
                                         .call(f.firm, QStringLiteral("Verifica_Scutire_DV"), {"robv0300 ", number, day})
                                         .rows);
        };
        TARVIX_DB(QCOMPARE(rows("12345").size(), 2));
        TARVIX_DB(QCOMPARE(rows("12346"), QStringList()));
    }

    // Report 10006: per line of the invoice what was granted, consumed and is left.
    void balance_data() { tarvix::test::addEngineRows(); }
    void balance()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        const db::ResultSet catalogue = f.common.query(
            QStringLiteral("SELECT SP_NAME, SP_NrPar FROM Reports WHERE REP_ID = ?"), {10006});
        QCOMPARE(catalogue.rowCount(), 1);
        const db::ProcedureResult result = db::ProcedureRegistry::instance().call(
            f.firm, catalogue.value(0, 0).toString(), {QStringLiteral("FS-1"), QDate(2024, 3, 1)});
        QCOMPARE(catalogue.value(0, 1).toInt(), 2);
        QCOMPARE(exemptionRowTexts(result.rows),
                 QStringList({"FS-1|2024-03-01|1|72085120000|-|-|2000|2500|-500|1500|1000|500",
                              "FS-1|2024-03-01|2|73181500000|-|-|20|10|10|200|250|-50",
                              "FS-1|2024-03-01|3|85444920000|-|-|5|3|2|150|100|50"}));
    }

    // An invoice that entry lines carry stays whole; one they do not carry goes with its lines;
    // a new number or date carries the lines to the new key.
    void deleteAndRekey_data() { tarvix::test::addEngineRows(); }
    void deleteAndRekey()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        const auto lines = [&](const db::ExemptionInvoiceKey& key) {
            const db::SqlCondition where = key.condition();
            return f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_continut") + where.where(), where.params)
                .toInt();
        };
        const auto headers = [&](const db::ExemptionInvoiceKey& key) {
            const db::SqlCondition where = key.condition();
            return f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_antet") + where.where(), where.params)
                .toInt();
        };
        TARVIX_DB(QCOMPARE(stock::deleteExemptionInvoice(f.firm, ExemptionFixture::invoice()),
                           stock::ExemptionDeletion::Carried));
        QCOMPARE(headers(ExemptionFixture::invoice()), 1);
        QCOMPARE(lines(ExemptionFixture::invoice()), 3);

        const db::ExemptionInvoiceKey free{QStringLiteral("O'Brien 7"), QDate(2024, 4, 2)};
        TARVIX_DB(f.addInvoice(free, {{1, QStringLiteral("72085120"), "1", "1"}, {2, QStringLiteral("7208"), "1", "1"}}));
        const db::ExemptionInvoiceKey renamed{QStringLiteral("O'Brien 8"), QDate(2024, 4, 3)};
        TARVIX_DB({
            stock::ExemptionRecords records = stock::ExemptionRecords::open(f.firm, free, EditorMode::Modify);
            QVERIFY(records.header->setValue(QStringLiteral("Numar_Factura"), renamed.Numar_Factura));
            QVERIFY(records.header->setValue(QStringLiteral("Data_Factura"), renamed.Data_Factura));
            QVERIFY(records.header->update());
        });
        QCOMPARE(lines(free), 0);
        QCOMPARE(lines(renamed), 2);
        TARVIX_DB(QCOMPARE(stock::deleteExemptionInvoice(f.firm, renamed), stock::ExemptionDeletion::Deleted));
        QCOMPARE(headers(renamed), 0);
        QCOMPARE(lines(renamed), 0);
    }

    // A heading click: a column out of the order goes first; a second click on it, or a click
    // on a column the order holds, goes back to the default order; while the default order is
    // in force, "Factura Data" and "Aut PAS" do nothing.
    void headingClicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<bool>>("changed");
        const QString byDefault = QStringLiteral("Data_Factura desc,AUT_PAS");
        QTest::newRow("currency") << QStringList{"Moneda"} << ("Moneda," + byDefault) << QList<bool>{true};
        QTest::newRow("currency twice") << QStringList{"Moneda", "Moneda"} << byDefault << QList<bool>{true, true};
        QTest::newRow("date at default") << QStringList{"Data_Factura"} << byDefault << QList<bool>{false};
        QTest::newRow("pas at default") << QStringList{"AUT_PAS"} << byDefault << QList<bool>{false};
        QTest::newRow("currency then date") << QStringList{"Moneda", "Data_Factura"} << byDefault
                                            << QList<bool>{true, true};
        QTest::newRow("currency then valid") << QStringList{"Moneda", "Valabila"} << ("Valabila," + byDefault)
                                             << QList<bool>{true, true};
    }
    void headingClicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, order);
        QFETCH(QList<bool>, changed);
        stock::ExemptionListOrder o;
        QList<bool> seen;
        for (const QString& field : clicks)
            seen << o.click(field);
        QStringList keys;
        for (const db::RecordSetSortKey& k : o.keys)
            keys << k.column + (k.descending ? QStringLiteral(" desc") : QString());
        QCOMPARE(keys.join(QLatin1Char(',')), order);
        QCOMPARE(seen, changed);
        QCOMPARE(o.defaultInForce, !order.startsWith(QLatin1String("Moneda")) && !order.startsWith(QLatin1String("Valabila")));
    }
};

QTEST_GUILESS_MAIN(TestExemptionCheck)
#include "tst_exemptioncheck.moc"
