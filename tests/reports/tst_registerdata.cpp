/*
 * Checks the packaging and goods-received registers by flattening result rows into " | "-separated
 * texts and comparing them, order included, with worked examples. The classification rules are
 * tested directly on strings, while the register tests run once per engine row, each run building
 * its own fixture, so none depends on what another left behind. Most register reads go through one
 * helper that takes the reading function as an argument; the last test calls the procedures by
 * name through the registry instead, which is where dates arrive as loose values.
 */
#include "support/RegisterFixture.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reports/logic/RegisterData.h"
#include "core/Decimal.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::RegisterFixture;

namespace {

// The order here fixes the order of the fields in the expected texts: in "Lemn | AMB-1 | 1 | PAL-1
// | 10.04.2024 | 100 | 32" the last two are 100 in and 32 out. Reordering a list means rewriting
// each expectation that uses it.
const QStringList kPackagingColumns = {"Material",      "Document_Numar",    "Document_Pozitia", "Cod_MA_PF",
                                       "Document_Data", "Cantitate_Intrata", "Cantitate_Iesita"};
const QStringList kPackagingOutColumns = {"Document_Numar", "Document_Pozitia", "Iesire_Numar",
                                          "Iesire_Data",    "DV_Numar",         "Cantitate"};
const QStringList kGoodsColumns = {"Nr_Crt", "Document_Numar", "Document_Data", "Cod_Furnizor",
                                   "Tara",   "Moneda",         "Valoare_Valuta"};
const QStringList kGoodsLineColumns = {"Document_Numar", "Document_Pozitia", "Cod_MA_PF",
                                       "Cantitate",      "Valoare_Valuta",   "Net"};

using PeriodRows = db::ResultSet (*)(const db::Database&, const QDate&, const QDate&);

// The reader is a plain function pointer, so the received and delivered readers are
// interchangeable here as long as they keep the same signature.
QStringList registerRows(const RegisterFixture& f, PeriodRows read, const QDate& start, const QDate& end,
                         const QStringList& columns)
{
    return RegisterFixture::rowTexts(read(f.firm, start, end), columns);
}

} // namespace

// The worked examples of docs/rules.md ("Registers of packaging and of goods received").
class TestRegisterData : public QObject {
    Q_OBJECT

private slots:
    void rulesOfARegisterRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("material");
        QTest::newRow("pallet") << "44152020000"
                                << "Lemn";
        QTest::newRow("carton") << "48191000000"
                                << "Hartie si carton";
        // The leading blank must not shift the heading: the code still counts as 3923.
        QTest::newRow("plastic box, blanks") << " 39231000000"
                                             << "Plastic";
        QTest::newRow("steel sheet") << "72085120000"
                                     << "-";
        // Three digits are too few to settle a four-digit heading, so "441" gets no material
        // although 4415 begins with it.
        QTest::newRow("heading cut short") << "441"
                                           << "-";
    }
    void rulesOfARegisterRow()
    {
        QFETCH(QString, code);
        QFETCH(QString, material);
        // The dash exists only in this test: it turns an empty optional into text, so that one
        // column can hold both outcomes.
        QCOMPARE(reports::packagingMaterial(code).value_or(QStringLiteral("-")), material);
    }

    // A new installation's sample tariff offers a current code under a packaging heading, so
    // that a packaging line can be entered and the register has something to show.
    void sampleTariffHasPackaging_data() { test::addEngineRows(); }
    void sampleTariffHasPackaging()
    {
        TARVIX_ENGINE();
        test::TestServer server(engine);
        const db::Database common = server.createCommon();
        // Codes with an end year are left out in the query, so a packaging code that is no longer
        // current would not satisfy this test.
        const db::ResultSet codes =
            common.query(QStringLiteral("SELECT HS11_COD FROM HS_8 WHERE AN_END IS NULL ORDER BY HS11_COD"));
        QStringList packaging;
        for (int row = 0; row < codes.rowCount(); ++row)
            if (const auto material = reports::packagingMaterial(codes.value(row, 0).toString()))
                packaging << codes.value(row, 0).toString() + QLatin1Char(' ') + *material;
        // The whole list is compared, so adding a second current packaging code to the sample
        // tariff fails here just as removing this one does.
        QCOMPARE(packaging, QStringList{QStringLiteral("44152020000 Lemn")});
    }

    void memberStates()
    {
        // Blanks around the code and lower case are accepted, and Greece counts under both GR and
        // EL.
        for (const char* yes : {"DE", " it", "gr", "EL", "HR"})
            QVERIFY2(reports::isOtherMemberState(QString::fromLatin1(yes)), yes);
        // RO is a member state but the home one, hence not an "other" one; an empty or one-letter
        // code must give false as well.
        for (const char* no : {"RO", "CN", "CH", "", "GB", "D"})
            QVERIFY2(!reports::isOtherMemberState(QString::fromLatin1(no)), no);
    }

    void packagingRegister_data() { test::addEngineRows(); }
    void packagingRegister()
    {
        TARVIX_ENGINE();
        RegisterFixture f(engine);
        // April: both packaging lines of AMB-1 and the pallets of CN-1 came in; LIV-1 took from AMB-1.
        QCOMPARE(registerRows(f, reports::packagingReceived, QDate(2024, 4, 1), QDate(2024, 4, 30), kPackagingColumns),
                 QStringList({"Lemn | AMB-1 | 1 | PAL-1 | 10.04.2024 | 100 | 32",
                              "Hartie si carton | AMB-1 | 2 | CUT-1 | 10.04.2024 | 400 | 150",
                              "Lemn | CN-1 | 1 | PAL-1 | 12.04.2024 | 20 | 0"}));
        // These are the same 32 and 150 that the received register shows as taken out, here split
        // by delivery.
        QCOMPARE(
            registerRows(f, reports::packagingDelivered, QDate(2024, 4, 1), QDate(2024, 4, 30), kPackagingOutColumns),
            QStringList(
                {"AMB-1 | 1 | LIV-1 | 20.04.2024 | DVE-7 | 32", "AMB-1 | 2 | LIV-1 | 20.04.2024 | DVE-7 | 150"}));
        // May: nothing came in, LIV-2 took pallets of both entries.
        QCOMPARE(registerRows(f, reports::packagingReceived, QDate(2024, 5, 1), QDate(2024, 5, 31), kPackagingColumns),
                 QStringList({"Lemn | AMB-1 | 1 | PAL-1 | 10.04.2024 | 0 | 10",
                              "Lemn | CN-1 | 1 | PAL-1 | 12.04.2024 | 0 | 5"}));
        // One delivery gives a row for each entry line it drew on, so LIV-2 appears as 10 from
        // AMB-1 and 5 from CN-1. It carries no declaration number, which reads as "-".
        QCOMPARE(
            registerRows(f, reports::packagingDelivered, QDate(2024, 5, 1), QDate(2024, 5, 31), kPackagingOutColumns),
            QStringList({"AMB-1 | 1 | LIV-2 | 05.05.2024 | - | 10", "CN-1 | 1 | LIV-2 | 05.05.2024 | - | 5"}));
        // A start after the end selects nothing.
        QCOMPARE(registerRows(f, reports::packagingReceived, QDate(2024, 4, 30), QDate(2024, 4, 1), kPackagingColumns),
                 QStringList());
    }

    void goodsReceivedRegister_data() { test::addEngineRows(); }
    // The row number counts within the requested period and does not belong to the entry: AMB-1 is
    // 1 for April but 2 for the year, once IMP-1 precedes it.
    void goodsReceivedRegister()
    {
        TARVIX_ENGINE();
        RegisterFixture f(engine);
        // April: AMB-1 from Italy; CN-1 (China) and RO-1 (Romania) are not from another member state.
        QCOMPARE(registerRows(f, reports::goodsReceivedEntries, QDate(2024, 4, 1), QDate(2024, 4, 30), kGoodsColumns),
                 QStringList({"1 | AMB-1 | 10.04.2024 | F2 | IT | EUR | 820.5"}));
        // The line values add up to the entry's total above: 500 + 120.5 + 200 = 820.5. MAT-1 is
        // listed too, as this register is not limited to packaging.
        QCOMPARE(registerRows(f, reports::goodsReceivedLines, QDate(2024, 4, 1), QDate(2024, 4, 30), kGoodsLineColumns),
                 QStringList({"AMB-1 | 1 | PAL-1 | 100 | 500 | 1500", "AMB-1 | 2 | CUT-1 | 400 | 120.5 | 80",
                              "AMB-1 | 3 | MAT-1 | 50 | 200 | 50"}));
        // The year: IMP-1 from Germany first, numbered in date order.
        QCOMPARE(registerRows(f, reports::goodsReceivedEntries, QDate(2024, 1, 1), QDate(2024, 12, 31), kGoodsColumns),
                 QStringList({"1 | IMP-1 | 15.03.2024 | F1 | DE | EUR | 1350",
                              "2 | AMB-1 | 10.04.2024 | F2 | IT | EUR | 820.5"}));
    }

    // Called by name as the catalogue's reports do: ISO texts serve as dates; a date missing or
    // unreadable is refused, naming the procedure; nothing is read.
    void unreadableDatesAreRefused_data() { test::addEngineRows(); }
    void unreadableDatesAreRefused()
    {
        TARVIX_ENGINE();
        RegisterFixture f(engine);
        // The lower-case name shows that the lookup ignores case, and the rows equal those the
        // direct call gives for May.
        QCOMPARE(
            RegisterFixture::rowTexts(
                db::ProcedureRegistry::instance().call(f.firm, "rep_ambalaje_out", {"2024-05-01", "2024-05-31"}).rows,
                kPackagingOutColumns),
            QStringList({"AMB-1 | 1 | LIV-2 | 05.05.2024 | - | 10", "CN-1 | 1 | LIV-2 | 05.05.2024 | - | 5"}));
        // One bad value at a time: a null start, a start that is no calendar day, and an end that
        // is no date at all. The other bound is valid, so the refusal can only come from the bad
        // one.
        for (const QVariantList& period : QList<QVariantList>{
                 {QVariant(), QDate(2024, 4, 30)}, {"31.02.2024", QDate(2024, 4, 30)}, {QDate(2024, 4, 1), "maine"}}) {
            try {
                db::ProcedureRegistry::instance().call(f.firm, "REP_UE_Reg_Bunuri_Primite", period);
                // Reached only when the call returns normally; it ends the test function, so later
                // periods are not tried.
                QFAIL("an unreadable period was accepted");
            } catch (const db::DbError& e) {
                // The comparison is case-sensitive, so the message must carry the name in this
                // spelling; it is also printed if the check fails.
                QVERIFY2(QString::fromUtf8(e.what()).contains("REP_UE_Reg_Bunuri_Primite"), e.what());
            }
        }
    }
};

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestRegisterData)
#include "tst_registerdata.moc"
