#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/procedures/ImpProcedures.h"
#include "database/procedures/ProcedureRegistry.h"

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

} // namespace

class TestLookupProcedures : public QObject {
    Q_OBJECT

private slots:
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

            const RecordSetStatement list = procedures::TariffAtDate(common, date);
            QCOMPARE(result.params.at(3).toString(), list.sql);
            const ResultSet again = common.query(list.sql, list.params);
            QCOMPARE(again.rowCount(), result.rows.rowCount());
            QCOMPARE(again.value(3, QStringLiteral("TVA")), result.rows.value(3, QStringLiteral("TVA")));

            QVERIFY_THROWS_EXCEPTION(DbError,
                                     call(common, QStringLiteral("IMP_Tarif_Vamal"),
                                          {QStringLiteral("0201"), QStringLiteral("nu e data"), 0, 0}));
        });
    }

    // The tables and views offered, and the nine columns of one of them with its type letters;
    // a name that is none of them gives no rows and no error, and never reaches the SQL.
    void tablesAndFields_data() { test::addEngineRows(); }
    void tablesAndFields()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            TestServer ts(engine);
            ts.createCommon();
            const Database firm = ts.createFirm(QStringLiteral("Proba"));
            firm.execScript(QStringLiteral("CREATE TABLE Proba_Campuri (Cod CI_TEXT NOT NULL PRIMARY KEY, "
                                           "Nume VARCHAR(30), Valoare NUMERIC(19,6), Data_Doc DATE, Activ SMALLINT);"));

            const ResultSet tables = call(firm, QStringLiteral("Return_Nume_Tabele")).rows;
            QCOMPARE(tables.fields(), QStringList{"TableName"});
            QStringList names;
            for (int row = 0; row < tables.rowCount(); ++row)
                names << tables.value(row, 0).toString();
            QVERIFY2(names.contains(QStringLiteral("DiferenteConsum")), qPrintable(names.join(',')));
            QVERIFY(names.contains(QStringLiteral("Proba_Campuri"), Qt::CaseInsensitive));
            QVERIFY(!names.contains(QStringLiteral("Versiune_Firma"), Qt::CaseInsensitive));
            QVERIFY(!names.contains(QStringLiteral("Tari"), Qt::CaseInsensitive)); // a common table
            QStringList sorted = names;
            std::sort(sorted.begin(), sorted.end(),
                      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            QCOMPARE(names, sorted);

            const QStringList nine({"FieldName", "DataType", "TableName", "TipCamp", "Semn", "DescSemn", "Valoare",
                                    "Afiseaza", "Lungime"});
            const ResultSet fields =
                call(firm, QStringLiteral("Return_Nume_Field_Tabel"), {QStringLiteral("proba_campuri")}).rows;
            QCOMPARE(fields.fields(), nine);
            QCOMPARE(fields.rowCount(), 5);
            QStringList letters;
            for (int row = 0; row < fields.rowCount(); ++row) {
                QCOMPARE(fields.value(row, QStringLiteral("TableName")).toString().toLower(),
                         QStringLiteral("proba_campuri"));
                QCOMPARE(fields.value(row, QStringLiteral("Valoare")).toString(), QString());
                QCOMPARE(fields.value(row, QStringLiteral("Afiseaza")).toBool(), false);
                letters << fields.value(row, 0).toString().toLower() + QLatin1Char('=')
                        + fields.value(row, QStringLiteral("DataType")).toString();
            }
            QCOMPARE(letters, (QStringList{"cod=T", "nume=T", "valoare=N", "data_doc=D", "activ=N"}));
            QCOMPARE(fields.value(1, QStringLiteral("Lungime")).toInt(), 30);

            for (const QString& name : {QString(), QStringLiteral("Nu_Exista"), QStringLiteral("Tari"),
                                        QStringLiteral("Proba_Campuri; DROP TABLE Proba_Campuri")}) {
                const ResultSet none = call(firm, QStringLiteral("Return_Nume_Field_Tabel"), {name}).rows;
                QCOMPARE(none.fields(), nine);
                QCOMPARE(none.rowCount(), 0);
            }
            QCOMPARE(firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Proba_Campuri")).toInt(), 0);
        });
    }
};

QTEST_GUILESS_MAIN(TestLookupProcedures)
#include "tst_lookupprocedures.moc"
