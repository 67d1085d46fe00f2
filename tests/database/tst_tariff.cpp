/*
 * Checks the installed sample tariff and the rates procedure on both engines: the tree of codes
 * and its keys, the code lists, and the rates returned for a code and a year. common() creates a
 * server the first time an engine is asked for, and later tests reuse it, so each test has to
 * leave the data as it found it. callRates runs the procedure, and rateRow turns each result row
 * into one string that is compared with the expected rows. Input that cannot be used must raise an
 * error, while an unknown code or year gives an empty result.
 */
#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaInstaller.h"
#include "database/TransactionGuard.h"
#include "database/procedures/AllProcedures.h"
#include "database/procedures/ImpProcedures.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QTest>
#include <map>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Serves two purposes: it is the name the procedure is called by, and badInputRaises expects the
// error messages to begin with it.
const QString kRates = QStringLiteral("SP_IMP_Taxare_Tarif");

// One row of the rates procedure as "Pref_COD|Taxa_Vamala|Comision|TVA|Accize|AN_START|AN_END".
QString rateRow(const ResultSet& rs, int row)
{
    // A null becomes an empty string, so a period without an end shows as a row that closes with a
    // bar, such as 100|12|0|24|0|2011|.
    auto text = [&](const char* field) {
        const QVariant v = rs.value(row, QString::fromLatin1(field));
        if (DbValue::isNull(v))
            return QString();
        // QString::number drops trailing zeros, so 25.0 reads 25 and 9.6 stays 9.6. Values of
        // other types keep their own text.
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
    };
    // The expected rows in the tests are written in this field order, so a change here has to be
    // made in all of them.
    return QStringList{text("Pref_COD"), text("Taxa_Vamala"), text("Comision"), text("TVA"), text("Accize"),
                       text("AN_START"), text("AN_END")}
        .join(QLatin1Char('|'));
}

// Adds one row per engine and case; `add` appends the case's own columns.
template <typename Cases>
void addEngineCases(const Cases& cases)
{
    // The engine is streamed into the row first and the row is then handed to the case's add. A
    // _data function must therefore declare the engine column first, and the others in the order
    // in which add streams them.
    for (Engine engine : {Engine::Sqlite, Engine::Postgres})
        for (const auto& c : cases)
            c.add(QTest::newRow(qPrintable(TestServer::engineName(engine) + QLatin1Char('/') + c.name)) << engine);
}

} // namespace

class TestTariff : public QObject {
    Q_OBJECT

    // The tests only read the installed data (or roll back what they add), so one server per
    // engine serves them all.
    std::map<Engine, std::unique_ptr<TestServer>> m_servers;
    // An entry here marks an engine as ready. The connections are kept apart from the servers so
    // that they can be released first.
    std::map<Engine, Database> m_common;

    // Creates the server and its common database on the first call for an engine, and returns the
    // kept Database afterwards. If createCommon throws, no entry is made in m_common, because
    // C++17 evaluates the right side of an assignment first; the next call then starts again with
    // a new server.
    Database common(Engine engine)
    {
        if (!m_common.count(engine)) {
            m_servers[engine] = std::make_unique<TestServer>(engine);
            m_common[engine] = m_servers[engine]->createCommon();
        }
        return m_common[engine];
    }

    // Uses a registry of its own, filled only by registerImpProcedures, so the result does not
    // depend on what ProcedureRegistry::instance() holds. Code and year stay QVariant so that
    // nulls, text and numbers reach the procedure as the test gave them.
    static ProcedureResult callRates(const Database& db, const QVariant& code, const QVariant& year)
    {
        ProcedureRegistry registry;
        registerImpProcedures(registry);
        return registry.call(db, kRates, {code, year});
    }

    int count(const Database& db, const QString& sql) { return db.scalar(sql).toInt(); }

private slots:
    void cleanupTestCase()
    {
        // Qt Test calls this slot once, after the last test. The connections go before the servers
        // they were opened on.
        m_common.clear();
        m_servers.clear();
    }

    void sampleTariffNests_data() { test::addEngineRows(); }
    void sampleTariffNests()
    {
        TARVIX_ENGINE();
        // A failed check inside the lambda returns from the lambda and not from the test, so
        // nothing that relies on these checks should follow the TARVIX_DB line.
        auto body = [&] {
            const Database db = common(engine);
            QCOMPARE(SchemaInstaller::currentVersion(db, SchemaKind::Common), SchemaScripts::latestVersion(SchemaKind::Common));
            for (const char* level : {"HS_1", "HS_2", "HS_4", "HS_6", "HS_8", "HS_8_Pref", "HS_Note_2", "HS_Note_4"})
                QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(level)) > 0, level);
            // Every row has its parent, and its code begins with the parent's code.
            const char* orphans[] = {
                "SELECT COUNT(*) FROM HS_2 c LEFT JOIN HS_1 p ON p.HS1_COD = c.HS1_COD WHERE p.HS1_COD IS NULL",
                "SELECT COUNT(*) FROM HS_4 c LEFT JOIN HS_2 p ON p.HS2_COD = c.HS2_COD "
                "WHERE p.HS2_COD IS NULL OR substr(c.HS4_COD, 1, 2) <> p.HS2_COD",
                "SELECT COUNT(*) FROM HS_6 c LEFT JOIN HS_4 p ON p.HS4_COD = c.HS4_COD "
                "WHERE p.HS4_COD IS NULL OR substr(c.HS6_COD, 1, 4) <> p.HS4_COD",
                "SELECT COUNT(*) FROM HS_8 c LEFT JOIN HS_6 p ON p.HS6_COD = c.HS6_COD "
                "WHERE p.HS6_COD IS NULL OR substr(c.HS11_COD, 1, 6) <> p.HS6_COD OR length(c.HS11_COD) <> 11",
            };
            // Each query counts the rows that break the rule, so 0 is the passing result. The LEFT
            // JOIN keeps a row whose parent is missing, with nulls in the parent's columns, and
            // the IS NULL test counts it. For the code 61091000000 the chain of parents is 610910,
            // 6109 and 61.
            for (const char* sql : orphans)
                QVERIFY2(count(db, QString::fromLatin1(sql)) == 0, sql);
            // Rates for several years: every code has a row for 2006, and all but the withdrawn
            // one a current row.
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(DISTINCT HS11_COD) FROM HS_8 WHERE AN_START = 2006")),
                     count(db, QStringLiteral("SELECT COUNT(DISTINCT HS11_COD) FROM HS_8")));
            // A current row is one whose AN_END is null. Rows are counted on the left and distinct
            // codes on the right, so a code with two current rows would upset the balance as well
            // as a code without one.
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM HS_8 WHERE AN_END IS NULL")),
                     count(db, QStringLiteral("SELECT COUNT(DISTINCT HS11_COD) FROM HS_8")) - 1);
            QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM HS_8 WHERE Taxa_EX <> 0")) > 0);
            // The keys hold: a code under a missing subheading and a second current row are refused.
            QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("INSERT INTO HS_8 (HS11_COD, AN_START, HS6_COD) "
                                                                     "VALUES (?, ?, ?)"),
                                                      {QStringLiteral("99999999999"), 2011, QStringLiteral("999999")}));
            // This code already has a current row that starts in 2011, and its parent 610910
            // exists. Starting in 2012 avoids a repeated code and year, which leaves the second
            // open period as the reason for the refusal.
            QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("INSERT INTO HS_8 (HS11_COD, AN_START, HS6_COD) "
                                                                     "VALUES (?, ?, ?)"),
                                                      {QStringLiteral("61091000000"), 2012, QStringLiteral("610910")}));
        };
        TARVIX_DB(body());
    }

    // The agreements and the operation kinds fit the link trees: every country stands under an
    // included agreement, and every regime finds its operation kind(s) by its first digit.
    void codeListsFitTheLinkTrees_data() { test::addEngineRows(); }
    void codeListsFitTheLinkTrees()
    {
        TARVIX_ENGINE();
        auto body = [&] {
            const Database db = common(engine);
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Tari_Pref t JOIN Preferinte p ON p.Pref_COD = t.Pref_COD "
                                              "WHERE p.Include = 0")), 0);
            // Makes sure that the data holds an excluded agreement at all; without one, the check
            // above could not fail.
            QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM Preferinte WHERE Include = 0")) > 0);
            const ResultSet regimes = db.query(QStringLiteral("SELECT Grupa_COD, Regim_COD FROM Regimuri"));
            QVERIFY(regimes.rowCount() > 0);
            int twice = 0;
            for (int i = 0; i < regimes.rowCount(); ++i) {
                // The parent's code is a two-character prefix chosen by the regime's first digit,
                // followed by the first character of its group. A regime that starts with 4 in a
                // group that starts with 1 belongs under IM1. Both codes must be non-empty, since
                // at(0) needs a character to read.
                const QString g = regimes.value(i, 0).toString().left(1);
                const QChar c = regimes.value(i, 1).toString().at(0);
                QStringList parents;
                if (c == QLatin1Char('0'))
                    parents << QStringLiteral("00") + g;
                else if (QStringLiteral("123").contains(c))
                    parents << QStringLiteral("EX") + g;
                else if (QStringLiteral("45679").contains(c))
                    parents << QStringLiteral("IM") + g;
                else if (c == QLatin1Char('8')) {
                    // Regimes that start with 8 stand under two parents, so both have to exist.
                    parents << QStringLiteral("IM") + g << QStringLiteral("EX") + g;
                    ++twice;
                }
                // The branches cover the digits 0 to 9, so the list stays empty only when a regime
                // starts with something else.
                QVERIFY2(!parents.isEmpty(), qPrintable(regimes.value(i, 1).toString()));
                for (const QString& parent : parents)
                    QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Operatiuni WHERE Op_COD = ?"), {parent}).toInt() == 1,
                             qPrintable(parent));
            }
            // Shows that the data really reached the branch with two parents.
            QVERIFY(twice > 0);
        };
        TARVIX_DB(body());
    }

    void countriesAndCurrencies_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        struct Case {
            QString name, sql, code, text;
            void add(QTestData& row) const { row << sql << code << text; }
        };
        const QString country = QStringLiteral("SELECT Tara_DESC FROM Tari WHERE Tara_COD = ?");
        const QString currency = QStringLiteral("SELECT Moneda_DESC FROM Monezi WHERE Moneda_SIMBOL = ? AND Moneda_COD = ?");
        // The code de must find the row in spite of its case. The names, however, are compared
        // exactly, so Elveţia has to be stored with the cedilla letter; the similar letter with a
        // comma below would fail.
        addEngineCases(std::initializer_list<Case>{
            {QStringLiteral("Romania"), country, QStringLiteral("RO"), QStringLiteral("România")},
            {QStringLiteral("lower case code"), country, QStringLiteral("de"), QStringLiteral("Germania")},
            {QStringLiteral("cedilla letters"), country, QStringLiteral("CH"), QStringLiteral("Elveţia")},
            {QStringLiteral("United Kingdom"), country, QStringLiteral("GB"), QStringLiteral("Regatul Unit")},
            {QStringLiteral("leu without translation"), currency, QStringLiteral("RON"), QStringLiteral("Romanian Leu")},
            {QStringLiteral("translated currency"), currency, QStringLiteral("USD"), QStringLiteral("Dolar SUA")},
            {QStringLiteral("euro"), currency, QStringLiteral("EUR"), QStringLiteral("Euro")},
        });
    }
    void countriesAndCurrencies()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QString, code);
        QFETCH(QString, name);
        auto body = [&] {
            const Database db = common(engine);
            QVariantList params{code};
            // The currency query asks for the same code twice, as symbol and as code, while the
            // country query asks once. The number of placeholders decides how many values are
            // bound, which works because neither query has a question mark inside a literal.
            if (sql.count(QLatin1Char('?')) == 2)
                params << code;
            QCOMPARE(db.scalar(sql, params).toString(), name);
        };
        TARVIX_DB(body());
    }

    void rateRowsOfTheSampleTariff_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("year");
        QTest::addColumn<QStringList>("rows");
        struct Case {
            QString name;
            QVariant code, year;
            QStringList rows;
            void add(QTestData& row) const { row << code << year << rows; }
        };
        const QString tshirts = QStringLiteral("61091000000");
        // A row such as 100|25|0.5|19|0|2006|2006 reads as Pref_COD 100, Taxa_Vamala 25, Comision
        // 0.5, TVA 19, Accize 0, valid from 2006 to 2006. The year picks the period that contains
        // it, so 2009 returns the rows of 2007 to 2010. Preference rows show a Comision of 0 but
        // keep TVA and Accize, as the 35 of code 33030010000 shows.
        addEngineCases(std::initializer_list<Case>{
            {QStringLiteral("2006 with commission and preferences"), tshirts, QStringLiteral("2006"),
             {"100|25|0.5|19|0|2006|2006", "30A|EX|0|19|0|2006|2006", "30B|EX|0|19|0|2006|2006",
              "30C|10|0|19|0|2006|2006", "30D|EX|0|19|0|2006|2006"}},
            {QStringLiteral("year inside a closed period"), tshirts, QStringLiteral("2009"),
             {"100|12|0|19|0|2007|2010", "200|9.6|0|19|0|2007|2010", "30D|EX|0|19|0|2007|2010",
              "30F|EX|0|19|0|2007|2010"}},
            {QStringLiteral("current period, year as a number"), tshirts, 2011,
             {"100|12|0|24|0|2011|", "200|9.6|0|24|0|2011|", "30D|EX|0|24|0|2011|", "30F|EX|0|24|0|2011|"}},
            {QStringLiteral("excise stays under a preference"), QStringLiteral("33030010000"), QStringLiteral("2006"),
             {"100|10|0.5|19|35|2006|2006", "30A|EX|0|19|35|2006|2006", "30B|EX|0|19|35|2006|2006"}},
            {QStringLiteral("exempt without preferences"), QStringLiteral("09011100000"), QStringLiteral("2007"),
             {"100|EX|0|19|0|2007|2010"}},
            {QStringLiteral("blanks around the values"), QStringLiteral(" 85171200000 "), QStringLiteral(" 2006 "),
             {"100|3.5|0.5|19|0|2006|2006", "30A|EX|0|19|0|2006|2006"}},
            {QStringLiteral("withdrawn code"), QStringLiteral("08051010000"), QStringLiteral("2011"), {}},
            {QStringLiteral("year before the tariff"), tshirts, QStringLiteral("2005"), {}},
            {QStringLiteral("unknown code"), QStringLiteral("99999999999"), QStringLiteral("2007"), {}},
        });
    }
    void rateRowsOfTheSampleTariff()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, code);
        QFETCH(QVariant, year);
        QFETCH(QStringList, rows);
        auto body = [&] {
            const ResultSet rs = callRates(common(engine), code, year).rows;
            QStringList got;
            for (int i = 0; i < rs.rowCount(); ++i)
                got << rateRow(rs, i);
            // Comparing whole lists checks the number and order of the rows too: 100 comes first
            // and the other codes follow in ascending order. An empty expected list means that no
            // match is an ordinary result and not an error.
            QCOMPARE(got, rows);
            // What the rates window relies on: the code first, and its description by name.
            QCOMPARE(rs.fieldName(0), QStringLiteral("HS11_COD"));
            QVERIFY(rs.hasField(QStringLiteral("DESCRIERE")));
            for (int i = 0; i < rs.rowCount(); ++i) {
                // The given code is trimmed because one case passes it with blanks around it, and
                // the procedure must answer with the plain code.
                QCOMPARE(rs.value(i, 0).toString(), code.toString().trimmed());
                QVERIFY(!rs.value(i, QStringLiteral("DESCRIERE")).toString().isEmpty());
            }
        };
        TARVIX_DB(body());
    }

    void preferenceWithoutRateTakesConventionalDuty_data() { test::addEngineRows(); }
    void preferenceWithoutRateTakesConventionalDuty()
    {
        TARVIX_ENGINE();
        auto body = [&] {
            const Database db = common(engine);
            TransactionGuard tx(db); // never committed: the sample stays as installed
            db.exec(QStringLiteral("INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) "
                                   "VALUES (?, ?, ?, NULL, 0)"),
                    {QStringLiteral("02011000000"), 2007, QStringLiteral("30F")});
            // Runs on the connection that holds the open transaction, so the procedure sees the
            // uncommitted row. The year 2008 lies in the period that starts in 2007, which is the
            // AN_START given to the new row.
            const ResultSet rs = callRates(db, QStringLiteral("02011000000"), QStringLiteral("2008")).rows;
            QCOMPARE(rs.rowCount(), 2);
            QCOMPARE(rateRow(rs, 0), QStringLiteral("100|12.8|0|19|0|2007|2010"));
            // The new row has neither a rate nor the exemption flag, so 30F shows the 12.8 of row
            // 100 instead of a blank or 0.
            QCOMPARE(rateRow(rs, 1), QStringLiteral("30F|12.8|0|19|0|2007|2010"));
            QVERIFY(rs.value(1, QStringLiteral("Pref_DESC")).toString().contains(QStringLiteral("Moldova")));
        };
        TARVIX_DB(body());
    }

    void badInputRaises_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("year");
        struct Case {
            QString name;
            QVariant code, year;
            void add(QTestData& row) const { row << code << year; }
        };
        const QVariant code = QStringLiteral("61091000000");
        // Each of these fails on the form of a value, before any question of whether the tariff
        // has a match. A year needs four digits, so 20071 and 07 are both refused. The last row
        // begins with a proper year, yet the whole text has to be judged as one value.
        addEngineCases(std::initializer_list<Case>{
            {QStringLiteral("null code"), QVariant(), QStringLiteral("2007")},
            {QStringLiteral("blank code"), QStringLiteral(" "), QStringLiteral("2007")},
            {QStringLiteral("null year"), code, QVariant()},
            {QStringLiteral("empty year"), code, QString()},
            {QStringLiteral("text year"), code, QStringLiteral("anul")},
            {QStringLiteral("five digits"), code, QStringLiteral("20071")},
            {QStringLiteral("two digits"), code, QStringLiteral("07")},
            {QStringLiteral("quote in year"), code, QStringLiteral("2007' OR '1'='1")},
        });
    }
    void badInputRaises()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, code);
        QFETCH(QVariant, year);
        // Fetched before the try block, so that an error while the server is being set up is not
        // taken for the expected input error.
        const Database db = common(engine);
        try {
            callRates(db, code, year);
            // QFAIL returns from the test, so the checks after the catch run only when the call
            // did raise a DbError.
            QFAIL("the call should have failed");
        } catch (const DbError& e) {
            // The procedure's name at the start shows that the message is its own and not one
            // passed on from the database engine.
            QVERIFY2(e.message().startsWith(kRates), qPrintable(e.message()));
        }
        // The failed call left no transaction open: the next one works.
        QCOMPARE(db.transactionDepth(), 0);
        // The four rows are those listed for the current period of this code: 100, 200, 30D and
        // 30F.
        TARVIX_DB(QCOMPARE(callRates(db, QStringLiteral("61091000000"), 2011).rows.rowCount(), 4));
    }
};

QTEST_GUILESS_MAIN(TestTariff)
#include "tst_tariff.moc"
