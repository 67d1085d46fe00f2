#include "PrintoutSession.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reports/logic/PrintoutProcedures.h"
#include "support/DutyGroupFixture.h"
#include "entries/logic/DutyChains.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::db::Engine;
using tarvix::test::DutyGroupFixture;

namespace {

// The worked declaration group with its duties, numbered 10234 (both entries).
void numberWorkedDeclaration(const DutyGroupFixture& f)
{
    entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
    f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET DV_Numar = ? WHERE Cod_Vama = ?"),
                {QStringLiteral("10234"), DutyGroupFixture::group().Cod_Vama});
}

// "code mode base amount total" per row, decimals in their shortest notation.
QStringList totalsTexts(const db::ResultSet& rows)
{
    QStringList texts;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rows.fieldCount(); ++c)
            row << (c < 2 ? rows.value(r, c).toString() : test::shortNumber(rows.value(r, c)));
        texts << row.join(u' ');
    }
    return texts;
}

const QStringList kWorkedTotals = {"01 A 7828.43 235 2198.02", "01 E 1739.64 23 2198.02", "03 G 9887.09 1879 2198.02",
                                   "04 A 1304.75 38.02 2198.02", "09 A 9568.07 23 2198.02"};

DvotLiquidationBoxes liquidationBoxes(const QString& date)
{
    DvotLiquidationBoxes b;
    b.Txt_DVOT_Nr = QStringLiteral("10234");
    b.Txt_DVOT_Data = date;
    b.Txt_Cod_Vama = DutyGroupFixture::group().Cod_Vama;
    b.Txt_Lista_DVE = QStringLiteral("E500");
    b.Txt_Garantie = QStringLiteral("2.198,02");
    return b;
}

} // namespace

// The tax totals of a declaration (REP_Taxare_Total_DV) on the worked declaration group, and
// the two requests that print them, on both engines.
class TestDeclarationTaxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerPrintoutProcedures(db::ProcedureRegistry::instance()); }

    // Sums per tax code and payment mode of every line of both entries, in exact decimals;
    // another office or date gives none; the office in any letter case.
    void totals_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QStringList>("expected");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            QTest::addRow("%s worked", e.constData()) << engine << QDate(2024, 3, 20) << "ROBV0300" << kWorkedTotals;
            QTest::addRow("%s office in lower case", e.constData())
                << engine << QDate(2024, 3, 20) << "robv0300" << kWorkedTotals;
            QTest::addRow("%s other office", e.constData())
                << engine << QDate(2024, 3, 20) << "ROCT1900" << QStringList();
            QTest::addRow("%s other date", e.constData())
                << engine << QDate(2024, 3, 21) << "ROBV0300" << QStringList();
        }
    }
    void totals()
    {
        TARVIX_ENGINE();
        QFETCH(QDate, date);
        QFETCH(QString, office);
        QFETCH(QStringList, expected);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            numberWorkedDeclaration(f);
            QCOMPARE(totalsTexts(declarationTaxTotals(f.firm, QStringLiteral("10234"), date, office)), expected);
        });
    }

    // Called by name as the catalogue's reports do: the date as its ISO text reads, one that is
    // no date is refused.
    void refusedDate_data() { test::addEngineRows(); }
    void refusedDate()
    {
        TARVIX_ENGINE();
        DutyGroupFixture f(engine);
        TARVIX_DB({
            numberWorkedDeclaration(f);
            QCOMPARE(
                totalsTexts(db::ProcedureRegistry::instance()
                                .call(f.firm, QLatin1String(kDeclarationTaxTotals), {"10234", "2024-03-20", "ROBV0300"})
                                .rows),
                kWorkedTotals);
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db::ProcedureRegistry::instance().call(f.firm, QLatin1String(kDeclarationTaxTotals),
                                                                        {"10234", "31.02.2024", "ROBV0300"}));
        // The request refuses a date it cannot read before it runs anything.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            buildDvotLiquidation(liquidationBoxes(QStringLiteral("2024.20")), test::printoutSession()));
    }

    // The liquidation request and the justification statement print the totals of one run of
    // the procedure (the statement twice, both layouts over the same rows), the declaration
    // typed in the user's notation.
    void requests_data() { test::addEngineRows(); }
    void requests()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            numberWorkedDeclaration(f);
            const ReportSession s = test::printoutSession();

            const BuiltReport liquidation = buildDvotLiquidation(liquidationBoxes("20.03.2024"), s);
            QCOMPARE(liquidation.caption, QStringLiteral("Cerere DVOT  10234 - 20.03.2024"));
            QStringList problems;
            QString printed = test::printoutTexts(liquidation, &problems).join(u'\n');
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            for (const char* text : {"a declaratiei vamale nr. 10234 din 20.03.2024", "7.828,43", "1.879,00",
                                     "Total drepturi de import", "2.198,02", "CERERE_DVOT", "ion / PC-7"})
                QVERIFY2(printed.contains(QLatin1String(text)), qPrintable(QLatin1String(text) + u'\n' + printed));

            JustificationBoxes b;
            b.Txt_DVOT_Nr = QStringLiteral("10234");
            b.Txt_DVOT_Data = QStringLiteral("20.03.2024");
            b.Txt_Cod_Vama = QStringLiteral("ROBV0300");
            const BuiltReport statement = buildJustification(b, s);
            QCOMPARE(statement.data.subreports().size(), 2);
            QCOMPARE(statement.data.subreports()[0].rows, statement.data.subreports()[1].rows);
            printed = test::printoutTexts(statement, &problems).join(u'\n');
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            QCOMPARE(printed.count(QStringLiteral("2.198,02")), 2);
            QCOMPARE(printed.count(QStringLiteral("235,00")), 2);
            QVERIFY(printed.contains(QStringLiteral("ARAD")));
        });
    }
};

QTEST_MAIN(TestDeclarationTaxes)
#include "tst_declarationtaxes.moc"
