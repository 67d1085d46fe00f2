#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reference/logic/ReferenceProcedures.h"
#include "reference/logic/TariffRates.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

ProcedureResult call(const Database& db, const QString& name, const QVariantList& params = {})
{
    return ProcedureRegistry::instance().call(db, name, params);
}

// The row's values under the given field names, Null written as "-".
QStringList valuesOf(const ResultSet& rows, int row, const QStringList& fields)
{
    QStringList values;
    for (const QString& field : fields) {
        const QVariant v = rows.value(row, field);
        values << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    return values;
}

// A typed duty as the tariff's lists write it.
QString listed(const TariffDuty& duty)
{
    if (duty.exempt)
        return QStringLiteral("EX");
    return duty.rate ? duty.rate->toShortString() : QStringLiteral("-");
}

QString listed(const std::optional<Decimal>& rate)
{
    return rate ? rate->toShortString() : QStringLiteral("-");
}

} // namespace

class TestTariffAtDate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceProcedures(ProcedureRegistry::instance()); }

    // The tariff row of a code at a date with its rates as texts in point notation, one
    // column per preference: exempt as "EX", a preference the tariff does not list as Null.
    void tariffRowOfCode_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected"); // 100, 30A, 30B, 30C, Comision, TVA, ACCIZE; empty: no row
        struct Case {
            const char* name;
            const char* code;
            QDate date;
            QStringList expected;
        };
        const QList<Case> cases = {
            {"first period", "02011000000", QDate(2006, 6, 1), {"25", "15", "-", "20", "0.5", "19", "0"}},
            {"open period", "02011000000", QDate(2024, 3, 5), {"12.8", "-", "-", "-", "0", "24", "0"}},
            {"exempt", "01012100000", QDate(2008, 1, 1), {"EX", "-", "-", "-", "0", "19", "0"}},
            {"exempt under a preference",
             "33030010000",
             QDate(2006, 12, 31),
             {"10", "EX", "EX", "-", "0.5", "19", "35"}},
            {"not in force at the date", "08051010000", QDate(2008, 1, 1), {}},
            {"unknown code", "99999999999", QDate(2008, 1, 1), {}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.code) << c.date << c.expected;
    }
    void tariffRowOfCode()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        TARVIX_DB({
            TestServer ts(engine);
            const Database common = ts.createCommon();
            const ProcedureResult result = call(common, QStringLiteral("IMP_Tarif_Vamal"), {code, date, 1, 0});
            // Names match without regard to case.
            QCOMPARE(
                result.rows.fields().join(QLatin1Char(',')).toUpper(),
                QStringLiteral("HS11_COD,AN_START,AN_END,DESCRIERE,100,200,30A,30B,30C,30D,30F,COMISION,TVA,ACCIZE,"
                               "ADITIONAL_ASY"));
            QCOMPARE(result.rows.rowCount(), expected.isEmpty() ? 0 : 1);
            if (!expected.isEmpty()) {
                QCOMPARE(result.rows.value(0, 0).toString(), code);
                QCOMPARE(valuesOf(result.rows, 0, {"100", "30A", "30B", "30C", "Comision", "TVA", "ACCIZE"}), expected);
            }
            // The fourth parameter gives the text of the SELECT; it holds no value of the call.
            const QString sql = result.params.at(3).toString();
            QVERIFY(sql.startsWith(QStringLiteral("SELECT ")));
            QVERIFY(!sql.contains(code) && !sql.contains(QString::number(date.year())));
        });
    }

    // The list form: every code in force at the date, by code, whatever the code given; the
    // SELECT of the fourth parameter with its bound values gives the same rows.
    void tariffList_data() { test::addEngineRows(); }
    void tariffList()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            TestServer ts(engine);
            const Database common = ts.createCommon();
            const QDate date(2008, 2, 1);
            const ProcedureResult result =
                call(common, QStringLiteral("IMP_Tarif_Vamal"), {QStringLiteral("0201"), date, 0, 0});
            const ResultSet expected =
                common.query(QStringLiteral("SELECT HS11_COD FROM HS_8 WHERE AN_START <= 2008 AND "
                                            "(AN_END IS NULL OR AN_END >= 2008) ORDER BY HS11_COD"));
            QVERIFY(expected.rowCount() > 5);
            QCOMPARE(result.rows.rowCount(), expected.rowCount());
            for (int row = 0; row < expected.rowCount(); ++row)
                QCOMPARE(result.rows.value(row, 0).toString(), expected.value(row, 0).toString());

            const RecordSetStatement list = tariffListStatement(common, date);
            QCOMPARE(result.params.at(3).toString(), list.sql);
            const ResultSet again = common.query(list.sql, list.params);
            QCOMPARE(again.rowCount(), result.rows.rowCount());
            QCOMPARE(again.value(3, QStringLiteral("TVA")), result.rows.value(3, QStringLiteral("TVA")));

            QVERIFY_THROWS_EXCEPTION(DbError,
                                     call(common, QStringLiteral("IMP_Tarif_Vamal"),
                                          {QStringLiteral("0201"), QStringLiteral("nu e data"), 0, 0}));
        });
    }

    // The typed row of every code in force at a date holds, as numbers, the rates its list row
    // shows as texts: the conventional duty, each preference's, commission, VAT and excise.
    void typedRowsMatchTheList_data() { test::addEngineRows(); }
    void typedRowsMatchTheList()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            TestServer ts(engine);
            const Database common = ts.createCommon();
            for (const QDate& date : {QDate(2006, 6, 1), QDate(2008, 2, 1), QDate(2024, 3, 5)}) {
                const RecordSetStatement s = tariffListStatement(common, date);
                const ResultSet list = common.query(s.sql, s.params);
                QVERIFY(list.rowCount() > 5);
                for (int i = 0; i < list.rowCount(); ++i) {
                    const QString code = list.value(i, 0).toString();
                    const std::optional<TariffRow> row = tariffRowAt(common, code, date);
                    QVERIFY2(row, qPrintable(code));
                    QStringList typed = {row->code, QString::number(row->start), listed(row->conventional)};
                    QStringList shown = valuesOf(list, i, {"HS11_COD", "AN_START", "100"});
                    for (const auto& [preference, duty] : row->preferences) {
                        typed << listed(duty);
                        shown << valuesOf(list, i, {preference});
                    }
                    typed << listed(row->commission) << listed(row->vat) << listed(row->excise);
                    shown << valuesOf(list, i, {"Comision", "TVA", "ACCIZE"});
                    QCOMPARE(typed, shown);
                    QCOMPARE(row->preferences.size() + 9, list.fieldCount());
                }
            }
            QVERIFY(!tariffRowAt(common, QStringLiteral("99999999999"), QDate(2008, 1, 1)));
            QVERIFY_THROWS_EXCEPTION(DbError, tariffRowAt(common, QStringLiteral("02011000000"), QDate()));
        });
    }
};

QTEST_GUILESS_MAIN(TestTariffAtDate)
#include "tst_tariffatdate.moc"
