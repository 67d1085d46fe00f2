#include "ReaderFixtures.h"

#include "support/ConsumptionFixture.h"

#include "takeover/logic/DeliveryAutomation.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/PackageTakeOver.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::ConsumptionFixture;
using tarvix::test::DeliveryFixture;

namespace {

// A delivery package as another system exports it, one position a line: number; date;
// recipient; position; article; quantity; value.
ImportModel automationPackageModel()
{
    ImportModel m = test::delimitedModel(QStringLiteral(";"), QStringLiteral("EN"), false, {});
    m.Nume_Structura = QStringLiteral("Livrari");
    m.Destinatia = QStringLiteral("LIVRARE");
    const auto field = [](int number, const char* name, bool header, const char* format = "TEXT") {
        ImportModelColumn c = test::modelColumn(number, QString::fromLatin1(name), QString::fromLatin1(format), header);
        c.Tabel_Destinatie = header ? QStringLiteral("Iesiri_Antet") : QStringLiteral("Iesiri_Continut");
        return c;
    };
    m.columns = {field(1, "Document_Numar", true),       field(2, "Document_Data", true),
                 field(3, "Cod_Destinatar", true),       field(1, "Document_Numar", false),
                 field(2, "Document_Data", false),       field(4, "Pozitia", false, "NUMBER"),
                 field(5, "Cod_MA_PF", false),           field(6, "Cantitate", false, "NUMBER"),
                 field(7, "Valoare_Valuta", false, "NUMBER")};
    return m;
}

// A delivery of `quantity` KG of the material MX from warehouse M1, goods kind MA, under the
// re-export regime 3151 (which consumes the 5100 stock of the fixture's entries), to
// `recipient` as the package file gives it, taken over as the delivery package window takes it.
db::DeliveryKey takeOverAutomated(const ConsumptionFixture& f, const QString& number, const QString& quantity,
                                  const QString& recipient = QStringLiteral("F1"))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pachet.txt"));
    test::writeBytes(path, QStringLiteral("%1;20.03.2024;%2;1;MX;%3;%3\n").arg(number, recipient, quantity).toUtf8());
    const ImportModel model = automationPackageModel();
    DeliveryPackageOptions o;
    o.model = model;
    o.CodMagazie = QStringLiteral("M1");
    o.CodIntrare = QStringLiteral("MA");
    o.FelImport = DeliveryFixture::reExportKind();
    o.FelOp = QStringLiteral("EX3");
    o.Regim = QStringLiteral("3151");
    o.DvData = QStringLiteral("20.03.2024");
    o.listFile = dir.filePath(QStringLiteral("System/LIV_Preluate.txt"));
    const DeliveryPackageResult out =
        takeOverDeliveryPackage(f.firm, ReadPackageHeaderRows(model, path, QString(), ReaderSettings()),
                                ReadPackagePositionRows(model, path, QString(), ReaderSettings()), o);
    if (out.deliveries.size() != 1)
        throw std::runtime_error("the delivery was not taken over: " + out.log.join(u'\n').toStdString());
    return out.deliveries.first();
}

// The filter rows beyond the import part's warehouse, goods kind, stock-left and regime rows:
// "FieldName Semn Valoare", the domestic part's rows counted as "RO:<n>".
QStringList filterExtras(const ConsumptionFixture& f, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows = f.firm.query(
        QStringLiteral("SELECT FieldName, Semn, Valoare, Consum_Marfuri_RO FROM Iesiri_Filtru_Antet") + where.where()
            + QStringLiteral(" ORDER BY FieldName"),
        where.params);
    QStringList out;
    int domestic = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString field = rows.value(i, 0).toString();
        if (rows.value(i, 3).toInt() != 0)
            ++domestic;
        else if (!QStringList{"Cod_Magazie", "Cod_Intrare", "Cantitate_ramasa", "Regim"}.contains(field))
            out << QStringList{field, rows.value(i, 1).toString(), rows.value(i, 2).toString()}.join(QLatin1Char(' '));
    }
    if (domestic)
        out << QStringLiteral("RO:%1").arg(domestic);
    return out;
}

// The need rows as "<kind> <material> <net>".
QStringList needRows(const ConsumptionFixture& f, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows = f.firm.query(
        QStringLiteral("SELECT Necesar_Tip, Necesar_Cod_MA_PF, Necesar_Cantitate FROM Iesiri_Necesar") + where.where()
            + QStringLiteral(" ORDER BY ID"),
        where.params);
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, 0).toString() + QLatin1Char(' ') + rows.value(i, 1).toString() + QLatin1Char(' ')
                + test::shortNumber(rows.value(i, 2));
    return out;
}

// Every stock line: "<entry>/<position> consumed+remaining=initial", the amounts the
// consumption rows took plus what the line has left against its quantity.
QStringList stockBalance(const ConsumptionFixture& f)
{
    const db::ResultSet rows = f.firm.query(QStringLiteral(
        "SELECT c.Document_Numar, c.Document_Pozitia, c.Cantitate, c.Cantitate_ramasa, "
        "(SELECT SUM(s.Consum_Cantitate + s.Consum_Cantitate_Rebuturi) FROM Iesiri_Consum s "
        "WHERE s.Consum_Document_Numar = c.Document_Numar AND s.Consum_Document_Data = c.Document_Data "
        "AND s.Consum_Cod_Magazie = c.Cod_Magazie AND s.Consum_Cod_Intrare = c.Cod_Intrare "
        "AND s.Consum_Document_Pozitia = c.Document_Pozitia) FROM Magazie_Continut c "
        "WHERE c.Cod_MA_PF = 'MX' ORDER BY c.Document_Numar, c.Document_Pozitia"));
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Decimal consumed = Decimal::fromVariant(rows.value(i, 4)).value_or(Decimal());
        out << QStringLiteral("%1/%2 %3+%4=%5")
                   .arg(rows.value(i, 0).toString(), rows.value(i, 1).toString(), consumed.toShortString(),
                        test::shortNumber(rows.value(i, 3)), test::shortNumber(rows.value(i, 2)));
    }
    return out;
}

// Everything a run may change, for comparing two moments.
QStringList automationState(const ConsumptionFixture& f, const QList<db::DeliveryKey>& keys)
{
    QStringList out = stockBalance(f);
    for (const db::DeliveryKey& key : keys) {
        out << key.Document_Numar + QStringLiteral(" validat=") + QString::number(f.validated(key));
        out << needRows(f, key) << filterExtras(f, key) << f.consumption(key);
        out << f.firm.scalar(QStringLiteral("SELECT Filtru_Consum FROM Iesiri_Antet") + key.condition().where(),
                             key.condition().params)
                   .toString();
    }
    return out;
}

QStringList statesOf(const DeliveryAutomationResult& result)
{
    QStringList out;
    for (const DeliveryAutomationItem& item : result.items)
        out << QStringList{"closed", "open", "closed before", "failed"}.at(int(item.state));
    return out;
}

} // namespace

class TestDeliveryAutomation : public QObject {
    Q_OBJECT

private slots:
    // The four boxes decide the need, the implicit filter's variant and flag, the supplier row
    // and the condition's domestic part. Stock: 10 KG of MX under 5100, supplier F1, with its
    // declaration; the delivery takes 4 KG. Without a technological sheet the finished-product
    // need is empty: the closing finds nothing to consume and the delivery stays open, prepared.
    void optionMatrix_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("products");
        QTest::addColumn<bool>("releases");
        QTest::addColumn<bool>("domestic");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QStringList>("need");
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<bool>("domesticCondition");
        QTest::addColumn<QString>("state");
        const QStringList need{"R MX 4"};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            auto row = [&](const char* name) { return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(e, name))); };
            *row("all unticked") << engine << false << false << false << false << need << QStringList() << false
                                 << "closed";
            *row("releases alone") << engine << false << true << false << false << need
                                   << QStringList{"DV_Numar IS NOT NULL"} << false << "closed";
            *row("domestic alone") << engine << false << false << true << false << need << QStringList() << false
                                   << "closed";
            *row("both") << engine << false << true << true << false << need
                         << QStringList{"DV_Numar IS NOT NULL", "RO:4"} << true << "closed";
            *row("supplier") << engine << false << false << false << true << need
                             << QStringList{"Cod_Furnizor = F1"} << false << "closed";
            *row("finished products") << engine << true << false << false << false << QStringList() << QStringList()
                                      << false << "open";
        }
    }
    void optionMatrix()
    {
        TARVIX_ENGINE();
        QFETCH(bool, products);
        QFETCH(bool, releases);
        QFETCH(bool, domestic);
        QFETCH(bool, supplier);
        QFETCH(QStringList, need);
        QFETCH(QStringList, extras);
        QFETCH(bool, domesticCondition);
        QFETCH(QString, state);
        TARVIX_DB({
            ConsumptionFixture f(engine);
            const db::EntryLineKey stock =
                f.addStock(QStringLiteral("S1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"), "10");
            const db::DeliveryKey key = takeOverAutomated(f, QStringLiteral("D1"), QStringLiteral("4"));
            const DeliveryAutomationResult result =
                runDeliveryAutomation(f.firm, {key}, {products, releases, domestic, supplier});
            QVERIFY2(statesOf(result) == QStringList{state}, qPrintable(result.items.first().message));
            QCOMPARE(needRows(f, key), need);
            QCOMPARE(filterExtras(f, key), extras);
            const QString condition =
                f.firm.scalar(QStringLiteral("SELECT Filtru_Consum FROM Iesiri_Antet") + key.condition().where(),
                              key.condition().params)
                    .toString();
            QCOMPARE(condition.contains(QStringLiteral("OP_SUSPENSIVA")), domesticCondition);
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Consum_Marfuri_Interne FROM Iesiri_Antet") + key.condition().where(),
                                   key.condition().params)
                         .toInt(),
                     domestic ? 1 : 0);
            QCOMPARE(f.remaining(stock), QString(state == "closed" ? "6" : "10"));
            QCOMPARE(result.items.first().message, QString(state == "closed" ? "" : "Nimic de consumat"));
        });
    }

    // The third of five deliveries has no recipient while the supplier filter is asked for: its
    // supplier row has no value, which the filter's rules refuse. That delivery keeps nothing of
    // the run, the four others are closed, and the summary names it.
    void failingDeliveryLeavesTheOthersClosed_data() { test::addEngineRows(); }
    void failingDeliveryLeavesTheOthersClosed()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ConsumptionFixture f(engine);
            const db::EntryLineKey stock =
                f.addStock(QStringLiteral("S1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"), "100");
            QList<db::DeliveryKey> keys;
            for (int i = 1; i <= 5; ++i)
                keys << takeOverAutomated(f, QStringLiteral("D%1").arg(i), QStringLiteral("2"),
                                          i == 3 ? QString() : QStringLiteral("F1"));
            const DeliveryAutomationResult result = runDeliveryAutomation(f.firm, keys, {false, true, false, true});
            QCOMPARE(statesOf(result),
                     (QStringList{"closed", "closed", "failed", "closed", "closed"}));
            QCOMPARE(f.remaining(stock), QStringLiteral("92"));
            QCOMPARE(f.validated(keys.at(2)), 0);
            QCOMPARE(needRows(f, keys.at(2)), QStringList());
            QCOMPARE(filterExtras(f, keys.at(2)), QStringList());
            QCOMPARE(f.consumption(keys.at(2)), QStringList());
            const QString failure = result.items.at(2).message;
            QVERIFY2(failure.startsWith(QStringLiteral("Eroare: ")) && failure.contains(QStringLiteral("lipseste valoarea")),
                     qPrintable(failure));
            QCOMPARE(result.summary(),
                     QStringLiteral("OPERARE AUTOMATA FINALIZATA\r\nLivrari inchise: 4\r\n"
                                    "Livrari ramase deschise (Nimic de consumat): 0\r\nLivrari cu erori: 1\r\n"
                                    "D3 din 20.03.2024 : ")
                         + QString(failure).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
        });
    }

    // A recipient code that reads as SQL reaches the filter as a value and nothing else: its row
    // holds it as the file gave it, the stored condition quotes it, no stock matches it, and the
    // delivery beside it is closed as usual.
    void hostileRecipientIsOnlyAValue_data() { test::addEngineRows(); }
    void hostileRecipientIsOnlyAValue()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ConsumptionFixture f(engine);
            const db::EntryLineKey stock =
                f.addStock(QStringLiteral("S1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"), "10");
            const int deliveriesBefore = f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet")).toInt();
            const QString hostile = QStringLiteral("F1' OR 1=1 --");
            const db::DeliveryKey bad = takeOverAutomated(f, QStringLiteral("D1"), QStringLiteral("4"), hostile);
            const db::DeliveryKey good = takeOverAutomated(f, QStringLiteral("D2"), QStringLiteral("3"));
            const DeliveryAutomationResult result = runDeliveryAutomation(f.firm, {bad, good}, {false, false, false, true});
            QCOMPARE(statesOf(result), (QStringList{"open", "closed"}));
            QCOMPARE(filterExtras(f, bad), QStringList{QStringLiteral("Cod_Furnizor = ") + hostile});
            QVERIFY(f.firm.scalar(QStringLiteral("SELECT Filtru_Consum FROM Iesiri_Antet") + bad.condition().where(),
                                  bad.condition().params)
                        .toString()
                        .contains(QStringLiteral("'F1'' OR 1=1 --'")));
            QCOMPARE(f.consumption(bad), QStringList());
            QCOMPARE(f.remaining(stock), QStringLiteral("7"));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet")).toInt(), deliveriesBefore + 2);
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Continut WHERE Cod_MA_PF = 'MX'")).toInt(), 1);
            // Run again, the delivery left open is prepared again the same way: still one supplier
            // row, nothing consumed.
            const DeliveryAutomationResult again = runDeliveryAutomation(f.firm, {bad, good}, {false, false, false, true});
            QCOMPARE(statesOf(again), (QStringList{"open", "closed before"}));
            QCOMPARE(filterExtras(f, bad), QStringList{QStringLiteral("Cod_Furnizor = ") + hostile});
            QCOMPARE(f.remaining(stock), QStringLiteral("7"));
        });
    }

    // The worked example of docs/rules.md ("Automatic operation of taken-over deliveries"):
    // S1 10 KG declared 10.01.2024 and S2 10 KG declared 10.02.2024; A takes 6, B 8, oldest
    // declaration first: A 6 of S1, B 4 of S1 and 4 of S2. Every stock line then has consumed
    // plus remaining equal to its quantity, and a second run changes nothing.
    void consumesOldestFirstAndOnlyOnce_data() { test::addEngineRows(); }
    void consumesOldestFirstAndOnlyOnce()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ConsumptionFixture f(engine);
            f.addStock(QStringLiteral("S2"), QDate(2024, 1, 5), QDate(2024, 2, 10), 1, QStringLiteral("MX"), "10");
            f.addStock(QStringLiteral("S1"), QDate(2024, 1, 20), QDate(2024, 1, 10), 1, QStringLiteral("MX"), "10");
            const QList<db::DeliveryKey> keys{takeOverAutomated(f, QStringLiteral("A"), QStringLiteral("6")),
                                              takeOverAutomated(f, QStringLiteral("B"), QStringLiteral("8"))};
            const DeliveryAutomationResult first = runDeliveryAutomation(f.firm, keys, {});
            QCOMPARE(statesOf(first), (QStringList{"closed", "closed"}));
            QCOMPARE(f.consumption(keys.at(0)), QStringList{"S1/1 6 6 0 10"});
            QCOMPARE(f.consumption(keys.at(1)), (QStringList{"S1/1 4 4 0 4", "S2/1 4 4 0 10"}));
            QCOMPARE(stockBalance(f), (QStringList{"S1/1 10+0=10", "S2/1 4+6=10"}));

            const QStringList before = automationState(f, keys);
            const DeliveryAutomationResult second = runDeliveryAutomation(f.firm, keys, {true, true, true, true});
            QCOMPARE(statesOf(second), (QStringList{"closed before", "closed before"}));
            QCOMPARE(automationState(f, keys), before);
            QCOMPARE(second.summary(), QStringLiteral("OPERARE AUTOMATA FINALIZATA\r\nLivrari inchise: 0\r\n"
                                                      "Livrari ramase deschise (Nimic de consumat): 0\r\n"
                                                      "Livrari cu erori: 0\r\nLivrari inchise deja: 2"));
            QCOMPARE(runDeliveryAutomation(f.firm, {}, {}).summary(), QStringLiteral("Nimic de operat automat"));
        });
    }
};

QTEST_GUILESS_MAIN(TestDeliveryAutomation)
#include "tst_deliveryautomation.moc"
