#include "support/WaitingWorkstation.h"
#include "support/ConsumptionFixture.h"

#include "database/TransactionGuard.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "discharge/logic/DischargeWrites.h"
#include "entries/logic/DeclarationNumbering.h"
#include "entries/logic/EntryListCommands.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;

namespace {

const QString kFirm = QStringLiteral("Firma_Test");
const QDate kNewDate(2024, 3, 1);
// Two import entries, each its own declaration group, typed as the entry editor takes them:
// N1 (DV-N1 of 05.02.2024) and N2 (DV-N2 of 06.02.2024), whose term differs, so that the
// entries of one may not share a declaration number with those of the other.
struct TwoGroups : ConsumptionFixture {
    explicit TwoGroups(Engine engine) : ConsumptionFixture(engine)
    {
        addStock(QStringLiteral("N1"), QDate(2024, 2, 1), QDate(2024, 2, 5), 1, QStringLiteral("MAT-1"),
                 QStringLiteral("10"));
        addStock(QStringLiteral("N2"), QDate(2024, 2, 2), QDate(2024, 2, 6), 1, QStringLiteral("MAT-2"),
                 QStringLiteral("10"));
        retypeHeader(entry(1), QStringLiteral("Termen"), QStringLiteral("2024-08-01"));
        retypeHeader(entry(2), QStringLiteral("Termen"), QStringLiteral("2024-09-01"));
    }

    static EntryKey entry(int n)
    {
        return {QStringLiteral("N%1").arg(n), QDate(2024, 2, n), QStringLiteral("M1"), QStringLiteral("MA")};
    }
};

QDate dateOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// What the entry list hands the numbering dialog for the entry's row: its group, with its
// present number and date, and the sixteen fields of the declaration.
struct Selected {
    DvGroupKey group;
    QVariantList fields;
};

Selected selected(const Database& firm, int n)
{
    const SqlCondition key = TwoGroups::entry(n).condition();
    const ResultSet row = firm.query(
        QStringLiteral("SELECT Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, DV_Numar, %1 "
                       "FROM Magazie_Antet")
                .arg(entries::declarationFields().join(QStringLiteral(", ")))
            + key.where(),
        key.params);
    Selected s;
    s.group.Cod_Vama = row.value(0, 0).toString();
    s.group.Cod_Furnizor = row.value(0, 1).toString();
    s.group.Fel_Import = row.value(0, 2).toString();
    s.group.DV_Data = dateOf(row.value(0, 3));
    s.group.Moneda = row.value(0, 4).toString();
    s.group.Doc_Transport = row.value(0, 5).toString();
    s.group.DV_Numar = row.value(0, 6).toString();
    for (int f = 7; f < row.fieldCount(); ++f)
        s.fields << row.value(0, f);
    return s;
}

// The dialog's OK for the entry's group: "numbered", or "refused" and the fields that differ.
QString numberGroup(const Database& firm, int n, const QString& number)
{
    const Selected s = selected(firm, n);
    const QList<entries::DeclarationDifference> refused =
        discharge::numberEntryGroup(firm, s.group, s.fields, number, kNewDate);
    if (refused.isEmpty())
        return QStringLiteral("numbered");
    QStringList fields;
    for (const entries::DeclarationDifference& d : refused)
        fields << d.field;
    return QStringLiteral("refused ") + fields.join(QLatin1Char(','));
}

// The entries that carry the number, by document number.
QStringList carriers(const Database& firm, const QString& number)
{
    const ResultSet rows = firm.query(QStringLiteral("SELECT Document_Numar FROM Magazie_Antet WHERE DV_Numar = ? "
                                                     "AND DV_Data = ? ORDER BY Document_Numar"),
                                      {number, kNewDate});
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, 0).toString();
    return out;
}

// A second workstation: its own connection; numbers entry n's group with the number once told,
// and hands back what the dialog would show.
std::unique_ptr<test::WaitingWorkstation> workstation(const Server& server, const Credentials& who, int n,
                                                      const QString& number)
{
    return std::make_unique<test::WaitingWorkstation>([&server, who] { return server.openFirm(kFirm, who); },
                                                      [n, number](const Database& mine) {
                                                          return numberGroup(mine, n, number);
                                                      },
                                                      QStringLiteral("error "));
}

} // namespace

class TestNumberingTurns : public QObject {
    Q_OBJECT

private slots:
    // One workstation has checked the number and written it on its group, not yet committed;
    // the other gives the same number to another group meanwhile. The second waits for the
    // first (it has not finished while the first's transaction stays open), then checks
    // against what the first wrote and is refused; the number stays on the first group alone.
    void secondWaitsForTheFirstsCheckAndWrite_data() { tarvix::test::addEngineRows(); }
    void secondWaitsForTheFirstsCheckAndWrite()
    {
        TARVIX_ENGINE();
        const TwoGroups f(engine);
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        const Database observer = server.openFirm(kFirm, who);
        // The second workstation numbers once told.
        const auto second = workstation(server, who, 1, QStringLiteral("DV-7"));
        QVERIFY(second->ready());
        std::optional<TransactionGuard> first(std::in_place, f.firm);
        QCOMPARE(numberGroup(f.firm, 2, QStringLiteral("DV-7")), QStringLiteral("numbered"));
        second->go();
        QVERIFY2(second->waits(observer, f.firm),
                 qPrintable(QStringLiteral("the second did not wait: ") + second->answer()));
        first->commit();
        first.reset();

        QCOMPARE(second->end().exitCode, 0);
        QCOMPARE(second->answer(), QStringLiteral("refused Termen"));
        QCOMPARE(carriers(f.firm, QStringLiteral("DV-7")), QStringList{QStringLiteral("N2")});
        QCOMPARE(selected(f.firm, 1).group.DV_Numar, std::optional<QString>(QStringLiteral("DV-N1")));
    }

    // The entry list let the dialog open for N1's declaration (nothing consumed yet); another
    // workstation then closes a delivery that takes from N1, its transaction still open. The
    // numbering waits for it, then refuses as the list refuses a consumed declaration, and N1
    // keeps its number.
    void aClosingMeanwhileKeepsTheNumber_data() { tarvix::test::addEngineRows(); }
    void aClosingMeanwhileKeepsTheNumber()
    {
        TARVIX_ENGINE();
        TwoGroups f(engine);
        f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("4"), QStringLiteral("0"));
        f.makeFilter();
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        const Database observer = server.openFirm(kFirm, who);
        const auto numbering = workstation(server, who, 1, QStringLiteral("DV-8"));
        QVERIFY(numbering->ready());
        std::optional<TransactionGuard> closing(std::in_place, f.firm);
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
        QVERIFY2(closed.Succeeded && closed.message.isEmpty(), qPrintable(closed.message));
        numbering->go();
        QVERIFY2(numbering->waits(observer, f.firm),
                 qPrintable(QStringLiteral("the numbering did not wait: ") + numbering->answer()));
        closing->commit();
        closing.reset();

        QCOMPARE(numbering->end().exitCode, 0);
        QCOMPARE(numbering->answer(), QStringLiteral("error ") + entries::consumedDeclarationRefusal());
        QCOMPARE(selected(f.firm, 1).group.DV_Numar, std::optional<QString>(QStringLiteral("DV-N1")));
        QVERIFY(carriers(f.firm, QStringLiteral("DV-8")).isEmpty());
    }

    // Two workstations (two processes) give one number to two different groups at the same
    // moment, round after round: exactly one of them numbers its group, the other is refused
    // with the differences, and the number is never on both groups.
    void oneOfTwoWorkstationsWins_data() { tarvix::test::addEngineRows(); }
    void oneOfTwoWorkstationsWins()
    {
        TARVIX_ENGINE();
        const TwoGroups f(engine);
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        constexpr int rounds = 20;
        int firstWon = 0;
        for (int round = 1; round <= rounds; ++round) {
            const QString number = QStringLiteral("DV-R%1").arg(round);
            const std::unique_ptr<test::WaitingWorkstation> both[] = {workstation(server, who, 1, number),
                                                                      workstation(server, who, 2, number)};
            for (const auto& w : both)
                QVERIFY(w->ready());
            for (const auto& w : both)
                w->go();
            for (const auto& w : both)
                QCOMPARE(w->end().exitCode, 0);

            const QStringList said = {both[0]->answer(), both[1]->answer()};
            const QString context = QStringLiteral("round %1: %2").arg(round).arg(said.join(QStringLiteral(" / ")));
            QVERIFY2(said.count(QStringLiteral("numbered")) == 1, qPrintable(context));
            QVERIFY2(said.contains(QStringLiteral("refused Termen")), qPrintable(context));
            const int winner = said.at(0) == QLatin1String("numbered") ? 1 : 2;
            firstWon += winner == 1;
            QCOMPARE(carriers(f.firm, number), QStringList{QStringLiteral("N%1").arg(winner)});
        }
        qInfo("%d rounds: one workstation numbered its group each time (the first %d times, the second %d times)",
              rounds, firstWon, rounds - firstWon);
    }
};

QTEST_GUILESS_MAIN(TestNumberingTurns)
#include "tst_numberingturns.moc"
