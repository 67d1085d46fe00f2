#include "support/TestServer.h"

#include "core/Decimal.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"
#include "database/SchemaInstaller.h"

#include <QTest>

#include <functional>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// A quantity column and a percentage column as the firm schema declares them.
void createNumbers(const Database& db)
{
    db.execScript(QStringLiteral("CREATE TABLE Numere (Id INTEGER NOT NULL PRIMARY KEY, Cantitate NUMERIC(19,6), "
                                 "Procent NUMERIC(27,14));"));
    db.exec(QStringLiteral("INSERT INTO Numere (Id) VALUES (1)"));
}

Decimal number(const QString& text)
{
    return *Decimal::fromString(text);
}

// The column's value as read back, exactly ("-" for a value that is no number).
QString readBack(const QVariant& value)
{
    const auto read = Decimal::fromVariant(value);
    return read ? read->toShortString() : QStringLiteral("-");
}

std::unique_ptr<RecordSet> openNumbers(const Database& db)
{
    RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Id, Cantitate, Procent FROM Numere");
    o.orderBy = {{QStringLiteral("Id"), false}};
    o.table = QStringLiteral("Numere");
    o.keyColumns = {QStringLiteral("Id")};
    return RecordSet::open(db, o);
}

// The ways the program writes a number: a statement run once, a prepared statement, a record set
// edited as a grid edits it (the value typed as text).
const QStringList kWrites = {QStringLiteral("statement"), QStringLiteral("prepared"), QStringLiteral("record set")};

void write(const Database& db, const QString& way, const QString& column, const QString& value)
{
    const QString update = QStringLiteral("UPDATE Numere SET %1 = ? WHERE Id = 1").arg(column);
    if (way == QLatin1String("statement")) {
        db.exec(update, {number(value).toVariant()});
    } else if (way == QLatin1String("prepared")) {
        db.prepare(update).exec({number(value).toVariant()});
    } else {
        const auto records = openNumbers(db);
        if (!records->setValue(column, value) || !records->update())
            throw DbError(QStringLiteral("the record set did not write the row"));
    }
}

// The ways it reads one back: a result set, a prepared statement's scalar, a record set.
QStringList readAllWays(const Database& db, const QString& column)
{
    const QString select = QStringLiteral("SELECT %1 FROM Numere WHERE Id = 1").arg(column);
    const auto records = openNumbers(db);
    return {readBack(db.query(select).value(0, 0)), readBack(db.prepare(select).scalar()),
            readBack(records->value(0, records->columnIndex(column)))};
}

} // namespace

class TestExactNumbers : public QObject {
    Q_OBJECT

private slots:
    // Worked examples of docs/rules.md, "Exact numbers on both servers": a number is written and
    // read back with every digit, by every way, on both engines; PostgreSQL keeps 19 significant
    // digits, SQLite every number of up to 15 and the longer ones its real holds.
    void numbersComeBackAsWritten_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        const struct {
            const char* name;
            const char* column;
            const char* value;
            bool sqlite;
        } cases[] = {
            {"percentage of 7 decimals", "Procent", "0.0416625", true},
            {"percentage of 14 decimals", "Procent", "0.00000000000001", true},
            {"15 significant digits", "Cantitate", "999999999.999999", true},
            {"15 significant digits, 10 whole", "Cantitate", "9876543210.12345", true},
            {"17 significant digits a real holds", "Procent", "1234567890.1234567", true},
            {"16 significant digits a real holds", "Procent", "12.34567890123456", true},
            {"negative", "Cantitate", "-12345.678901", true},
            {"zero", "Cantitate", "0", true},
            {"whole", "Cantitate", "1000000", true},
            {"16 significant digits", "Cantitate", "9876543210.123456", false},
            {"19 significant digits", "Cantitate", "9876543210123.123456", false},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                if (c.sqlite || engine == Engine::Postgres)
                    QTest::addRow("%s/%s", qPrintable(TestServer::engineName(engine)), c.name)
                        << engine << QString::fromLatin1(c.column) << QString::fromLatin1(c.value);
    }
    void numbersComeBackAsWritten()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QString, value);
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createNumbers(db);
            for (const QString& way : kWrites) {
                db.exec(QStringLiteral("UPDATE Numere SET Cantitate = NULL, Procent = NULL"));
                write(db, way, column, value);
                QCOMPARE(readAllWays(db, column), QStringList(3, value));
            }
        });
    }

    // SQLite refuses, by every way of writing, a number its real would keep otherwise, naming
    // what it would keep; nothing is written. PostgreSQL keeps the same numbers (above).
    void numbersSqliteCannotKeepAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kept");
        QTest::newRow("16 significant digits") << QStringLiteral("9876543210.123456")
                                               << QStringLiteral("9876543210.123455");
        QTest::newRow("19 significant digits") << QStringLiteral("9876543210123.123456")
                                               << QStringLiteral("9876543210123.123");
        QTest::newRow("17 significant digits, 11 decimals") << QStringLiteral("123456.12345678901")
                                                            << QStringLiteral("123456.123456789");
    }
    void numbersSqliteCannotKeepAreRefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, kept);
        TestServer ts(Engine::Sqlite);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createNumbers(db);
            db.exec(QStringLiteral("UPDATE Numere SET Procent = 7"));
            for (const QString& way : kWrites) {
                QString message;
                try {
                    write(db, way, QStringLiteral("Procent"), value);
                } catch (const DbError& e) {
                    message = e.message();
                }
                QCOMPARE(message, QStringLiteral("Numarul %1 nu poate fi pastrat exact de serverul incorporat (SQLite), "
                                                 "care pastreaza sigur doar 15 cifre semnificative (s-ar pastra %2).")
                                      .arg(value, kept));
                QCOMPARE(readAllWays(db, QStringLiteral("Procent")), QStringList(3, QStringLiteral("7")));
            }
        });
    }

    // A number the program computes is kept as the column keeps it (Dialect::storedNumber): to
    // the column's decimals, half away from zero, and on SQLite as its real holds it; written so,
    // it is never refused and reads back as kept.
    void computedNumbersAreKeptAsTheColumnKeepsThem_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("computed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("kept");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            const bool sqlite = engine == Engine::Sqlite;
            QTest::addRow("%s/percentage of 16 digits", qPrintable(e))
                << engine << "99.99999800000001" << 14 << (sqlite ? "99.999998" : "99.99999800000001");
            QTest::addRow("%s/product of 13 decimals", qPrintable(e)) << engine << "123.518517406506" << 6 << "123.518517";
            QTest::addRow("%s/half away from zero", qPrintable(e)) << engine << "-0.0000005" << 6 << "-0.000001";
            QTest::addRow("%s/percentage of 7 decimals", qPrintable(e)) << engine << "0.0416625" << 14 << "0.0416625";
            QTest::addRow("%s/lei value of 16 digits", qPrintable(e))
                << engine << "633655640597.6269" << 6 << (sqlite ? "633655640597.627" : "633655640597.6269");
            QTest::addRow("%s/whole once rounded", qPrintable(e)) << engine << "1234567890123.0000004" << 6
                                                                   << "1234567890123";
            QTest::addRow("%s/negative whole", qPrintable(e)) << engine << "-42.0000001" << 6 << "-42";
        }
    }
    void computedNumbersAreKeptAsTheColumnKeepsThem()
    {
        TARVIX_ENGINE();
        QFETCH(QString, computed);
        QFETCH(int, decimals);
        QFETCH(QString, kept);
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createNumbers(db);
            const Decimal stored = db.dialect().storedNumber(number(computed), decimals);
            QCOMPARE(stored.toShortString(), kept);
            db.exec(QStringLiteral("UPDATE Numere SET Procent = ?"), {stored.toVariant()});
            QCOMPARE(readAllWays(db, QStringLiteral("Procent")), QStringList(3, kept));
            // Given in the form the engine binds it (Dialect::storedValue), the same number goes in.
            const QVariant value = db.dialect().storedValue(number(computed), decimals);
            const QVariant bound = db.engineDialect().bindable(stored.toVariant());
            QCOMPARE(db.engineDialect().bindable(value).typeId(), bound.typeId());
            QCOMPARE(db.engineDialect().bindable(value).toString(), bound.toString());
            db.exec(QStringLiteral("UPDATE Numere SET Procent = NULL"));
            db.exec(QStringLiteral("UPDATE Numere SET Procent = ?"), {value});
            QCOMPARE(readAllWays(db, QStringLiteral("Procent")), QStringList(3, kept));
        });
    }

    // A sum of stored numbers (Dialect::exactSum) is their exact sum on both engines, where
    // SQLite's SUM adds reals: three quantities of 15 digits make 2252909880.997293 (SUM:
    // 2252909880.9972935), three tenths 0.3 (SUM: 0.30000000000000004); whole numbers, numbers
    // beyond 2^33 and negative ones too; no number is Null.
    void sumsAreExact_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("sum");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s/large quantities", qPrintable(e))
                << engine << QStringList{"798060842.95034", "876853960.123561", "577995077.923392"}
                << "2252909880.997293";
            QTest::addRow("%s/tenths", qPrintable(e)) << engine << QStringList{"0.1", "0.1", "0.1"} << "0.3";
            QTest::addRow("%s/beyond 2^33", qPrintable(e))
                << engine << QStringList{"9876543210.12345", "0.000001", "-0.5"} << "9876543209.623451";
            QTest::addRow("%s/whole and negative", qPrintable(e))
                << engine << QStringList{"7", "-0.000001", ""} << "6.999999";
            QTest::addRow("%s/whole sum beyond 2^33", qPrintable(e))
                << engine << QStringList{"9876543210.5", "0.5"} << "9876543211";
            QTest::addRow("%s/none", qPrintable(e)) << engine << QStringList{"", ""} << "-";
        }
    }
    void sumsAreExact()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, values);
        QFETCH(QString, sum);
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createNumbers(db);
            db.exec(QStringLiteral("DELETE FROM Numere"));
            for (int i = 0; i < values.size(); ++i)
                db.exec(QStringLiteral("INSERT INTO Numere (Id, Cantitate) VALUES (?, ?)"),
                        {i + 1, values.at(i).isEmpty() ? QVariant() : number(values.at(i)).toVariant()});
            const QVariant found =
                db.scalar(QStringLiteral("SELECT %1 FROM Numere").arg(db.dialect().exactSum(QStringLiteral("Cantitate"))));
            QCOMPARE(readBack(found), sum);
            // SQLite's sum is the program's own text: the shortest, as a figure shows it.
            if (engine == Engine::Sqlite && sum != u"-")
                QCOMPARE(found.toString(), sum);
        });
    }

    // A record set keeps a number to its column's declared decimals, rounded half away from
    // zero as PostgreSQL rounds it, on both engines: a product of 13 decimals is kept to 6.
    void recordSetKeepsTheColumnsDecimals_data() { test::addEngineRows(); }
    void recordSetKeepsTheColumnsDecimals()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createNumbers(db);
            const auto records = openNumbers(db);
            const Decimal product = number(QStringLiteral("0.123456789012")) * number(QStringLiteral("1000.5"));
            QVERIFY(records->setValue(QStringLiteral("Cantitate"), product.toVariant()));
            QCOMPARE(readBack(records->value(0, 1)), QStringLiteral("123.518517"));
            QVERIFY(records->setValue(QStringLiteral("Procent"), QStringLiteral("-0.000000000000005")));
            QVERIFY(records->update());
            QCOMPARE(readAllWays(db, QStringLiteral("Cantitate")), QStringList(3, QStringLiteral("123.518517")));
            QCOMPARE(readAllWays(db, QStringLiteral("Procent")), QStringList(3, QStringLiteral("-0.00000000000001")));
        });
    }

    // A firm of the version before the tax rows' percentage kept 14 decimals is brought up to
    // date: its tax row survives, a percentage of 7 decimals is then kept whole (it was rounded
    // to 0.041663 on PostgreSQL), and a validated entry's tax rows stay guarded.
    void taxPercentageKeepsItsDecimalsAfterTheUpgrade_data() { test::addEngineRows(); }
    void taxPercentageKeepsItsDecimalsAfterTheUpgrade()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            ts.createCommon();
            ts.server().createDatabase(QStringLiteral("Firma_Veche"), ts.credentials());
            const Database firm = ts.server().openFirm(QStringLiteral("Firma_Veche"), ts.credentials());
            QCOMPARE(SchemaInstaller::upgrade(firm, SchemaKind::Firm, 10), 10);
            const QVariantList key = {QStringLiteral("IMP-1"), QDate(2024, 3, 1), QStringLiteral("M1"),
                                      QStringLiteral("MA")};
            firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Depozit')"));
            firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                     "Cod_Intrare, Validat) VALUES (?, ?, ?, ?, 0)"),
                      key);
            firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                     "Cod_Intrare, Document_Pozitia) VALUES (?, ?, ?, ?, 1)"),
                      key);
            const QString taxRow = QStringLiteral(
                "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                "Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) "
                "VALUES (?, ?, ?, ?, 1, '', ?, 1000, ?, 5, 'G')");
            firm.exec(taxRow, key + QVariantList{QStringLiteral("01"), number(QStringLiteral("0.5")).toVariant()});

            QCOMPARE(SchemaInstaller::upgrade(firm, SchemaKind::Firm), SchemaScripts::latestVersion(SchemaKind::Firm));
            firm.exec(taxRow, key + QVariantList{QStringLiteral("09"), QVariant()});
            // Corrected as the tax lines window corrects it, through a record set, which keeps the
            // column's declared decimals.
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                                   "Cod_MA_PF, Cod_Taxa, Procent_Taxa FROM Magazie_Taxare WHERE Cod_Taxa = '09'");
            o.orderBy = {{QStringLiteral("Cod_Taxa"), false}};
            o.table = QStringLiteral("Magazie_Taxare");
            o.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
                            QStringLiteral("Cod_Intrare"), QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                            QStringLiteral("Cod_Taxa")};
            const auto records = RecordSet::open(firm, o);
            QVERIFY(records->setValue(QStringLiteral("Procent_Taxa"), QStringLiteral("0.0416625")));
            QVERIFY(records->update());
            const ResultSet rows = firm.query(
                QStringLiteral("SELECT Cod_Taxa, Procent_Taxa, Modalitate_Plata FROM Magazie_Taxare ORDER BY Cod_Taxa"));
            QCOMPARE(rows.rowCount(), 2);
            QCOMPARE(readBack(rows.value(0, 1)), QStringLiteral("0.5"));
            QCOMPARE(rows.value(0, 2).toString(), QStringLiteral("G"));
            QCOMPARE(readBack(rows.value(1, 1)), QStringLiteral("0.0416625"));

            firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = 1"));
            QVERIFY_THROWS_EXCEPTION(DbError, firm.exec(QStringLiteral("UPDATE Magazie_Taxare SET Valoare_Taxa = 6")));
            QVERIFY_THROWS_EXCEPTION(DbError, firm.exec(QStringLiteral("DELETE FROM Magazie_Taxare")));
            // The rows go with their line: the foreign key holds after the table was built anew.
            QVERIFY_THROWS_EXCEPTION(
                DbError, firm.exec(taxRow, QVariantList{QStringLiteral("IMP-9"), QDate(2024, 3, 1), QStringLiteral("M1"),
                                                        QStringLiteral("MA"), QStringLiteral("03"), 19}));
        });
    }
};

QTEST_GUILESS_MAIN(TestExactNumbers)
#include "tst_exactnumbers.moc"
