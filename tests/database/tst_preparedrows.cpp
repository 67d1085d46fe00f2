#include "support/TestServer.h"

#include "core/Decimal.h"
#include "database/DbError.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// A table of the column types the schemas declare, with rows of the values they hold: numbers
// of every kind (a text SQLite keeps in a number column among them), texts empty, quoted and
// Romanian, dates, flags, Nulls.
void createValues(const Database& db)
{
    db.execScript(QStringLiteral(
        "CREATE TABLE Valori (Id INTEGER NOT NULL PRIMARY KEY, Cod VARCHAR(20), Cantitate NUMERIC(19,6), "
        "Procent NUMERIC(27,14), Zi DATE, Bifat SMALLINT, Nota TEXT);"));
    const QString insert = QStringLiteral(
        "INSERT INTO Valori (Id, Cod, Cantitate, Procent, Zi, Bifat, Nota) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const auto number = [](const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); };
    db.exec(insert, {1, QStringLiteral("M1"), number("12.5"), number("0.0416625"), QDate(2024, 3, 18), 1,
                     QStringLiteral("Ţară şi ăîâ")});
    db.exec(insert, {2, QStringLiteral(""), number("1000000"), number("19"), QDate(2005, 1, 1), 0,
                     QStringLiteral("O'Brien \"x\"")});
    db.exec(insert, {3, QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    db.exec(insert, {4, QStringLiteral("m1"), number("-0.000001"), number("0.00000000000001"), QDate(2024, 12, 31),
                     1, QStringLiteral("")});
}

// What a result holds, value by value: the fields, then per value its type, whether it is Null
// and its text.
QStringList described(const ResultSet& rows)
{
    QStringList out{rows.fields().join(u'|')};
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant v = rows.value(r, c);
            out << QStringLiteral("%1:%2 %3 %4")
                       .arg(r)
                       .arg(c)
                       .arg(QLatin1String(v.typeName() ? v.typeName() : "-"))
                       .arg(v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
    return out;
}

} // namespace

class TestPreparedRows : public QObject {
    Q_OBJECT

private slots:
    // A prepared statement's query() (on SQLite through the engine's C API) gives what a read
    // through the driver gives, field names, value types, Nulls and digits alike, over
    // the columns of a table and over computed ones (whose type the first row decides), with
    // values of every kind bound, and for no row at all.
    void preparedReadGivesWhatDriverGives_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        const QString all = QStringLiteral("SELECT Id, Cod, Cantitate, Procent, Zi, Bifat, Nota FROM Valori");
        const struct {
            const char* name;
            QString sql;
            QVariantList params;
        } cases[] = {
            {"every row", all + QStringLiteral(" ORDER BY Id"), {}},
            {"by a text and a date", all + QStringLiteral(" WHERE Cod = ? AND Zi = ? ORDER BY Id"),
             {QStringLiteral("M1"), QDate(2024, 3, 18)}},
            {"by numbers", all + QStringLiteral(" WHERE Cantitate >= ? AND Id < ? AND Bifat = ? ORDER BY Id"),
             {Decimal::fromString(QStringLiteral("-0.5"))->toVariant(), qlonglong(10), 1}},
            {"by a real", all + QStringLiteral(" WHERE Procent = ? ORDER BY Id"), {19.0}},
            {"a Null text bound", all + QStringLiteral(" WHERE Cod = ? OR Id = ? ORDER BY Id"), {QString(), 2}},
            {"no row", all + QStringLiteral(" WHERE Id = ?"), {99}},
            {"computed columns",
             QStringLiteral("SELECT COUNT(*) AS \"Numar\", MIN(Cantitate) AS Minim, SUM(Procent), MAX(Zi), "
                            "CAST(? AS VARCHAR(10)) AS Text, MAX(Cod || Nota) FROM Valori GROUP BY Cod ORDER BY Cod"),
             {QStringLiteral("Şir")}},
            {"a computed number column with texts",
             QStringLiteral("SELECT CASE WHEN Id = 1 THEN 1.5 ELSE '2.50' END AS Mixt, CASE WHEN Id = 1 THEN 'x' "
                            "ELSE '2.50' END FROM Valori ORDER BY Id"),
             {}},
            {"a join with Nulls", QStringLiteral("SELECT a.Id, b.Cantitate, b.Zi FROM Valori a LEFT JOIN Valori b "
                                                 "ON b.Id = a.Id + 2 ORDER BY a.Id"),
             {}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << c.sql << c.params;
    }
    void preparedReadGivesWhatDriverGives()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createValues(db);
            const PreparedStatement statement = db.prepare(sql);
            const QStringList expected = described(db.query(sql, params)); // through the driver
            // Twice, and around the driver's own run of the same statement.
            QCOMPARE(described(statement.query(params)), expected);
            QCOMPARE(described(statement.query(params)), expected);
            statement.scalar(params);
            QCOMPARE(described(statement.query(params)), expected);
            QCOMPARE(described(db.preparedOnce(sql).query(params)), expected);
        });
    }

    // A read that fails throws what the driver's read throws, and the statement runs again after.
    void failedReadThrowsAsQuery_data() { test::addEngineRows(); }
    void failedReadThrowsAsQuery()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createValues(db);
            // abs() of the smallest 64-bit integer overflows on both engines.
            const QString sql = QStringLiteral("SELECT abs(CAST(? AS BIGINT) - 1) FROM Valori WHERE Id = 1");
            const PreparedStatement statement = db.prepare(sql);
            const QVariantList overflow = {std::numeric_limits<qlonglong>::min() + 1};
            auto failure = [&](const std::function<void()>& read) {
                try {
                    read();
                } catch (const DbError& e) {
                    return QStringList{e.message(), e.nativeCode()};
                }
                return QStringList();
            };
            const QStringList expected = failure([&] { db.query(sql, overflow); });
            QVERIFY(!expected.isEmpty());
            QCOMPARE(failure([&] { statement.query(overflow); }), expected);
            QCOMPARE(statement.query({qlonglong(-5)}).value(0, 0).toLongLong(), 6);
        });
    }

    // A prepared statement's exec() writes what a write through the driver writes, value for
    // value (every kind bound, Nulls among them), and a write the table refuses throws the same.
    void preparedWriteWritesWhatDriverWrites_data() { test::addEngineRows(); }
    void preparedWriteWritesWhatDriverWrites()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            createValues(db);
            const QString all = QStringLiteral("SELECT Id, Cod, Cantitate, Procent, Zi, Bifat, Nota FROM Valori "
                                               "WHERE Id > ? ORDER BY Id");
            const QString insertSql =
                QStringLiteral("INSERT INTO Valori (Id, Cod, Cantitate, Procent, Zi, Bifat, Nota) VALUES (?, ?, ?, ?, ?, ?, ?)");
            const PreparedStatement insert = db.prepare(insertSql);
            const auto number = [](const char* text) {
                return Decimal::fromString(QString::fromLatin1(text))->toVariant();
            };
            const QList<QVariantList> rows = {
                {10, QStringLiteral("Ţ1"), number("12.345678"), number("0.0416625"), QDate(2024, 2, 29), 1,
                 QStringLiteral("O'Brien \"x\"")},
                {11, QString(), QVariant(), 19.5, QDate(), 0, QStringLiteral("")},
                {12, QStringLiteral(" m1 "), number("-9876543210.12345"), number("1000000"), QDate(1999, 12, 31),
                 qlonglong(1), QVariant(QMetaType::fromType<QString>())},
                // Texts of ASCII up to and past the short ones bound as their bytes, a date of a
                // three-digit year.
                {20, QString(20, u'a'), number("1"), number("2"), QDate(999, 1, 2), 0, QString(128, u'b')},
                {21, QStringLiteral("ab\tc"), number("1"), number("2"), QDate(9999, 12, 31), 0,
                 QString(129, u'c') + QStringLiteral("ţ")},
            };
            for (const QVariantList& row : rows)
                db.exec(insertSql, row); // through the driver
            const QStringList written = described(db.prepare(all).query({9}));
            db.exec(QStringLiteral("DELETE FROM Valori WHERE Id > 9"));
            for (const QVariantList& row : rows)
                insert.exec(row);
            QCOMPARE(described(db.prepare(all).query({9})), written);

            auto failure = [&](const std::function<void()>& write) {
                try {
                    write();
                } catch (const DbError& e) {
                    return QStringList{e.message(), e.nativeCode()};
                }
                return QStringList();
            };
            const QVariantList duplicate = rows.first();
            const QStringList expected = failure([&] { db.exec(insertSql, duplicate); });
            QVERIFY(!expected.isEmpty());
            QCOMPARE(failure([&] { insert.exec(duplicate); }), expected);
            // The statement runs again after its failure.
            insert.exec({13, QStringLiteral("M2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Valori WHERE Id > 9")).toInt(), int(rows.size()) + 1);
        });
    }
};

QTEST_GUILESS_MAIN(TestPreparedRows)
#include "tst_preparedrows.moc"
