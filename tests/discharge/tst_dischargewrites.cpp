/*
 * Checks the discharge functions that write to declarations (registrations, terms, numbers,
 * guarantee letters) and those that list guarantee cover and approaching expiry, calling them
 * directly on the database without windows. Each test runs once per engine on a DischargeFixture
 * of its own, whose declarations, closings and letters are picked by short numbers or letters.
 * Writes are confirmed by reading the header row back or through the registers and procedures that
 * show it. Day counts and validity are worked out from the fixture's today(), passed in as an
 * argument, so the expected figures do not move with the clock.
 */
#include "DischargeRows.h"
#include "support/DischargeFixture.h"
#include "support/StatementOutcome.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "discharge/logic/DeclarationBalances.h"
#include "discharge/logic/DischargeWrites.h"
#include "discharge/logic/ExpiryLists.h"
#include "discharge/logic/GuaranteeCoverage.h"
#include "entries/logic/DeclarationNumbering.h"
#include "discharge/logic/ClosingDeclarations.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::discharge;
using tarvix::test::DischargeFixture;
using tarvix::test::dischargeRowTexts;

namespace {

// The row is found by its entry key and not by its declaration number, so numbering() can still
// read entry 3 after DV-D3 has become DV-D9. The field name is pasted into the SQL and must be a
// plain column name; the key values are bound.
QString headerField(const DischargeFixture& f, int dvot, const QString& field)
{
    const db::SqlCondition key = DischargeFixture::entry(dvot).condition();
    return tarvix::test::shortNumber(
        f.firm.scalar(QStringLiteral("SELECT %1 FROM Magazie_Antet").arg(field) + key.where(), key.params));
}

// Reads the entry's current values in the order of declarationFields(), the form in which
// numberEntryGroup() receives them. The entry must exist, as row 0 is taken without a check.
QVariantList sixteenFields(const DischargeFixture& f, int dvot)
{
    const db::SqlCondition key = DischargeFixture::entry(dvot).condition();
    const db::ResultSet row = f.firm.query(
        QStringLiteral("SELECT %1 FROM Magazie_Antet").arg(entries::declarationFields().join(QStringLiteral(", ")))
            + key.where(),
        key.params);
    return row.row(0);
}

// The fixed values have to match the fixture's entry headers, or the group would select no entry.
// Only date and number follow the chosen declaration.
db::DvGroupKey groupOf(int dvot)
{
    db::DvGroupKey g;
    g.Cod_Vama = QStringLiteral("ROBV0300");
    g.Cod_Furnizor = QStringLiteral("F1");
    g.Fel_Import = QStringLiteral("IM5-SG");
    g.DV_Data = DischargeFixture::dvot(dvot).DV_Data;
    g.Moneda = QStringLiteral("EUR");
    g.DV_Numar = DischargeFixture::dvot(dvot).DV_Numar;
    return g;
}

} // namespace

// The expected values assume the fixture's starting rows, so a test that needs another state must
// make that change itself, as validatedEntry() does.
class TestDischargeWrites : public QObject {
    Q_OBJECT

private slots:
    void registration_data() { tarvix::test::addEngineRows(); }
    void registration()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // DV-D2 still holds 20: refused, nothing written; DV-D1 is discharged.
        try {
            // The call has to throw. Reaching the next line means the registration was accepted,
            // which QFAIL reports.
            setDvotRegistration(f.firm, DischargeFixture::dvot(2), QStringLiteral("BV-9"), QDate(2024, 6, 1));
            QFAIL("a declaration that is not discharged took a registration");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("Acest DVOT nu este Lichidat"));
        }
        // The dash is what the header held before; finding it again shows that the refusal came
        // before any write.
        QCOMPARE(headerField(f, 2, QStringLiteral("Numar_Inreg_BV")), QStringLiteral("-"));
        setDvotRegistration(f.firm, DischargeFixture::dvot(1), QStringLiteral("BV-1"), QDate(2024, 6, 1));
        setDveRegistration(f.firm, DischargeFixture::dve("A"), QStringLiteral("BV-2"), QDate(2024, 6, 2));
        const db::ResultSet dvot = dvotRegister(f.firm, {}, DischargeFixture::today());
        // DV-D1 is the register's first row. The date passed as a QDate comes back in
        // day.month.year form.
        QCOMPARE(dischargeRowTexts(dvot, {QStringLiteral("Numar_Inreg_BV"), QStringLiteral("Data_Inreg_BV")}).first(),
                 QStringLiteral("BV-1 | 01.06.2024"));
        QCOMPARE(ProcedureRow(f, QStringLiteral("DVE_TOATE")), QStringLiteral("BV-2 | 02.06.2024"));
    }

    void termExtension_data() { tarvix::test::addEngineRows(); }
    void termExtension()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // The return value is the number of entry headers changed.
        QCOMPARE(extendTerm(f.firm, DischargeFixture::dvot(2), QDate(2024, 12, 31)), 1);
        // Only the first ten characters are compared, which is the date without any time part the
        // engine may add.
        QCOMPARE(headerField(f, 2, QStringLiteral("Termen")).left(10), QStringLiteral("2024-12-31"));
        // DV-D3 keeps its own term, so the update was limited to the declaration asked for.
        QCOMPARE(headerField(f, 3, QStringLiteral("Termen")).left(10), QStringLiteral("2024-04-01"));
        db::DeclarationKey other = DischargeFixture::dvot(2);
        // The number is right but the date is one day off. Since the date belongs to the key,
        // nothing matches: the result is 0 and no error is thrown.
        other.DV_Data = other.DV_Data.addDays(1);
        QCOMPARE(extendTerm(f.firm, other, QDate(2024, 12, 31)), 0);
    }

    // A validated entry still takes the discharge's bookkeeping, and nothing else.
    void validatedEntry_data() { tarvix::test::addEngineRows(); }
    void validatedEntry()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const db::SqlCondition key = DischargeFixture::entry(1).condition();
        // Placeholders are bound by position. The SET value stands before the WHERE clause, so it
        // must come first in the list, ahead of the key's values; the second update below follows
        // the same order.
        QVariantList validate = {1};
        validate += key.params;
        f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = ?") + key.where(), validate);
        QCOMPARE(extendTerm(f.firm, DischargeFixture::dvot(1), QDate(2024, 9, 1)), 1);
        setDvotRegistration(f.firm, DischargeFixture::dvot(1), QStringLiteral("BV-1"), QDate(2024, 6, 1));
        // Takes the old letter first and the new one second. The result of 2 counts the entries of
        // DV-D1, validated just above, and DV-D2, so validation did not keep the first from being
        // rewritten.
        QCOMPARE(replaceLetter(f.firm, {QStringLiteral("RO100"), QStringLiteral("SG-1"), QDate(2024, 1, 1)},
                               {QStringLiteral("RO100"), QStringLiteral("SG-2"), QDate(2024, 3, 1)}),
                 2);
        QVariantList params = {QStringLiteral("schimbat")};
        params += key.params;
        // Observatii is not part of the discharge's bookkeeping, so the database itself must
        // refuse the change with an integrity violation.
        QCOMPARE(tarvix::test::refusalOf(f.firm, QStringLiteral("UPDATE Magazie_Antet SET Observatii = ?") + key.where(),
                                         params),
                 int(tarvix::test::IntegrityViolation));
    }

    void numbering_data() { tarvix::test::addEngineRows(); }
    void numbering()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // DV-D3's entry takes DV-D1's number and date: its letter and term differ, refused.
        const QList<entries::DeclarationDifference> refused = numberEntryGroup(
            f.firm, groupOf(3), sixteenFields(f, 3), QStringLiteral("DV-D1"), DischargeFixture::dvot(1).DV_Data);
        QStringList fields;
        for (const entries::DeclarationDifference& d : refused)
            fields << d.field;
        // Each differing field is reported, not just the first, and in a fixed order. A list that
        // is not empty also means that nothing was written, as the next check confirms.
        QCOMPARE(fields, QStringList({"Termen", "SG_Numar", "SG_Data", "CF_Garant"}));
        QCOMPARE(headerField(f, 3, QStringLiteral("DV_Numar")), QStringLiteral("DV-D3"));
        // No declaration bears DV-D9 yet, so there is nothing to differ from: the list is empty
        // and the number is stored. The group still matches because the refused attempt left DV-D3
        // in place.
        QVERIFY(numberEntryGroup(f.firm, groupOf(3), sixteenFields(f, 3), QStringLiteral("DV-D9"), QDate(2024, 2, 7))
                    .isEmpty());
        QCOMPARE(headerField(f, 3, QStringLiteral("DV_Numar")), QStringLiteral("DV-D9"));
        // A delivery's number, and a delivery that does not exist.
        setDeliveryDeclarationNumber(f.firm, DischargeFixture::closing("C"), QStringLiteral("DVE-C"), QDate(2024, 3, 7));
        // Delivery C closes DV-D2, so its new number is read back through that declaration's
        // closings.
        QCOMPARE(dvotClosingsNumbered(f), QStringLiteral("DVE-C"));
        // Unlike extendTerm(), which returns 0 when nothing matches, this write throws for a
        // delivery that is not there.
        db::DeliveryKey missing = DischargeFixture::closing("C");
        missing.Document_Numar = QStringLiteral("NU-EXISTA");
        QVERIFY_THROWS_EXCEPTION(db::DbError, setDeliveryDeclarationNumber(f.firm, missing, QStringLiteral("X"),
                                                                           QDate(2024, 3, 7)));
    }

    void coverage_data() { tarvix::test::addEngineRows(); }
    void coverage()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QDate today = DischargeFixture::today();
        const GuaranteeRows all = firmGuaranteedDeclarations(f.firm, today);
        // DV-D1 is discharged and so does not appear. DV-D2 started at 61.99 and has 31 left;
        // DV-D3 has used nothing of its 15.5, but its term has passed, which sets ExpiratProbleme.
        QCOMPARE(dischargeRowTexts(all.rows, {QStringLiteral("DV_Numar"), QStringLiteral("SG_Numar"),
                                              QStringLiteral("GarantieInitiala"), QStringLiteral("GarantieRamasa"),
                                              QStringLiteral("FaraSG"), QStringLiteral("ExpiratProbleme")}),
                 QStringList({"DV-D2 | SG-1 | 61.99 | 31 | 0 | 0", "DV-D3 | SG-B | 15.5 | 15.5 | 0 | 1"}));
        // The total adds what remains, not the initial amounts: 31 + 15.5 = 46.5.
        QCOMPARE(all.total, *Decimal::fromString(u"46.5"));
        // One more than the two declaration rows.
        QCOMPARE(all.outputCount(), 3);
        // The firm's letters at their sums, the broker's at what the firm's DVOTs use of it.
        const GuaranteeRows letters = firmValidLetters(f.common, f.firm, DischargeFixture::firmFiscalCode(), today);
        QCOMPARE(dischargeRowTexts(letters.rows, {QStringLiteral("SG_Numar"), QStringLiteral("SG_Suma")}),
                 QStringList({"SG-2 | 300", "SG-1 | 1000", "SG-B | 15.5"}));
        // The letters add up to 300 + 1000 + 15.5 = 1315.5, and 1315.5 - 46.5 leaves 1269. SG-B
        // enters at just what DV-D3 uses, so the broker's letter cancels out and adds nothing to
        // the firm's free guarantee.
        QCOMPARE(availableGuarantee(letters.total, all.total), *Decimal::fromString(u"1269"));
        const LetterKey firmLetter{DischargeFixture::firmFiscalCode(), QStringLiteral("SG-1"), QDate(2024, 1, 1)};
        // SG-1 also covers DV-D1, but a discharged declaration takes up no guarantee, so DV-D2's
        // 31 is the whole total.
        QCOMPARE(letterGuaranteedDeclarations(f.firm, firmLetter, false, today).total, Decimal(31));
        const LetterKey brokerLetter{DischargeFixture::brokerFiscalCode(), QStringLiteral("SG-B"), QDate(2024, 2, 1)};
        QCOMPARE(letterGuaranteedDeclarations(f.firm, brokerLetter, true, today).rows.rowCount(), 1);
        // The letter's full sum, whatever the declarations have used of it.
        QCOMPARE(selectedLetter(f.common, firmLetter).total, Decimal(1000));
        QCOMPARE(allFirmAndBrokerLetters(f.common, DischargeFixture::firmFiscalCode()).rowCount(), 3);
        // The replacement counts the rows it rewrote (DV-D1's and DV-D2's entries).
        const db::ProcedureResult replaced = db::ProcedureRegistry::instance().call(
            f.firm, QStringLiteral("SG_Inlocuire"),
            {QStringLiteral("RO100"), QStringLiteral("SG-2"), QDate(2024, 3, 1), QStringLiteral("RO100"),
             QStringLiteral("SG-1"), QDate(2024, 1, 1)});
        // Index 6 is the seventh parameter, after the six passed in, and carries the count. The
        // procedure takes the new letter first and the old one second, the reverse of
        // replaceLetter().
        QCOMPARE(replaced.params.value(6).toInt(), 2);
        QCOMPARE(letterGuaranteedDeclarations(f.firm, firmLetter, false, today).rows.rowCount(), 0);
    }

    void expiry_data() { tarvix::test::addEngineRows(); }
    void expiry()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QDate today = DischargeFixture::today();
        // DV-D3's term is 1 April 2024; 75 days later is 15 June, the fixture's day. A negative
        // count therefore means overdue, and those rows come first.
        QCOMPARE(dischargeRowTexts(expiringDeclarations(f.firm, today),
                                   {QStringLiteral("DV_Numar"), QStringLiteral("Expirat"), QStringLiteral("ZileRamase")}),
                 QStringList({"DV-D3 | 1 | -75", "DV-D2 | 0 | 16"}));
        // The broker's SG-B is listed too, although only the firm's fiscal code is passed. SG-1 is
        // left out, so being valid is not enough to be listed.
        QCOMPARE(dischargeRowTexts(expiringLetters(f.common, DischargeFixture::firmFiscalCode(), today),
                                   {QStringLiteral("SG_Numar"), QStringLiteral("ZileRamase")}),
                 QStringList({"SG-B | 15", "SG-2 | 25"}));
        QCOMPARE(dischargeRowTexts(expiringAuthorisations(f.common, today),
                                   {QStringLiteral("Aut_Numar"), QStringLiteral("ZileRamase")}),
                 QStringList({"AUT-1 | 16"}));
    }

private:
    // Calls the procedure without parameters and returns just its first row, so the procedure must
    // yield at least one.
    static QString ProcedureRow(const DischargeFixture& f, const QString& procedure)
    {
        const db::ProcedureResult result = db::ProcedureRegistry::instance().call(f.firm, procedure);
        return dischargeRowTexts(result.rows, {QStringLiteral("Numar_Inreg_BV"), QStringLiteral("Data_Inreg_BV")})
            .first();
    }
    // Looks only at the first closing of DV-D2; with no closings the result would be an empty
    // text.
    static QString dvotClosingsNumbered(const DischargeFixture& f)
    {
        return dvotClosings(f.firm, DischargeFixture::dvot(2)).value(0, QStringLiteral("DV_Numar")).toString();
    }
};

// No widgets are used, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestDischargeWrites)
#include "tst_dischargewrites.moc"
