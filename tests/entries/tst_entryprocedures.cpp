#include "support/EntryFixture.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryProcedures.h"

#include <QTest>

#include <functional>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::EntryFixture;
using tarvix::test::TestServer;

namespace {

QVariant procNumber(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

// The fixture's entry key as the first four positional parameters.
QVariantList procKey(const QVariant& date = EntryFixture::entryKey().Document_Data)
{
    const EntryKey key = EntryFixture::entryKey();
    return {key.Document_Numar, date, key.Cod_Magazie, key.Cod_Intrare};
}

// The message of the refusal; empty when it went through.
QString refusalOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// Rate, added cost, its rate and lei decimals; two currency decimals.
entries::EntryValueInputs valueInputs(const QStringList& texts)
{
    entries::EntryValueInputs inputs;
    inputs.rate = *Decimal::fromString(texts.at(0));
    inputs.addedAmount = *Decimal::fromString(texts.at(1));
    inputs.addedAmountRate = *Decimal::fromString(texts.at(2));
    inputs.leiDecimals = texts.at(3).toInt();
    inputs.currencyDecimals = 2;
    return inputs;
}

entries::RedistributionBasis basisOf(bool byQuantity)
{
    return byQuantity ? entries::RedistributionBasis::Quantity : entries::RedistributionBasis::Value;
}

void addProcRows(const QList<std::pair<const char*, QVariantList>>& cases, const char* column)
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QVariantList>(column);
    for (Engine engine : {Engine::Sqlite, Engine::Postgres})
        for (const auto& [name, values] : cases)
            QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name) << engine << values;
}

} // namespace

// The rules of the import entry's procedures, through their functions, on the fixture's entry, and
// the procedures as a caller that has their name from data calls them; the numbers are the worked
// examples of docs/rules.md.
class TestEntryProcedures : public QObject {
    Q_OBJECT

private slots:
    // IMP_Calculeaza_Valuta (document form): currency value = quantity x unit price, lei value =
    // currency value x rate, both rounded, plus the line's share of an added cost in lei.
    void recalculatesValues_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("inputs"); // rate, added cost, its rate, lei decimals
        QTest::addColumn<QStringList>("lei");
        const QList<std::tuple<const char*, QStringList, QStringList>> cases = {
            {"as the editor calls it", {"4.9735", "0", "0", "2"}, {"4973.5", "1243.38", "497.35"}},
            {"whole lei", {"4.9735", "0", "0", "0"}, {"4974", "1243", "497"}},
            {"with a transport cost of 100 USD at 4.5",
             {"4.9735", "100", "4.5", "2"},
             {"5306.84", "1326.71", "530.68"}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& [name, inputs, lei] : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name) << engine << inputs << lei;
    }
    void recalculatesValues()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, lei);
        TARVIX_DB({
            EntryFixture f(engine);
            entries::recalculateEntryValues(f.firm, EntryFixture::entryKey(), valueInputs(inputs));
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), QStringList({"1000", "250", "100"}));
            QCOMPARE(f.column(QStringLiteral("Valoare_Lei")), lei);
        });
    }

    // Refused, changing nothing: a validated entry (its flag -1, as older data wrote it), a rate
    // that is not above 0, an added cost without a rate, decimals out of range. An entry that is
    // not saved (the editor closing an empty new entry) has nothing to recalculate.
    void recalculationRefusals_data()
    {
        addProcRows({{"validated", {-1, "4.9735", "0", 2, "este validata"}},
                     {"rate 0", {0, "0", "0", 2, "cursul de schimb"}},
                     {"added cost without a rate", {0, "4.9735", "100", 2, "cursul costului"}},
                     {"too many decimals", {0, "4.9735", "0", 9, "zecimale"}}},
                    "values"); // Validat, rate, added cost, lei decimals, words of the refusal
    }
    void recalculationRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QVariantList, values);
        TARVIX_DB({
            EntryFixture f(engine);
            f.setValidated(values.at(0).toInt());
            const entries::EntryValueInputs inputs = valueInputs(
                {values.at(1).toString(), values.at(2).toString(), QStringLiteral("0"), values.at(3).toString()});
            const QString refusal =
                refusalOf([&] { entries::recalculateEntryValues(f.firm, EntryFixture::entryKey(), inputs); });
            QVERIFY2(refusal.contains(values.at(4).toString()), qPrintable(refusal));
            QCOMPARE(f.column(QStringLiteral("Valoare_Lei")), QStringList({"-", "-", "-"}));
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), QStringList({"1000", "250", "100"}));

            // An empty new entry: no key, no date.
            QCOMPARE(refusalOf([&] { entries::recalculateEntryValues(f.firm, EntryKey{}, inputs); }), QString());
        });
    }

    // IMP_Redistribuie: the lines' Net share the total, to the gram, by base quantity or by
    // currency value, the remainder on the largest line; Net_Unitar follows.
    void redistributesNetWeight_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("byQuantity");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("net");
        QTest::addColumn<QStringList>("unitNet");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s by value", qPrintable(name))
                << engine << false << "25" << QStringList{"18.518", "4.63", "1.852"}
                << QStringList{"7.4072", "0.463", "0.617333333333"};
            QTest::addRow("%s by quantity", qPrintable(name))
                << engine << true << "13" << QStringList{"12.932", "0.052", "0.016"}
                << QStringList{"5.1728", "0.0052", "0.005333333333"};
            QTest::addRow("%s a total of 0", qPrintable(name))
                << engine << true << "0" << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"};
        }
    }
    void redistributesNetWeight()
    {
        TARVIX_ENGINE();
        QFETCH(bool, byQuantity);
        QFETCH(QString, total);
        QFETCH(QStringList, net);
        QFETCH(QStringList, unitNet);
        TARVIX_DB({
            EntryFixture f(engine);
            entries::redistributeNetWeight(f.firm, EntryFixture::entryKey(), basisOf(byQuantity),
                                           *Decimal::fromString(total));
            QCOMPARE(f.column(QStringLiteral("Net")), net);
            QCOMPARE(f.column(QStringLiteral("Net_Unitar")), unitNet);
        });
    }

    // Refused, changing nothing: a key that is not saved, a validated entry, a negative total,
    // lines that give no proportion.
    void redistributionRefusals_data()
    {
        addProcRows({{"unsaved key", {"IMP-9", 0, true, "25", "nu este salvata"}},
                     {"validated", {"IMP-1", 1, true, "25", "este validata"}},
                     {"negative total", {"IMP-1", 0, true, "-5", "negativa"}},
                     {"no values", {"IMP-1", 0, false, "25", "dupa valoare"}}},
                    "values"); // number, Validat, by quantity, total, words of the refusal
    }
    void redistributionRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QVariantList, values);
        TARVIX_DB({
            EntryFixture f(engine);
            if (!values.at(2).toBool()) // no line has a value
                f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Valuta = 0"));
            f.setValidated(values.at(1).toInt());
            EntryKey key = EntryFixture::entryKey();
            key.Document_Numar = values.at(0).toString();
            const QString refusal = refusalOf([&] {
                entries::redistributeNetWeight(f.firm, key, basisOf(values.at(2).toBool()),
                                               *Decimal::fromString(values.at(3).toString()));
            });
            QVERIFY2(refusal.contains(values.at(4).toString()), qPrintable(refusal));
            QCOMPARE(f.column(QStringLiteral("Net")), QStringList({"2500", "20", "30"}));
        });
    }

    // The procedures as a caller that has their name from data calls them: positional values, a
    // date as the user types it; a missing or unknown value is refused naming the parameter, and
    // an empty new entry (no key, no date) has nothing to recalculate.
    void calledByName_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("refusal"); // words of the refusal; empty when it goes through
        QTest::addColumn<QStringList>("lei");
        const QString values = QStringLiteral("IMP_Calculeaza_Valuta");
        const QString weight = QStringLiteral("IMP_Redistribuie");
        const QStringList untouched = {"-", "-", "-"};
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s values, the date as the user types it", qPrintable(name))
                << engine << values
                << (procKey(QStringLiteral("15.03.2024")) + QVariantList{"EUR", "4.9735", 0, "0", 0, 0, 2}) << QString()
                << QStringList{"4974", "1243", "497"};
            QTest::addRow("%s values without a rate", qPrintable(name))
                << engine << values << (procKey() + QVariantList{"EUR", QVariant(), 0, "USD", QVariant(), 2, 2})
                << "cursul de schimb" << untouched;
            QTest::addRow("%s values of an empty new entry", qPrintable(name))
                << engine << values << QVariantList{"", "", "", "", "", "", 0, "0", 0, 2, 2} << QString() << untouched;
            QTest::addRow("%s weight by an unknown basis", qPrintable(name))
                << engine << weight << (procKey() + QVariantList{2, procNumber("25")}) << "criteriul" << untouched;
            QTest::addRow("%s weight without a total", qPrintable(name))
                << engine << weight << (procKey() + QVariantList{1, QVariant()}) << "lipseste greutatea" << untouched;
        }
    }
    void calledByName()
    {
        TARVIX_ENGINE();
        QFETCH(QString, procedure);
        QFETCH(QVariantList, params);
        QFETCH(QString, refusal);
        QFETCH(QStringList, lei);
        TARVIX_DB({
            EntryFixture f(engine);
            const QString refused = refusalOf([&] { ProcedureRegistry::instance().call(f.firm, procedure, params); });
            QVERIFY2(refusal.isEmpty() ? refused.isEmpty() : refused.contains(refusal), qPrintable(refused));
            QCOMPARE(f.column(QStringLiteral("Valoare_Lei")), lei);
            QCOMPARE(f.column(QStringLiteral("Net")), QStringList({"2500", "20", "30"}));
        });
    }

    // A chain that fails on its last line leaves every line as it was: the writes land together or
    // not at all.
    void failingLineUndoesTheChain_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s recalculation", qPrintable(name)) << engine << "Valoare_Lei";
            QTest::addRow("%s redistribution", qPrintable(name)) << engine << "Net";
        }
    }
    void failingLineUndoesTheChain()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        TARVIX_DB({
            EntryFixture f(engine);
            // The third line refuses every change.
            if (engine == Engine::Sqlite) {
                f.firm.exec(QStringLiteral("CREATE TRIGGER Refuza_Pozitia_3 BEFORE UPDATE ON Magazie_Continut "
                                           "WHEN OLD.Document_Pozitia = 3 BEGIN SELECT RAISE(ABORT, 'refuzat'); END"));
            } else {
                f.firm.exec(QStringLiteral("CREATE FUNCTION Refuza_Pozitia_3() RETURNS trigger AS $$ BEGIN "
                                           "IF OLD.Document_Pozitia = 3 THEN RAISE EXCEPTION 'refuzat'; END IF; "
                                           "RETURN NEW; END $$ LANGUAGE plpgsql"));
                f.firm.exec(QStringLiteral("CREATE TRIGGER Refuza_Pozitia_3 BEFORE UPDATE ON Magazie_Continut "
                                           "FOR EACH ROW EXECUTE FUNCTION Refuza_Pozitia_3()"));
            }
            const QStringList before = f.column(field);
            const EntryKey key = EntryFixture::entryKey();
            const QString refusal = refusalOf([&] {
                if (field == QLatin1String("Net"))
                    entries::redistributeNetWeight(f.firm, key, entries::RedistributionBasis::Quantity, Decimal(13));
                else
                    entries::recalculateEntryValues(f.firm, key, valueInputs({"4.9735", "0", "0", "2"}));
            });
            QVERIFY2(refusal.contains(QStringLiteral("refuzat")), qPrintable(refusal));
            QCOMPARE(f.column(field), before);
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), QStringList({"1000", "250", "100"}));
        });
    }

    // SG_Return_Valabile: the firm's own letters and the brokers', neither cancelled nor expired
    // (the expiry day still counts), own letters first, each group by expiry; seven columns.
    void usableGuaranteeLetters_data() { tarvix::test::addEngineRows(); }
    void usableGuaranteeLetters()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            const QDate today = QDate::currentDate();
            const QList<QVariantList> letters = {
                // Cod_Fiscal, SG_Numar, start, end, sum, cancelled, broker
                {"RO100", "SG-LATER", today.addYears(-1), today.addDays(90), procNumber("50000.50"), 0, 0},
                {"RO100", "SG-TODAY", today.addYears(-1), today, procNumber("1000"), 0, 0},
                {"RO100", "SG-EXPIRED", today.addYears(-1), today.addDays(-1), procNumber("1000"), 0, 0},
                {"RO100", "SG-CANCELLED", today.addYears(-1), today.addDays(30), procNumber("1000"), 1, 0},
                {"RO200", "SG-OTHER", today.addYears(-1), today.addDays(30), procNumber("1000"), 0, 0},
                {"RO300", "SG-BROKER", today.addYears(-1), today.addDays(10), procNumber("7000"), 0, 1},
            };
            for (const QVariantList& l : letters)
                f.common.exec(QStringLiteral("INSERT INTO SG (Cod_Fiscal, SG_Numar, SG_Data_Inceput, SG_Data_Sfirsit, "
                                             "SG_Suma, SG_Anulata, SG_Comisionar, SG_Banca) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'BCR')"),
                              l);
            const ResultSet rows = entries::usableGuaranteeLetters(f.common, QStringLiteral("RO100"), today);
            QCOMPARE(rows.fieldCount(), 7);
            QStringList shown;
            for (int i = 0; i < rows.rowCount(); ++i)
                shown << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(rows.value(i, QStringLiteral("SG_Nr")).toString(), rows.value(i, 1).toString(),
                                  tarvix::test::shortNumber(rows.value(i, 2)),
                                  rows.value(i, 3).toDate() == today ? QStringLiteral("azi") : QStringLiteral("alta"),
                                  rows.value(i, 5).toBool() ? QStringLiteral("comisionar") : QStringLiteral("proprie"));
            QCOMPARE(shown,
                     QStringList({"SG-TODAY RO100 1000 azi proprie", "SG-LATER RO100 50000.5 alta proprie",
                                  "SG-BROKER RO300 7000 alta comisionar"}));
            QCOMPARE(rows.value(0, 6).toDate(), today.addYears(-1));
        });
    }
};

QTEST_GUILESS_MAIN(TestEntryProcedures)
#include "tst_entryprocedures.moc"
