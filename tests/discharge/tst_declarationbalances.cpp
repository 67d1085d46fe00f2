/*
 * Checks the sums and the registers behind discharging customs declarations, against a small firm
 * whose balances were worked out by hand. Most tests build a DischargeFixture for the engine of
 * the current data row, call the discharge functions on its firm and compare rows joined as text,
 * so wording, order and rounding are all held. Two of the tests need no database and try the pure
 * rules alone. The flow runs from a declaration (DVOT) through the deliveries that consume it to
 * the closing declaration (DVE) that releases its guarantee. Amounts are Decimal from end to end,
 * never floating point.
 */
#include "DischargeRows.h"
#include "support/DischargeFixture.h"

#include "database/procedures/ProcedureRegistry.h"
#include "discharge/logic/ClosingDeclarations.h"
#include "discharge/logic/DeclarationBalances.h"
#include "discharge/logic/DischargeWrites.h"
#include "discharge/logic/RequestRegistration.h"
#include "discharge/logic/RequestSources.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "database/DbError.h"
#include "entries/logic/DutyChains.h"
#include "support/TestServer.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::discharge;
using tarvix::test::DischargeFixture;
using tarvix::test::dischargeRowTexts;

namespace {

// The result of the parse is dereferenced unchecked, so the text must be a valid number with a
// point for decimals.
Decimal balanceNumber(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// The order here is the order of the parts in the expected row texts of workedRegister(); moving a
// column means rewriting those rows.
const QStringList kBalanceColumns = {
    QStringLiteral("DV_Numar"),          QStringLiteral("Termen"),          QStringLiteral("Garantie"),
    QStringLiteral("Plata"),             QStringLiteral("Expirat"),         QStringLiteral("ZileRamase"),
    QStringLiteral("CantitateInitiala"), QStringLiteral("CantitateRamasa"), QStringLiteral("LICHIDAT"),
    QStringLiteral("GarantieRamasa")};

} // namespace

class TestDeclarationBalances : public QObject {
    Q_OBJECT

private slots:
    // The worked firm of docs/rules.md, "Discharge: balances of a declaration".
    void workedRegister_data() { tarvix::test::addEngineRows(); }
    void workedRegister()
    {
        // The macro brings in the name engine that the fixture is built with, so it has to come
        // first.
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // An empty selection takes every declaration. The day is passed in, so the days left stay
        // fixed: with today() at 15.06.2024, the term 05.08.2024 is 51 days off and 01.04.2024 is
        // 75 days past, which sets Expirat to 1.
        const db::ResultSet rows = dvotRegister(f.firm, {}, DischargeFixture::today());
        QCOMPARE(rows.fields(), dvotRegisterFields());
        // DV-D2 has 20 of 40 left, so it still holds 61.99 x 20 / 40 = 30.995, shown as 31. DV-D1
        // is used up, so it is marked LICHIDAT and holds 0. DV-D3 is untouched and keeps its whole
        // 15.5, although its term has passed.
        QCOMPARE(dischargeRowTexts(rows, kBalanceColumns),
                 QStringList({"DV-D1 | 05.08.2024 | 154.98 | 2.5 | 0 | 51 | 100 | 0 | LICHIDAT | 0",
                              "DV-D2 | 01.07.2024 | 61.99 | 1 | 0 | 16 | 40 | 20 |  | 31",
                              "DV-D3 | 01.04.2024 | 15.5 | 0.25 | 1 | -75 | 10 | 10 |  | 15.5"}));
        // The procedure by name gives the same rows, its year a bound parameter.
        const db::ProcedureResult byName =
            db::ProcedureRegistry::instance().call(f.firm, QStringLiteral("DVOT_TOATE"), {2024});
        QCOMPARE(byName.rows.rowCount(), 3);
    }

    void selection_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("count");
        // Each case runs once per engine, and the engine's name in front keeps the row names
        // distinct.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            // Year 0, month 0 and an empty regime each mean no filter, so the fixture's three
            // declarations come back.
            QTest::addRow("%s none", e) << engine << 0 << 0 << QString() << 3;
            QTest::addRow("%s year", e) << engine << 2024 << 0 << QString() << 3;
            QTest::addRow("%s other year", e) << engine << 2023 << 0 << QString() << 0;
            QTest::addRow("%s february", e) << engine << 2024 << 2 << QString() << 3;
            // The fixture's deliveries are closed by declarations dated March, yet March finds
            // nothing here: the month is that of the declaration being discharged, not of its
            // closing.
            QTest::addRow("%s march", e) << engine << 2024 << 3 << QString() << 0;
            QTest::addRow("%s month without year", e) << engine << 0 << 2 << QString() << 3;
            QTest::addRow("%s regime", e) << engine << 0 << 0 << QStringLiteral("5100") << 3;
            QTest::addRow("%s other regime", e) << engine << 0 << 0 << QStringLiteral("5300") << 0;
            // A regime of blanks counts as no regime, not as one that matches nothing.
            QTest::addRow("%s blank regime", e) << engine << 0 << 0 << QStringLiteral(" ") << 3;
        }
    }
    void selection()
    {
        TARVIX_ENGINE();
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, regime);
        QFETCH(int, count);
        const DischargeFixture f(engine);
        QCOMPARE(declarationBalances(f.firm, {year, month, regime}).size(), count);
    }

    // Figures that floating point gets wrong: the guarantee a line still holds and what its DVE
    // released, worked exactly on both engines (docs/rules.md, "Exact numbers on both servers").
    void exactFigures_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("guaranteed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("released");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            // Duty 10 % of 10 x 514469.85 lei; 9 of 10 left: 463022.865, half away from zero.
            QTest::addRow("%s half cent", e) << engine << "10" << "514469.85" << "1" << "514469.85" << "463022.87"
                                             << "51446.98";
            // Half of a quantity of 6 decimals left: 7918512.99 / 2 = 3959256.495 (reals: .49).
            QTest::addRow("%s long quantity", e) << engine << "186.521314" << "424539.62" << "93.260657"
                                                 << "7918512.99" << "3959256.5" << "3959256.5";
        }
    }
    void exactFigures()
    {
        TARVIX_ENGINE();
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(QString, taken);
        QFETCH(QString, guaranteed);
        QFETCH(QString, held);
        QFETCH(QString, released);
        const DischargeFixture f(engine);
        // Only the first of the three rates is above zero, so the whole guarantee is one duty of
        // 10 % and the expected shares can be worked from a single figure.
        f.addDeclaration(QStringLiteral("X1"), QDate(2025, 2, 1), QDate(2025, 2, 3), QStringLiteral("MAT-9"), quantity,
                         rate, {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0")});
        const db::DeliveryKey closing{QStringLiteral("LIV-X"), QDate(2025, 3, 1), QStringLiteral("M1"),
                                      QStringLiteral("MA")};
        // The delivery that takes the goods must exist before it can be given the closing
        // declaration's number and date below; only then can the released duties be looked up by
        // that declaration.
        f.close(closing, QStringLiteral("MAT-9"), taken, QStringLiteral("X1"));
        const db::DeclarationKey dve{QStringLiteral("DVE-X"), QDate(2025, 3, 2), QStringLiteral("ROBV0300")};
        setDeliveryDeclarationNumber(f.firm, closing, dve.DV_Numar, dve.DV_Data);

        // The year 2025 leaves the fixture's own declarations of 2024 out, so a single row is
        // expected. The closing is dated after today() and still lowers the guarantee: the day
        // passed in does not limit which closings count.
        const db::ResultSet rows = dvotRegister(f.firm, {2025, 0, QString()}, DischargeFixture::today());
        QCOMPARE(dischargeRowTexts(rows, {QStringLiteral("DV_Numar"), QStringLiteral("Garantie"),
                                          QStringLiteral("GarantieRamasa")}),
                 QStringList({QStringLiteral("DV-X1 | %1 | %2").arg(guaranteed, held)}));
        // The released duty comes back unrounded and dveFigure() rounds a tie to the even digit:
        // 51446.985 gives 51446.98, while the guarantee still held rounds its tie upwards. In the
        // second case both ways give 3959256.5, because the digit before the 5 is odd.
        QCOMPARE(dveFigure(dveReleasedDuties(f.firm, dve).guaranteed), balanceNumber(released.toLatin1()));
    }

    // The customs value of a declaration (the justification statement's): its lines' lei values
    // summed exactly. Two lines worth 199615.33 and 6599.245 lei (3 lei decimals) make 206214.575,
    // shown 206214.58 (SQLite's reals summed: 206214.57499999998, shown .57).
    void customsValue_data() { tarvix::test::addEngineRows(); }
    void customsValue()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QDate documentDate(2025, 2, 1);
        // Both lines share the document's number and date, so they form one declaration, DV-S1,
        // dated by the second date, 03.02.2025.
        f.addStock(QStringLiteral("S1"), documentDate, QDate(2025, 2, 3), 1, QStringLiteral("MAT-9"),
                   QStringLiteral("39923066"), QStringLiteral("IM5-SG"));
        f.addStock(QStringLiteral("S1"), documentDate, QDate(2025, 2, 3), 2, QStringLiteral("MAT-9"),
                   QStringLiteral("1319849"), QStringLiteral("IM5-SG"));
        const db::EntryKey key{QStringLiteral("S1"), documentDate, QStringLiteral("M1"), QStringLiteral("MA")};
        // The source is looked up further down by number, date and customs office, so the header
        // gets the same office first.
        f.retypeHeader(key, QStringLiteral("Cod_Vama"), QStringLiteral("ROBV0300"));
        entries::DocumentDutyRun run;
        run.key = key;
        run.rate = balanceNumber("0.005");
        // With three decimals 1319849 x 0.005 stays 6599.245; rounded to two, the line would lose
        // the half cent this test depends on.
        run.leiDecimals = 3;
        // This run works out the lei values of the lines, so it must come before the justification
        // source adds them up.
        entries::calculateDocumentDuties(f.firm, run);
        const std::optional<JustificationSource> source =
            justificationSource(f.firm, {QStringLiteral("DV-S1"), QDate(2025, 2, 3), QStringLiteral("ROBV0300")});
        // A failed check leaves the test here, so the optional is not dereferenced when no source
        // was found.
        QVERIFY(source);
        // The total keeps its third decimal; only the text made from it is rounded.
        QCOMPARE(source->totalLei, balanceNumber("206214.575"));
        QCOMPARE(customsValueText(source->totalLei), QStringLiteral("206214.58"));
    }

    void rules_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("consumed");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("mark");
        QTest::newRow("all consumed") << "100" << "100" << "0" << "LICHIDAT";
        // The mark needs a remainder of exactly zero: even 0.000001 left keeps the declaration
        // open.
        QTest::newRow("a millionth left") << "100" << "99.999999" << "0.000001" << "";
        QTest::newRow("half") << "40" << "20" << "20" << "";
        QTest::newRow("nothing consumed") << "10" << "0" << "10" << "";
    }
    void rules()
    {
        QFETCH(QString, initial);
        QFETCH(QString, consumed);
        QFETCH(QString, remaining);
        QFETCH(QString, mark);
        const Decimal left = remainingQuantity(*Decimal::fromString(initial), *Decimal::fromString(consumed));
        QCOMPARE(left.toString(), remaining);
        QCOMPARE(dischargeMark(left), mark);
    }

    void roundings()
    {
        // The remaining guarantee is rounded once per declaration, half away from zero (DV-D2's
        // 61.99 x 20 / 40 = 30.995); the DVE figures to the even digit.
        QCOMPARE(remainingGuarantee(balanceNumber("30.995")), balanceNumber("31"));
        // A tie goes to the even digit: 0.125 falls to 0.12 and 0.135 rises to 0.14. The 92.988
        // below is no tie and rounds as usual.
        QCOMPARE(dveFigure(balanceNumber("0.125")), balanceNumber("0.12"));
        QCOMPARE(dveFigure(balanceNumber("0.135")), balanceNumber("0.14"));
        QCOMPARE(dveFigure(balanceNumber("92.988")), balanceNumber("92.99"));
        // A line's parts are exact.
        QCOMPARE(remainingGuarantee(linePart(balanceNumber("514469.85"), 9, 10)), balanceNumber("463022.87"));
        // A part of a whole of zero is 0, so a line without quantity does not lead to a division
        // by zero.
        QCOMPARE(linePart(balanceNumber("5"), 1, 0), Decimal(0));
        QCOMPARE(daysToTerm(QDate(2024, 7, 1), DischargeFixture::today()), std::optional<int>(16));
        // A declaration without a term has no number of days at all, which is different from 0,
        // the day of the term itself.
        QCOMPARE(daysToTerm(QDate(), DischargeFixture::today()), std::nullopt);
        // The day of the term still counts as in time; the term has passed from the next day on.
        QVERIFY(!termPassed(DischargeFixture::today(), DischargeFixture::today()));
        QVERIFY(termPassed(DischargeFixture::today().addDays(-1), DischargeFixture::today()));
        // The small "s" is grouped like a capital letter would be, and an empty payment mode falls
        // under Recorded.
        const QList<QPair<QString, PaymentCategory>> modes = {
            {"M", PaymentCategory::Guaranteed}, {"s", PaymentCategory::Guaranteed}, {"U", PaymentCategory::Guaranteed},
            {"A", PaymentCategory::Paid},       {"C", PaymentCategory::Paid},       {"H", PaymentCategory::Paid},
            {"G", PaymentCategory::Recorded},   {"E", PaymentCategory::Recorded},   {"", PaymentCategory::Recorded}};
        for (const auto& [mode, category] : modes)
            QCOMPARE(paymentCategory(mode), category);
    }

    void closingDeclarations_data() { tarvix::test::addEngineRows(); }
    void closingDeclarations()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // LIV-C has no closing number yet, so it gives no row here, although its quantity already
        // counts as consumed.
        QCOMPARE(dischargeRowTexts(dveRegister(f.firm, {}),
                                   {QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                                    QStringLiteral("Regim")}),
                 QStringList({"DVE-A | 02.03.2024 | ROBV0300 | 3151", "DVE-B | 06.03.2024 | ROBV0300 | 3151"}));
        QCOMPARE(dveRegister(f.firm, {2024, 3, QStringLiteral("3151")}).rowCount(), 2);
        // Here the month is that of the DVE, so February is empty even though the discharged
        // declarations are dated in it.
        QCOMPARE(dveRegister(f.firm, {2024, 2, QString()}).rowCount(), 0);
        // What DVE-A released: 60 of DV-D1's 100, so 60 % of its 154.98 guaranteed and 2.5 paid.
        const ConsumedQuantities quantities = dveConsumedQuantities(f.firm, DischargeFixture::dve("A"));
        QCOMPARE(quantities.quantity, Decimal(60));
        QCOMPARE(quantities.waste, Decimal(0));
        const ReleasedDuties duties = dveReleasedDuties(f.firm, DischargeFixture::dve("A"));
        // 154.98 x 60 / 100 = 92.988 and 2.5 x 60 / 100 = 1.5, left unrounded so that rounding
        // happens once, in dveFigure().
        QCOMPARE(duties.guaranteed, balanceNumber("92.988"));
        QCOMPARE(duties.paid, balanceNumber("1.5"));
        QCOMPARE(duties.recorded, Decimal(0));
        // The closings of a DVOT, an un-numbered one (LIV-C) listed as such; and back.
        const QStringList closingColumns = {QStringLiteral("Document_Numar"), QStringLiteral("DV_Numar"),
                                            QStringLiteral("Cantitate"), QStringLiteral("Numerotat")};
        QCOMPARE(dischargeRowTexts(dvotClosings(f.firm, DischargeFixture::dvot(1)), closingColumns),
                 QStringList({"LIV-A | DVE-A | 60 | 1", "LIV-B | DVE-B | 40 | 1"}));
        QCOMPARE(dischargeRowTexts(dvotClosings(f.firm, DischargeFixture::dvot(2)), closingColumns),
                 QStringList({"LIV-C |  | 20 | 0"}));
        QCOMPARE(dischargeRowTexts(dveDischargedDeclarations(f.firm, DischargeFixture::dve("B")),
                                   {QStringLiteral("DV_Numar"), QStringLiteral("Cantitate")}),
                 QStringList({"DV-D1 | 40"}));
        // Nothing was taken from DV-D3, and that gives an empty result, not an error.
        QVERIFY(dvotClosings(f.firm, DischargeFixture::dvot(3)).isEmpty());
    }

    // DVE-A's delivery with its customs office typed, left empty (Null, as the delivery list's
    // numbering leaves it), emptied or a blank: the register shows one row and every reader and
    // writer of the DVE finds it by that row's key, with the same figures.
    void officeOfTheDve_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QVariant>("office");
        QTest::addColumn<QString>("shown");
        for (const auto& [engine, name] : {std::pair{db::Engine::Sqlite, "sqlite"}, {db::Engine::Postgres, "postgres"}}) {
            const QByteArray e(name);
            QTest::newRow(e + " office") << engine << QVariant(QStringLiteral("ROBV0300")) << QStringLiteral("ROBV0300");
            // The office is shown as it was typed; its letters are not turned into capitals.
            QTest::newRow(e + " office in other case")
                << engine << QVariant(QStringLiteral("robv0300")) << QStringLiteral("robv0300");
            // Null, an empty text and a blank are three different stored values, and the register
            // shows an empty office for each.
            QTest::newRow(e + " null") << engine << QVariant() << QString();
            QTest::newRow(e + " empty") << engine << QVariant(QString(QLatin1String(""))) << QString();
            QTest::newRow(e + " blank") << engine << QVariant(QStringLiteral(" ")) << QString();
        }
    }
    void officeOfTheDve()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, office);
        QFETCH(QString, shown);
        const DischargeFixture f(engine);
        {
            // The records live only inside this block, so they are gone before the register is
            // read. The new office reaches the database with update(), not with setValue().
            const deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(
                f.firm, DischargeFixture::closing(QStringLiteral("A")), EditorMode::ModifyClosed);
            QVERIFY(records.header->setValue(QStringLiteral("Cod_vama"), office));
            QVERIFY(records.header->update());
        }
        // Reads the register afresh on each call, so the checks after a write see the stored
        // state. If DVE-A is not listed the row is empty, and value() then yields empty values
        // that fail the comparisons instead of reading out of range.
        const auto dveA = [&] {
            const db::ResultSet rows = dveRegister(f.firm, {});
            for (int i = 0; i < rows.rowCount(); ++i)
                if (rows.value(i, QStringLiteral("DV_Numar")).toString() == u"DVE-A")
                    return rows.row(i);
            return QVector<QVariant>();
        };
        QCOMPARE(dveRegister(f.firm, {}).rowCount(), 2);
        const QVector<QVariant> row = dveA();
        QCOMPARE(row.value(2).toString(), shown);
        // The key is built from the row as shown, so a Null or blank office becomes an empty text;
        // the readers and writers below must still match the stored value with it.
        const db::DeclarationKey key{row.value(0).toString(), db::DbValue::toDate(row.value(1)), row.value(2).toString()};

        QCOMPARE(dveConsumedQuantities(f.firm, key).quantity, Decimal(60));
        const ReleasedDuties duties = dveReleasedDuties(f.firm, key);
        QCOMPARE(duties.guaranteed, balanceNumber("92.988"));
        QCOMPARE(duties.paid, balanceNumber("1.5"));
        QCOMPARE(dischargeRowTexts(dveDischargedDeclarations(f.firm, key),
                                   {QStringLiteral("DV_Numar"), QStringLiteral("Cantitate")}),
                 QStringList({"DV-D1 | 60"}));
        QCOMPARE(dvotsOfDve(f.firm, key).count(QStringLiteral("DVOT DV-D1")), 1);
        // LIV-B keeps its own office, which shows that the change touched LIV-A's delivery only.
        QCOMPARE(dischargeRowTexts(dvotClosings(f.firm, DischargeFixture::dvot(1)),
                                   {QStringLiteral("Document_Numar"), QStringLiteral("Cod_Vama"), QStringLiteral("Cantitate")}),
                 QStringList({"LIV-A | " + shown + " | 60", "LIV-B | ROBV0300 | 40"}));

        // The writes: the registration number and the request registration land on LIV-A alone.
        setDveRegistration(f.firm, key, QStringLiteral("BV-7"), QDate(2024, 6, 3));
        QCOMPARE(writeRegistration(f.firm, RegisteredSide::Dve, key, QStringLiteral("R-1"), QDate(2024, 6, 4)), 1);
        const QVector<QVariant> written = dveA();
        QCOMPARE(written.value(5).toString(), QStringLiteral("BV-7"));
        // The number and the date of the request registration share one field, joined by a bar.
        QCOMPARE(written.value(7).toString(), QStringLiteral("R-1|04.06.2024"));

        // A key that names another office writes nothing and says so.
        try {
            // The number and date are right and only the office differs, so a match on those two
            // alone would wrongly succeed. QFAIL is reached only if the call returns without
            // throwing.
            setDveRegistration(f.firm, {key.DV_Numar, key.DV_Data, QStringLiteral("ROCT0100")}, QStringLiteral("BV-8"),
                               QDate(2024, 6, 5));
            QFAIL("a registration that changed no delivery was reported as written");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Numarul de inregistrare nu a fost scris")),
                     qPrintable(e.message()));
        }
        // The refused write left the earlier number in place.
        QCOMPARE(dveA().value(5).toString(), QStringLiteral("BV-7"));
    }
};

// These tests open no windows, so they run on a core application without a display.
QTEST_GUILESS_MAIN(TestDeclarationBalances)
#include "tst_declarationbalances.moc"
