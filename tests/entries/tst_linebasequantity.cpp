#include "support/ConsumptionFixture.h"
#include "support/DutyGroupFixture.h"
#include "support/TestServer.h"

#include "core/BaseQuantity.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaInstaller.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/DutyProcedures.h"
#include "entries/logic/EntryLineRules.h"
#include "database/SchemaScripts.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::ConsumptionFixture;
using tarvix::test::DutyGroupFixture;

namespace {

// A figure the program reads from a query, in its shortest notation; Null as "-".
QString figure(const db::Database& firm, const QString& sql, const QVariantList& params = {})
{
    const QVariant value = firm.scalar(sql, params);
    return db::DbValue::isNull(value) ? QStringLiteral("-") : Decimal::fromVariant(value)->toShortString();
}

std::optional<Decimal> number(const QString& text)
{
    return text.isEmpty() ? std::nullopt : Decimal::fromString(text);
}

// The firm version whose views still worked the base quantity out in SQL.
constexpr int kVersionBeforeStoredBase = 28;

} // namespace

class TestLineBaseQuantity : public QObject {
    Q_OBJECT

private slots:
    // The rule (docs/rules.md, "The base quantity of a line"): ratio x quantity, 6 decimals, half
    // away from zero, a missing ratio counting as 1.
    void rule_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("base");
        QTest::newRow("1000 x 2.5") << "1000" << "2.5" << "2500";
        QTest::newRow("no ratio") << "" << "2.5" << "2.5";
        QTest::newRow("0.1 x 3, no real's tail") << "0.1" << "3" << "0.3";
        QTest::newRow("tie up: 0.5 x 0.333333") << "0.5" << "0.333333" << "0.166667";
        QTest::newRow("tie up: 0.333333 x 1.5") << "0.333333" << "1.5" << "0.5";
        QTest::newRow("below the tie") << "0.333333" << "0.1" << "0.033333";
        QTest::newRow("tie beyond a real's digits") << "0.881915" << "4498636.5" << "3967415.008898";
    }
    void rule()
    {
        QFETCH(QString, ratio);
        QFETCH(QString, quantity);
        QFETCH(QString, base);
        QCOMPARE(baseQuantity(number(ratio), *number(quantity)).toShortString(), base);
    }

    // A firm whose lines were stored before every writer kept Cantitate (the take-overs left it
    // Null) is brought up to date: each such line gets the rule's figure, exactly on both
    // engines, also on a validated entry, whose guard is back afterwards. The tie 0.881915 x
    // 4498636.5 = 3967415.0088975 gives 3967415.008898; SQLite's ROUND of the real product, which
    // the views used to show, reads back as 3967415.0088980002.
    void oldLinesGetTheirBaseQuantity_data() { test::addEngineRows(); }
    void oldLinesGetTheirBaseQuantity()
    {
        TARVIX_ENGINE();
        test::TestServer ts(engine);
        TARVIX_DB({
            ts.createCommon();
            ts.server().createDatabase(QStringLiteral("Firma_Veche"), ts.credentials());
            const db::Database firm = ts.server().openFirm(QStringLiteral("Firma_Veche"), ts.credentials());
            QCOMPARE(db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm, kVersionBeforeStoredBase),
                     kVersionBeforeStoredBase);
            const QVariantList key = {QStringLiteral("VECHE-1"), QDate(2024, 3, 1), QStringLiteral("M1"),
                                      QStringLiteral("MA")};
            firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazia 1')"));
            firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                     "Cod_Intrare, Validat) VALUES (?, ?, ?, ?, 0)"),
                      key);
            // position, Cantitate, Raport, Cantitate_Supl, Cantitate_ramasa
            const QList<QStringList> lines = {{"1", "", "0.881915", "4498636.5", "3967415.008898"},
                                              {"2", "100", "7", "3", "100"},
                                              {"3", "", "", "2.5", "2.5"},
                                              {"4", "", "100", "", ""},
                                              {"5", "", "0.1", "3", "0.2"},
                                              {"6", "", "0.5", "0.333333", "0.166667"},
                                              {"7", "", "8", "0.000001", "0.000004"}};
            auto bound = [](const QString& text) { return text.isEmpty() ? QVariant() : number(text)->toVariant(); };
            for (const QStringList& l : lines)
                firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                         "Cod_Intrare, Document_Pozitia, Cantitate, Raport, Cantitate_Supl, "
                                         "Cantitate_ramasa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          key + QVariantList{l.at(0).toInt(), bound(l.at(1)), bound(l.at(2)), bound(l.at(3)),
                                             bound(l.at(4))});
            firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = 1 WHERE Document_Numar = 'VECHE-1'"));

            QCOMPARE(db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm),
                     db::SchemaScripts::latestVersion(db::SchemaKind::Firm));

            const QString base = QStringLiteral("SELECT Cantitate FROM Magazie_Continut WHERE Document_Pozitia = ?");
            const QStringList expected = {"3967415.008898", "100", "2.5", "-", "0.3", "0.166667", "0.000008"};
            for (int p = 1; p <= 7; ++p)
                QCOMPARE(figure(firm, base, {p}), expected.at(p - 1));
            // Lines 5 and 7 differ from their stock: 0.3 in and 0.2 left, 0.000008 in and 0.000004
            // left, nothing consumed by a delivery.
            QCOMPARE(figure(firm, QStringLiteral("SELECT COUNT(*) FROM DiferenteConsum")), QStringLiteral("2"));
            QCOMPARE(figure(firm, QStringLiteral("SELECT Cantitate_Initiala FROM DiferenteConsum WHERE Poz_Doc = 5")),
                     QStringLiteral("0.3"));
            QCOMPARE(figure(firm, QStringLiteral("SELECT Cantitate_Consumata FROM Intrari_Linii_Consumate "
                                                 "WHERE Document_Pozitia = 5")),
                     QStringLiteral("0.1"));
            // In the supplementary unit, by the rule: line 2 holds 100 where 7 x 3 gives 21, line 5
            // 0.2 where 0.1 x 3 gives 0.3, line 7 0.000004 where 8 x 0.000001 gives 0.000008. The ties (lines 1 and 6) agree with their stock; the
            // view used to subtract the unrounded product and showed line 6 on both engines and
            // line 1 on PostgreSQL too.
            const db::ResultSet unitRows =
                firm.query(QStringLiteral("SELECT Poz_Doc FROM DiferenteUMSupl ORDER BY Poz_Doc"));
            QCOMPARE(unitRows.rowCount(), 3);
            QCOMPARE(unitRows.value(0, 0).toInt(), 2);
            QCOMPARE(unitRows.value(1, 0).toInt(), 5);
            QCOMPARE(unitRows.value(2, 0).toInt(), 7);
            // Their stock in the supplementary unit: 100 / 7, 0.2 / 0.1, and the tie 0.000004 / 8
            // = 0.0000005, half away from zero.
            const QString inUnit =
                QStringLiteral("SELECT UM_Supl_Ramasa FROM DiferenteUMSupl WHERE Poz_Doc = ?");
            QCOMPARE(figure(firm, inUnit, {2}), QStringLiteral("14.285714"));
            QCOMPARE(figure(firm, inUnit, {5}), QStringLiteral("2"));
            QCOMPARE(figure(firm, inUnit, {7}), QStringLiteral("0.000001"));

            // The validated entry's guards are whole again: the remaining quantity moves up to the
            // base quantity and no further, other columns stay.
            const QString remaining =
                QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = ? WHERE Document_Pozitia = 5");
            firm.exec(remaining, {number(QStringLiteral("0.3"))->toVariant()});
            QVERIFY_THROWS_EXCEPTION(db::DbError, firm.exec(remaining, {number(QStringLiteral("0.300001"))->toVariant()}));
            QVERIFY_THROWS_EXCEPTION(db::DbError,
                                     firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = 1 "
                                                              "WHERE Document_Pozitia = 4")));
        });
    }

    // A stock line's figures in the views, as the entry editor and the closing store them: 0.3
    // in, two deliveries took 0.1 and 0.2. The views add and subtract exactly (SQLite's reals
    // would show 0.30000000000000004 consumed), so nothing is left and nothing differs; the
    // stock of an article summed over two lines is exact too.
    void viewsAddExactly_data() { test::addEngineRows(); }
    void viewsAddExactly()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ConsumptionFixture f(engine);
            const db::EntryLineKey line =
                f.addStock(QStringLiteral("S1"), QDate(2024, 3, 1), QDate(2024, 3, 1), 1, QStringLiteral("MX"),
                           QStringLiteral("0.3"));
            f.takeFromStock(line, QStringLiteral("MX"), QStringLiteral("0.1"), QStringLiteral("ALTA-1"));
            f.takeFromStock(line, QStringLiteral("MX"), QStringLiteral("0.2"), QStringLiteral("ALTA-2"));
            QCOMPARE(f.remaining(line), QStringLiteral("0"));
            QCOMPARE(figure(f.firm, QStringLiteral("SELECT Consumat FROM Consum_Linii_Intrare "
                                                   "WHERE Consum_Document_Numar = 'S1'")),
                     QStringLiteral("0.3"));
            QCOMPARE(figure(f.firm, QStringLiteral("SELECT Cantitate_Consumata FROM Intrari_Linii_Consumate "
                                                   "WHERE Document_Numar = 'S1'")),
                     QStringLiteral("0.3"));
            QCOMPARE(f.quantityAnomalies(), 0);

            // The stock a delivery line's lookup offers: two entries of 0.1 and 0.2 of MY.
            f.addStock(QStringLiteral("S2"), QDate(2024, 3, 2), QDate(2024, 3, 2), 1, QStringLiteral("MY"),
                       QStringLiteral("0.1"));
            f.addStock(QStringLiteral("S3"), QDate(2024, 3, 3), QDate(2024, 3, 3), 1, QStringLiteral("MY"),
                       QStringLiteral("0.2"));
            QCOMPARE(figure(f.firm, QStringLiteral("SELECT Stoc_Disponibil FROM MA_PF_Stoc WHERE Cod_MA_PF = 'MY'")),
                     QStringLiteral("0.3"));
        });
    }

    // The worked group's first line at ratio 0.1 for 3 units, stored as the editor stores it
    // (Cantitate 0.3), 0.2 left: the consumed quantity is 0.1, the anomaly view shows 0.3
    // initial, and once validated the line takes 0.3 left but not 0.300001.
    void validatedLineKeepsItsBase_data() { test::addEngineRows(); }
    void validatedLineKeepsItsBase()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            const QVariantList first = {QStringLiteral("IMP-1"), 1};
            const auto stock = entries::EntryLineRules::stockOnSave(Decimal::fromString(u"0.1"), Decimal(3),
                                                                    std::nullopt, std::nullopt);
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = ?, Raport = 0.1, Cantitate_Supl = 3, "
                                       "Cantitate_ramasa = 0.2 WHERE Document_Numar = ? AND Document_Pozitia = ?"),
                        QVariantList{stock.quantity.toVariant()} + first);
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_Consumata FROM Intrari_Linii_Consumate "
                                           "WHERE Document_Numar = ? AND Document_Pozitia = ?"),
                            first),
                     QStringLiteral("0.1"));
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_Initiala FROM DiferenteConsum WHERE Doc_Nr = ? AND Poz_Doc = ?"),
                            first),
                     QStringLiteral("0.3"));

            entries::validateGroup(f.firm, DutyGroupFixture::group());
            const QString remaining = QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = ? WHERE "
                                                     "Document_Numar = 'IMP-1' AND Document_Pozitia = 1");
            f.firm.exec(remaining, {Decimal::fromString(u"0.3")->toVariant()});
            QVERIFY_THROWS_EXCEPTION(db::DbError, f.firm.exec(remaining, {Decimal::fromString(u"0.300001")->toVariant()}));
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_ramasa FROM Magazie_Continut "
                                           "WHERE Document_Numar = ? AND Document_Pozitia = ?"),
                            first),
                     QStringLiteral("0.3"));
        });
    }
};

QTEST_GUILESS_MAIN(TestLineBaseQuantity)
#include "tst_linebasequantity.moc"
