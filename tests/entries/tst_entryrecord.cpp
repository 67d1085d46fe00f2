#include "support/EntryFixture.h"
#include "support/StatementOutcome.h"

#include "database/DbError.h"
#include "entries/logic/EntryProcedures.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::EntryFixture;
using tarvix::test::TestServer;
using enum tarvix::test::RecordOutcome;
using tarvix::test::refusalOf;

namespace {

// A statement on the fixture's entry: its SQL with the entry's key condition appended, and the
// values that go before the key's.
struct EntryStatement {
    QString sql;
    QVariantList values;
    int position = 0; // a line's position appended to the key, 0 for none

    QVariantList params() const
    {
        QVariantList all = values;
        if (position == 0)
            all += EntryFixture::entryKey().condition().params;
        else
            all += EntryFixture::lineKey(position).condition().params;
        return all;
    }
    QString text() const
    {
        return sql
            + (position == 0 ? EntryFixture::entryKey().condition().where()
                             : EntryFixture::lineKey(position).condition().where());
    }
};

void addEntryStatementRows(const QList<std::pair<const char*, EntryStatement>>& cases)
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    for (Engine engine : {Engine::Sqlite, Engine::Postgres})
        for (const auto& [name, statement] : cases)
            QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name)
                << engine << statement.text() << statement.params();
}

} // namespace

class TestEntryRecord : public QObject {
    Q_OBJECT

private slots:
    // The key is number, date, warehouse and goods kind: the same number and date in another
    // warehouse is another entry; a second header under one key is refused.
    void keyOfAnEntry_data() { tarvix::test::addEngineRows(); }
    void keyOfAnEntry()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            EntryKey other = EntryFixture::entryKey();
            other.Cod_Magazie = QStringLiteral("M2");
            const QString insert = QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, "
                                                  "Cod_Magazie, Cod_Intrare) VALUES (?, ?, ?, ?)");
            f.firm.exec(insert, other.condition().params);
            QCOMPARE(f.headerCount(other), 1);
            QCOMPARE(f.lineCount(other), 0);
            QCOMPARE(refusalOf(f.firm, insert, EntryFixture::entryKey().condition().params), int(IntegrityViolation));
            // Other failures are no integrity violation.
            QCOMPARE(refusalOf(f.firm, QStringLiteral("UPDATE Magazie_Antet SET Nu_Exista = 1"), {}),
                     int(RecordFailed));
            // A line belongs to a saved header.
            EntryLineKey orphan = EntryFixture::lineKey(1);
            orphan.Cod_Intrare = QStringLiteral("PF");
            QCOMPARE(refusalOf(f.firm,
                               QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, "
                                              "Cod_Magazie, Cod_Intrare, Document_Pozitia) VALUES (?, ?, ?, ?, ?)"),
                               orphan.condition().params),
                     int(IntegrityViolation));
        });
    }

    // An entry nothing was consumed from takes its lines along: deleted with them, re-keyed
    // with them.
    void linesFollowTheirHeader_data() { tarvix::test::addEngineRows(); }
    void linesFollowTheirHeader()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            EntryKey moved = EntryFixture::entryKey();
            moved.Document_Numar = QStringLiteral("IMP-1B");
            moved.Document_Data = QDate(2024, 3, 16);
            const SqlCondition where = EntryFixture::entryKey().condition();
            QVariantList params;
            params << moved.Document_Numar << moved.Document_Data;
            params += where.params;
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Document_Numar = ?, Document_Data = ?")
                            + where.where(),
                        params);
            QCOMPARE(f.lineCount(EntryFixture::entryKey()), 0);
            QCOMPARE(f.column(QStringLiteral("Cantitate_Supl"), moved), QStringList({"2.5", "10", "3"}));

            const SqlCondition movedWhere = moved.condition();
            f.firm.exec(QStringLiteral("DELETE FROM Magazie_Antet") + movedWhere.where(), movedWhere.params);
            QCOMPARE(f.headerCount(moved), 0);
            QCOMPARE(f.lineCount(moved), 0);
        });
    }

    // An entry from which goods were consumed (line 1: 500 of its 2500 KG) is neither deleted nor
    // re-keyed, nor is its consumed line; each refusal is an integrity violation and leaves the
    // entry whole.
    void consumedEntryStaysWhole_data()
    {
        addEntryStatementRows({
            {"delete the entry", {QStringLiteral("DELETE FROM Magazie_Antet"), {}}},
            {"change its number", {QStringLiteral("UPDATE Magazie_Antet SET Document_Numar = ?"), {"IMP-2"}}},
            {"change its date", {QStringLiteral("UPDATE Magazie_Antet SET Document_Data = ?"), {QDate(2024, 3, 1)}}},
            {"change its warehouse", {QStringLiteral("UPDATE Magazie_Antet SET Cod_Magazie = ?"), {"M2"}}},
            {"delete the consumed line", {QStringLiteral("DELETE FROM Magazie_Continut"), {}, 1}},
            {"move the consumed line", {QStringLiteral("UPDATE Magazie_Continut SET Document_Pozitia = ?"), {9}, 1}},
        });
    }
    void consumedEntryStaysWhole()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TARVIX_DB({
            EntryFixture f(engine);
            f.consume(1, 500);
            QCOMPARE(refusalOf(f.firm, sql, params), int(IntegrityViolation));
            QCOMPARE(f.headerCount(EntryFixture::entryKey()), 1);
            QCOMPARE(f.column(QStringLiteral("Document_Pozitia")), QStringList({"1", "2", "3"}));
            QCOMPARE(f.column(QStringLiteral("Cantitate_ramasa")), QStringList({"2000", "10", "3"}));
        });
    }

    // What the guard lets through on a consumed entry: other header fields, and the lines
    // nothing was consumed from.
    void consumedEntryStillEditable_data()
    {
        addEntryStatementRows({
            {"header remarks", {QStringLiteral("UPDATE Magazie_Antet SET Observatii = ?"), {"verificat"}}},
            {"consumed line's name", {QStringLiteral("UPDATE Magazie_Continut SET Denumire = ?"), {"Otel"}, 1}},
            {"delete an unconsumed line", {QStringLiteral("DELETE FROM Magazie_Continut"), {}, 2}},
            {"move an unconsumed line", {QStringLiteral("UPDATE Magazie_Continut SET Document_Pozitia = ?"), {9}, 3}},
        });
    }
    void consumedEntryStillEditable()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TARVIX_DB({
            EntryFixture f(engine);
            f.consume(1, 500);
            QCOMPARE(refusalOf(f.firm, sql, params), int(RecordPassed));
            QVERIFY(entries::entryConsumed(f.firm, EntryFixture::entryKey()));
        });
    }

    // Values the tables refuse whoever writes them: an exchange rate that is not above 0 (a
    // missing one is allowed until the rate is typed) and a customs code longer than 11
    // characters.
    void refusedValues_data()
    {
        addEntryStatementRows({
            {"rate 0", {QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ?"), {Decimal(0).toVariant()}}},
            {"negative rate", {QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ?"), {Decimal(-1).toVariant()}}},
            {"code of 12 characters",
             {QStringLiteral("UPDATE Magazie_Continut SET Cod_Vamal = ?"), {"720851200001"}, 1}},
        });
    }
    void refusedValues()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TARVIX_DB({
            EntryFixture f(engine);
            QCOMPARE(refusalOf(f.firm, sql, params), int(IntegrityViolation));
            const SqlCondition where = EntryFixture::entryKey().condition();
            QCOMPARE(refusalOf(f.firm, QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = NULL") + where.where(),
                               where.params),
                     int(RecordPassed));
        });
    }

    // A line is consumed from when its remaining quantity is below its base quantity
    // (Cantitate); a remaining quantity below zero is refused.
    void consumedLines_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("assignments");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("refusal");
        struct Case {
            const char* name;
            const char* assignments;
            QVariantList values;
            bool consumed;
            int refusal;
        };
        const QList<Case> cases = {
            {"nothing consumed", "Denumire = ?", {"Otel"}, false, 0},
            {"partly consumed", "Cantitate_ramasa = ?", {Decimal(2499).toVariant()}, true, 0},
            {"wholly consumed", "Cantitate_ramasa = ?", {Decimal(0).toVariant()}, true, 0},
            // Every writer keeps the base quantity (core/BaseQuantity.h; old lines got it when
            // their firm was brought up to date): a line without one has nothing to consume from.
            {"no base quantity",
             "Cantitate = NULL, Cantitate_ramasa = ?",
             {Decimal(2499).toVariant()},
             false,
             0},
            {"below zero", "Cantitate_ramasa = ?", {Decimal(-1).toVariant()}, false, int(IntegrityViolation)},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.assignments) << c.values << c.consumed << c.refusal;
    }
    void consumedLines()
    {
        TARVIX_ENGINE();
        QFETCH(QString, assignments);
        QFETCH(QVariantList, values);
        QFETCH(bool, consumed);
        QFETCH(int, refusal);
        TARVIX_DB({
            EntryFixture f(engine);
            const SqlCondition where = EntryFixture::lineKey(1).condition();
            QCOMPARE(refusalOf(f.firm, QStringLiteral("UPDATE Magazie_Continut SET ") + assignments + where.where(),
                               values + where.params),
                     refusal);
            QCOMPARE(entries::entryConsumed(f.firm, EntryFixture::entryKey()), consumed);
        });
    }
};

QTEST_GUILESS_MAIN(TestEntryRecord)
#include "tst_entryrecord.moc"
