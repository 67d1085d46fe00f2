#include "support/DutyGroupFixture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/DutyProcedures.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::DutyGroupFixture;

namespace {

// A figure of a view for the worked group's first line, as the program reads it.
QString figure(const db::Database& firm, const QString& sql)
{
    const QVariant value = firm.scalar(sql, {QStringLiteral("IMP-1"), 1});
    return db::DbValue::isNull(value) ? QStringLiteral("-") : Decimal::fromVariant(value)->toShortString();
}

} // namespace

class TestLineBaseQuantity : public QObject {
    Q_OBJECT

private slots:
    // A line without Cantitate (as old take-overs left them) of 3 units at ratio 0.1 has the base
    // quantity 0.3: SQLite's real product 0.30000000000000004 never shows. With 0.2 left, the
    // consumed quantity is 0.1, the anomaly view shows 0.3 initial, and once validated the line
    // takes 0.3 left but not 0.300001.
    void baseQuantityReadsExactly_data() { test::addEngineRows(); }
    void baseQuantityReadsExactly()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            f.firm.exec(
                QStringLiteral("UPDATE Magazie_Continut SET Cantitate = NULL, Raport = 0.1, Cantitate_Supl = 3, "
                               "Cantitate_ramasa = 0.2 WHERE Document_Numar = ? AND Document_Pozitia = ?"),
                {QStringLiteral("IMP-1"), 1});
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_Consumata FROM Intrari_Linii_Consumate "
                                           "WHERE Document_Numar = ? AND Document_Pozitia = ?")),
                     QStringLiteral("0.1"));
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_Initiala FROM DiferenteConsum "
                                           "WHERE Doc_Nr = ? AND Poz_Doc = ?")),
                     QStringLiteral("0.3"));

            entries::validateGroup(f.firm, DutyGroupFixture::group());
            const QString remaining = QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = ? WHERE "
                                                     "Document_Numar = 'IMP-1' AND Document_Pozitia = 1");
            f.firm.exec(remaining, {Decimal::fromString(u"0.3")->toVariant()});
            QVERIFY_THROWS_EXCEPTION(db::DbError, f.firm.exec(remaining, {Decimal::fromString(u"0.300001")->toVariant()}));
            QCOMPARE(figure(f.firm,
                            QStringLiteral("SELECT Cantitate_ramasa FROM Magazie_Continut "
                                           "WHERE Document_Numar = ? AND Document_Pozitia = ?")),
                     QStringLiteral("0.3"));
        });
    }
};

QTEST_GUILESS_MAIN(TestLineBaseQuantity)
#include "tst_linebasequantity.moc"
