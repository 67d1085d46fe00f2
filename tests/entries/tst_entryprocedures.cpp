#include "support/EntryFixture.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QTest>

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

// The message of the procedure's refusal; empty when it went through.
QString procRefusal(const Database& firm, const QString& name, const QVariantList& params)
{
    try {
        ProcedureRegistry::instance().call(firm, name, params);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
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

// The procedures of the import entry, called by name with positional parameters as their callers
// do, on the fixture's entry; the numbers are the worked examples of docs/rules.md.
class TestEntryProcedures : public QObject {
    Q_OBJECT

private slots:
    // IMP_Calculeaza_Valuta (document form): currency value = quantity x unit price, lei value =
    // currency value x rate, both rounded, plus the line's share of an added cost in lei.
    void recalculatesValues_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("lei");
        struct Case {
            const char* name;
            QVariantList rest; // positions 5 to 11
            QVariant date;
            QStringList lei;
        };
        const QList<Case> cases = {
            {"as the editor calls it",
             {"EUR", procNumber("4.9735"), 0, "0", 0, 2, 2},
             EntryFixture::entryKey().Document_Data,
             {"4973.5", "1243.38", "497.35"}},
            {"whole lei, the date as the user types it",
             {"EUR", "4.9735", 0, "0", 0, 0, 2},
             QStringLiteral("15.03.2024"),
             {"4974", "1243", "497"}},
            {"with a transport cost of 100 USD at 4.5",
             {"EUR", procNumber("4.9735"), procNumber("100"), "USD", procNumber("4.5"), 2, 2},
             EntryFixture::entryKey().Document_Data,
             {"5306.84", "1326.71", "530.68"}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << (procKey(c.date) + c.rest) << c.lei;
    }
    void recalculatesValues()
    {
        TARVIX_ENGINE();
        QFETCH(QVariantList, params);
        QFETCH(QStringList, lei);
        TARVIX_DB({
            EntryFixture f(engine);
            ProcedureRegistry::instance().call(f.firm, QStringLiteral("IMP_Calculeaza_Valuta"), params);
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), QStringList({"1000", "250", "100"}));
            QCOMPARE(f.column(QStringLiteral("Valoare_Lei")), lei);
        });
    }

    // Refused, changing nothing: a validated entry (its flag -1, as older data wrote it), a rate
    // that is not above 0, an added cost without a rate, decimals out of range. An entry that is
    // not saved (the editor closing an empty new entry) has nothing to recalculate.
    void recalculationRefusals_data()
    {
        addProcRows({{"validated", {-1, procNumber("4.9735"), 0, 2, "este validata"}},
                     {"rate 0", {0, procNumber("0"), 0, 2, "cursul de schimb"}},
                     {"no rate", {0, QVariant(), 0, 2, "cursul de schimb"}},
                     {"added cost without a rate", {0, procNumber("4.9735"), procNumber("100"), 2, "cursul costului"}},
                     {"too many decimals", {0, procNumber("4.9735"), 0, 9, "zecimale"}}},
                    "values"); // Validat, rate, added cost, lei decimals, words of the refusal
    }
    void recalculationRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QVariantList, values);
        TARVIX_DB({
            EntryFixture f(engine);
            f.setValidated(values.at(0).toInt());
            const QVariantList params =
                procKey() + QVariantList{"EUR", values.at(1), values.at(2), "USD", QVariant(), values.at(3), 2};
            const QString refusal = procRefusal(f.firm, QStringLiteral("IMP_Calculeaza_Valuta"), params);
            QVERIFY2(refusal.contains(values.at(4).toString()), qPrintable(refusal));
            QCOMPARE(f.column(QStringLiteral("Valoare_Lei")), QStringList({"-", "-", "-"}));
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), QStringList({"1000", "250", "100"}));

            // An empty new entry: no key, no date.
            QCOMPARE(
                procRefusal(f.firm, QStringLiteral("IMP_Calculeaza_Valuta"), {"", "", "", "", "", "", 0, "0", 0, 2, 2}),
                QString());
        });
    }

    // IMP_Redistribuie: the lines' Net share the total, to the gram, by base quantity (5 = 1) or
    // by currency value (5 = 0), the remainder on the largest line; Net_Unitar follows.
    void redistributesNetWeight_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("basis");
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<QStringList>("net");
        QTest::addColumn<QStringList>("unitNet");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s by value", qPrintable(name))
                << engine << 0 << procNumber("25") << QStringList{"18.518", "4.63", "1.852"}
                << QStringList{"7.4072", "0.463", "0.617333333333"};
            QTest::addRow("%s by quantity", qPrintable(name))
                << engine << 1 << procNumber("13") << QStringList{"12.932", "0.052", "0.016"}
                << QStringList{"5.1728", "0.0052", "0.005333333333"};
            QTest::addRow("%s a total of 0", qPrintable(name))
                << engine << 1 << QVariant(QStringLiteral("0")) << QStringList{"0", "0", "0"}
                << QStringList{"0", "0", "0"};
        }
    }
    void redistributesNetWeight()
    {
        TARVIX_ENGINE();
        QFETCH(int, basis);
        QFETCH(QVariant, total);
        QFETCH(QStringList, net);
        QFETCH(QStringList, unitNet);
        TARVIX_DB({
            EntryFixture f(engine);
            ProcedureRegistry::instance().call(f.firm, QStringLiteral("IMP_Redistribuie"),
                                               procKey() + QVariantList{basis, total});
            QCOMPARE(f.column(QStringLiteral("Net")), net);
            QCOMPARE(f.column(QStringLiteral("Net_Unitar")), unitNet);
        });
    }

    // Refused, changing nothing: a key that is not saved, a validated entry, a negative total,
    // lines that give no proportion, a basis other than 0 or 1.
    void redistributionRefusals_data()
    {
        addProcRows({{"unsaved key", {"IMP-9", 0, 1, procNumber("25"), "nu este salvata"}},
                     {"validated", {"IMP-1", 1, 1, procNumber("25"), "este validata"}},
                     {"negative total", {"IMP-1", 0, 1, procNumber("-5"), "negativa"}},
                     {"no values", {"IMP-1", 0, 0, procNumber("25"), "dupa valoare"}},
                     {"unknown basis", {"IMP-1", 0, 2, procNumber("25"), "criteriul"}},
                     {"no total", {"IMP-1", 0, 1, QVariant(), "lipseste greutatea"}}},
                    "values"); // number, Validat, basis, total, words of the refusal
    }
    void redistributionRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QVariantList, values);
        TARVIX_DB({
            EntryFixture f(engine);
            if (values.at(2).toInt() == 0) // no line has a value
                f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Valuta = 0"));
            f.setValidated(values.at(1).toInt());
            QVariantList params = procKey();
            params[0] = values.at(0);
            params << values.at(2) << values.at(3);
            const QString refusal = procRefusal(f.firm, QStringLiteral("IMP_Redistribuie"), params);
            QVERIFY2(refusal.contains(values.at(4).toString()), qPrintable(refusal));
            QCOMPARE(f.column(QStringLiteral("Net")), QStringList({"2500", "20", "30"}));
        });
    }

    // A chain that fails on its last line leaves every line as it was: the procedure's writes
    // land together or not at all.
    void failingLineUndoesTheChain_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("rest");
        QTest::addColumn<QString>("field");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s recalculation", qPrintable(name))
                << engine << "IMP_Calculeaza_Valuta" << QVariantList{"EUR", procNumber("4.9735"), 0, "0", 0, 2, 2}
                << "Valoare_Lei";
            QTest::addRow("%s redistribution", qPrintable(name))
                << engine << "IMP_Redistribuie" << QVariantList{1, procNumber("13")} << "Net";
        }
    }
    void failingLineUndoesTheChain()
    {
        TARVIX_ENGINE();
        QFETCH(QString, procedure);
        QFETCH(QVariantList, rest);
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
            QVERIFY(procRefusal(f.firm, procedure, procKey() + rest).contains(QStringLiteral("refuzat")));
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
            const ResultSet rows =
                ProcedureRegistry::instance().call(f.firm, QStringLiteral("SG_Return_Valabile"), {"RO100"}).rows;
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
