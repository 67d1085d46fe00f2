/*
 * Runs the SQL fragments and catalogue lists of the dialect on real SQLite and PostgreSQL servers
 * and compares them with what the engine does. Nearly every test has its own TestServer, creates a
 * database in it, builds a small table or expression and reads the result back. Where the program
 * has an in-memory counterpart in TextFold, the same data row is checked first in memory and then
 * in SQL, so that the two cannot drift apart unnoticed. The array test runs on PostgreSQL alone.
 */
#include "support/TestServer.h"

#include "core/TextFold.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// A fresh, empty database of the test server, by its name.
Database emptyDatabase(const TestServer& ts, const QString& name)
{
    // The database has to be created before it can be opened, and openCommon() gets the same name
    // so that the connection goes to this one.
    ts.server().createDatabase(name, ts.credentials());
    return ts.server().openCommon(ts.credentials(), name);
}

// Takes the first column only, in row order. Numbers come out as text, so the quantities 1 and 5
// are compared as "1" and "5".
QStringList texts(const ResultSet& rs)
{
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i)
        out << rs.value(i, 0).toString();
    return out;
}

} // namespace

// The per-engine facts and operations of the dialect, checked against what each engine does.
class TestDialect : public QObject {
    Q_OBJECT

private slots:
    // Two rows alike in every column are still told apart by their identity.
    void rowIdentityReadsBackTheRow_data() { test::addEngineRows(); }
    // ORDER BY Cod puts the two A rows before B, so row 0 is certainly one of the twins. Updating
    // it by its identity must touch one row and leave the quantities 1 and 5; a match by content
    // would change both and leave 5 and 5.
    void rowIdentityReadsBackTheRow()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            const Dialect& dialect = d.dialect();
            d.exec(QStringLiteral("CREATE TABLE Marfa (Cod TEXT, Cantitate INTEGER)"));
            for (const auto& [code, quantity] : {std::pair{"A", 1}, std::pair{"A", 1}, std::pair{"B", 2}})
                d.exec(QStringLiteral("INSERT INTO Marfa (Cod, Cantitate) VALUES (?, ?)"), {QString::fromLatin1(code), quantity});

            const ResultSet rows = d.query(QStringLiteral("SELECT %1, Cod, Cantitate FROM Marfa ORDER BY Cod")
                                               .arg(dialect.rowIdentity()));
            QCOMPARE(rows.rowCount(), 3);
            for (int i = 0; i < rows.rowCount(); ++i) {
                // The condition from rowMatches() has one placeholder, which takes the value that
                // rowIdentity() produced in the first column of the query above.
                const ResultSet one = d.query(QStringLiteral("SELECT Cod, Cantitate FROM Marfa WHERE ") + dialect.rowMatches(),
                                              {rows.value(i, 0)});
                // For either A row this would be 2 if the condition compared contents.
                QCOMPARE(one.rowCount(), 1);
                // The columns are one place further on in rows, because the identity comes first
                // there.
                QCOMPARE(one.value(0, 0).toString(), rows.value(i, 1).toString());
                QCOMPARE(one.value(0, 1).toInt(), rows.value(i, 2).toInt());
            }
            // Of the two rows alike, the one named changes and the other does not.
            QCOMPARE(d.execAffected(QStringLiteral("UPDATE Marfa SET Cantitate = 5 WHERE ") + dialect.rowMatches(),
                                    {rows.value(0, 0)}),
                     1);
            QCOMPARE(texts(d.query(QStringLiteral("SELECT Cantitate FROM Marfa WHERE Cod = 'A' ORDER BY Cantitate"))),
                     (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
        });
    }

    // The tables and the views of a firm database are its own, not the common database's it
    // reaches, in the order of their characters whatever their case.
    void tableListNamesTheTablesCreated_data() { test::addEngineRows(); }
    void tableListNamesTheTablesCreated()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The common database gets a table of its own before the firm is opened beside it, so the
        // first, empty list proves that Comuna is left out. The names are quoted to keep their
        // case on PostgreSQL. By code point B (66) and Z (90) come before a (97), hence Beta Doi,
        // Zeta, alfa; an order that ignored case would put alfa first. The view must appear in its
        // own list and not among the tables.
        TARVIX_DB({
            emptyDatabase(ts, QStringLiteral("ComunProba")).exec(QStringLiteral("CREATE TABLE Comuna (x INTEGER)"));
            emptyDatabase(ts, QStringLiteral("Firma_Proba"));
            const Database d = ts.server().openFirm(QStringLiteral("Firma_Proba"), ts.credentials(), QStringLiteral("ComunProba"));
            const Dialect& dialect = d.dialect();
            QCOMPARE(d.engineDialect().tablesOf(d), QStringList());
            for (const QString& table : {QStringLiteral("Zeta"), QStringLiteral("alfa"), QStringLiteral("Beta Doi")})
                d.exec(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(dialect.quoteIdentifier(table)));
            d.exec(QStringLiteral("CREATE VIEW \"Vedere\" AS SELECT x FROM \"alfa\""));
            QCOMPARE(d.engineDialect().tablesOf(d), (QStringList{QStringLiteral("Beta Doi"), QStringLiteral("Zeta"), QStringLiteral("alfa")}));
            QCOMPARE(d.engineDialect().viewsOf(d), QStringList{QStringLiteral("Vedere")});
        });
    }

    // Every table is reindexed, its name quoted, and its rows are found by the index after.
    void reindexRuns_data() { test::addEngineRows(); }
    void reindexRuns()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // reindexTable() returns a statement, which does nothing until exec() runs it. The space
        // in Marfa Vamala makes the statement fail if the name is not quoted. The last INSERT
        // leaves out only Cantitate, which may be NULL, so its refusal can come only from the
        // second A, which proves that the index still guards uniqueness after the rebuild.
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            d.exec(QStringLiteral("CREATE TABLE \"Marfa Vamala\" (Cod TEXT, Cantitate INTEGER)"));
            d.exec(QStringLiteral("CREATE UNIQUE INDEX Marfa_Cod ON \"Marfa Vamala\" (Cod)"));
            d.exec(QStringLiteral("CREATE TABLE Tara (Cod TEXT PRIMARY KEY)"));
            d.exec(QStringLiteral("INSERT INTO \"Marfa Vamala\" (Cod, Cantitate) VALUES (?, ?)"), {QStringLiteral("A"), 1});
            const QStringList tables = d.engineDialect().tablesOf(d);
            QCOMPARE(tables.size(), 2);
            for (const QString& table : tables)
                d.exec(d.engineDialect().reindexTable(d, table));
            QCOMPARE(d.scalar(QStringLiteral("SELECT Cantitate FROM \"Marfa Vamala\" WHERE Cod = ?"), {QStringLiteral("A")}).toInt(), 1);
            QVERIFY_THROWS_EXCEPTION(DbError, d.exec(QStringLiteral("INSERT INTO \"Marfa Vamala\" (Cod) VALUES ('A')")));
        });
    }

    // An unquoted name is stored as foldIdentifier() says, and a quoted spelling reaches the
    // stored name exactly when sameIdentifier() says so.
    void foldingMatchesTheCatalogue_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("unquoted");
        QTest::addColumn<QString>("spelling");
        // No expected result is given here, because the engines differ: the test asks the engine
        // itself and holds the dialect to that answer.
        const struct {
            const char* row;
            QString unquoted;
            QString spelling;
        } cases[] = {
            {"mixed case, as written", QStringLiteral("MarfaVamala"), QStringLiteral("MarfaVamala")},
            {"mixed case, in lower case", QStringLiteral("MarfaVamala"), QStringLiteral("marfavamala")},
            {"lower case, in upper case", QStringLiteral("marfa_2"), QStringLiteral("MARFA_2")},
            {"accented capital, as written", QStringLiteral("\u0162ara"), QStringLiteral("\u0162ara")},
            {"accented capital, in lower case", QStringLiteral("\u0162ara"), QStringLiteral("\u0163ara")},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << c.unquoted << c.spelling;
        }
    }
    // For MarfaVamala, PostgreSQL stores marfavamala, so the quoted lower case spelling reaches
    // the table and the original one does not. SQLite keeps the name as written and ignores ASCII
    // case even in quotes, so both spellings reach it. The stored name is checked against the
    // catalogue first, since sameIdentifier() is then asked about that name.
    void foldingMatchesTheCatalogue()
    {
        TARVIX_ENGINE();
        QFETCH(QString, unquoted);
        QFETCH(QString, spelling);
        TestServer ts(engine);
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            const Dialect& dialect = d.dialect();
            d.exec(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(unquoted));
            const QString stored = dialect.foldIdentifier(unquoted);
            QCOMPARE(d.engineDialect().tablesOf(d), QStringList{stored});

            bool reached = true;
            try {
                // The table is known to exist at this point, so a DbError is taken to mean that
                // this spelling does not lead to it.
                d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dialect.quoteIdentifier(spelling)));
            } catch (const DbError&) {
                reached = false;
            }
            QCOMPARE(dialect.sameIdentifier(stored, spelling), reached);
        });
    }

    // Texts compare as TextFold compares them (each text in lower case, then by code point) in
    // memory and on both engines: ASCII beginnings, Romanian letters of either case after them,
    // the cedilla letters as letters of their own, a letter whose lower case is ASCII.
    void caseInsensitiveTextComparesAsTextFold_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The order is the sign expected for a against b. In Ăx and ăa the first letters are equal
        // once folded, so x against a decides and gives 1. The letter ă (U+0103) comes after z
        // (U+007A), and the cedilla ş (U+015F) before the comma-below ș (U+0219). The Kelvin sign
        // U+212A has the ASCII letter k as its lower case, which a shortcut for ASCII texts could
        // miss.
        const struct {
            const char* row;
            QString a;
            QString b;
            int order;
        } cases[] = {
            {"ASCII, case ignored", QStringLiteral("Mere"), QStringLiteral("mERE"), 0},
            {"ASCII, first difference", QStringLiteral("abc"), QStringLiteral("ABD"), -1},
            {"beginning of the other", QStringLiteral("AB"), QStringLiteral("abc"), -1},
            {"empty first", QString(), QStringLiteral("a"), -1},
            {"Romanian after ASCII, case ignored", QStringLiteral("abĂÂÎȘȚ"), QStringLiteral("ABăâîșț"), 0},
            {"the letter after an equal one decides", QStringLiteral("Ăx"), QStringLiteral("ăa"), 1},
            {"ă after z", QStringLiteral("ă"), QStringLiteral("Z"), 1},
            {"cedilla before comma below", QStringLiteral("ŞI"), QStringLiteral("și"), -1},
            {"Kelvin sign is k", QStringLiteral("\u212A1"), QStringLiteral("k1"), 0},
            {"Kelvin sign after an ASCII beginning", QStringLiteral("a\u212A"), QStringLiteral("AK"), 0},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << c.a << c.b << c.order;
    }
    void caseInsensitiveTextComparesAsTextFold()
    {
        TARVIX_ENGINE();
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // Only the sign of a comparison has a meaning, so it is reduced to -1, 0 or 1 before being
        // compared with the row.
        const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
        QCOMPARE(sign(TextFold::compare(a, b)), order);
        // The swapped pair must give the opposite sign; a comparison that broke this would make
        // sorting unreliable.
        QCOMPARE(sign(TextFold::compare(b, a)), -order);
        TestServer ts(engine);
        // The dialect's expression is wrapped around a placeholder and used four times, twice for
        // each side, so the values are bound as a, b, a, b. A null QString is first turned into an
        // empty text: bound as NULL it would make both comparisons unknown, and the CASE would
        // fall to ELSE and give 1 where the row "empty first" expects -1.
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            const Dialect& dialect = d.dialect();
            const QString x = dialect.caseInsensitiveText(QStringLiteral("?"));
            const QString compared =
                QStringLiteral("SELECT CASE WHEN %1 < %2 THEN -1 WHEN %1 = %2 THEN 0 ELSE 1 END").arg(x, x);
            const QVariant va(a.isNull() ? QStringLiteral("") : a);
            const QVariant vb(b.isNull() ? QStringLiteral("") : b);
            QCOMPARE(d.scalar(compared, {va, vb, va, vb}).toInt(), order);
            QCOMPARE(d.scalar(compared, {vb, va, vb, va}).toInt(), -order);
        });
    }

    // A LIKE without regard to case (Dialect::likeInsensitive: SQLite's folding like() on the
    // stored UTF-8, PostgreSQL's ILIKE) finds what TextFold::like finds.
    void likeInsensitiveMatchesAsTextFold_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        // In the backtracking row, xb first matches at the second character of aXbXbc, and the
        // second % then has to take one more X before bc fits at the end. In C++ source "100\\%"
        // is the pattern 100\%, which matches 100% but not 1000; without the escape the % would
        // accept the last 0.
        const struct {
            const char* row;
            QString text;
            QString pattern;
            bool matches;
        } cases[] = {
            {"cedilla letters fold", QStringLiteral("ŞTEFAN"), QStringLiteral("%ştef%"), true},
            {"comma below is another letter", QStringLiteral("ștefan"), QStringLiteral("%ştef%"), false},
            {"breve, circumflex, comma below", QStringLiteral("ĂLA ÎN ÂN ȘI ȚARA"), QStringLiteral("ăla în ân și țara"), true},
            {"one character, not ASCII", QStringLiteral("Țara"), QStringLiteral("ț_ra"), true},
            {"any run, ASCII", QStringLiteral("Descriere randul 12345"), QStringLiteral("%RANDUL 123%"), true},
            {"one character is not none", QStringLiteral("ac"), QStringLiteral("a_c"), false},
            {"backtracking", QStringLiteral("aXbXbc"), QStringLiteral("%xb%bc"), true},
            {"escaped percent", QStringLiteral("100%"), QStringLiteral("100\\%"), true},
            {"escaped percent is plain", QStringLiteral("1000"), QStringLiteral("100\\%"), false},
            {"empty text, any run", QStringLiteral(""), QStringLiteral("%"), true},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << c.text << c.pattern << c.matches;
    }
    void likeInsensitiveMatchesAsTextFold()
    {
        TARVIX_ENGINE();
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // The escape character is passed explicitly here and is the one the patterns are written
        // with. The SQL below gets no such argument, so the dialect's condition has to treat the
        // backslash in the same way.
        QCOMPARE(TextFold::like(text, pattern, u'\\'), matches);
        TestServer ts(engine);
        // The table holds a single row, so the count is 1 for a match and 0 otherwise. The text is
        // read from a stored column, while the pattern is the one bound value of the condition.
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            d.execScript(QStringLiteral("CREATE TABLE Texte (Text VARCHAR(40))"));
            d.exec(QStringLiteral("INSERT INTO Texte (Text) VALUES (?)"), {text});
            const QString where = d.dialect().likeInsensitive(QStringLiteral("Text"));
            QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM Texte WHERE ") + where, {pattern}).toInt(),
                     matches ? 1 : 0);
        });
    }

    // Texts bound as one array value reach the server as they are, each its own element, in
    // their order: the characters of the array notation inside a text are the text's own, the
    // word NULL stays a text and an empty text stays an empty text.
    void textArrayValueReachesTheServerAsItIs_data()
    {
        QTest::addColumn<QStringList>("texts");
        // The row "none" expects an empty array and so no rows at all. The row of empty texts
        // holds both a null and an empty QString, and both must arrive as empty texts, not as
        // NULL.
        const struct {
            const char* row;
            QStringList texts;
        } cases[] = {
            {"none", {}},
            {"quotes", {QStringLiteral("\"A\""), QStringLiteral("a\"b"), QStringLiteral("'")}},
            {"backslashes", {QStringLiteral("\\"), QStringLiteral("a\\b\\"), QStringLiteral("\\\"")}},
            {"commas and braces", {QStringLiteral("a,b"), QStringLiteral("{a}"), QStringLiteral("{"), QStringLiteral("},{")}},
            {"the word NULL", {QStringLiteral("NULL"), QStringLiteral("null"), QStringLiteral("Null")}},
            {"empty and blank texts", {QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral(" a ")}},
            {"diacritics", {QStringLiteral("ăâîșț"), QStringLiteral("ĂÂÎȘȚ"), QStringLiteral("ŞţŢş")}},
        };
        for (const auto& c : cases)
            QTest::addRow("%s, %s", qPrintable(TestServer::engineName(Engine::Postgres)), c.row) << c.texts;
    }
    void textArrayValueReachesTheServerAsItIs()
    {
        // There is no engine column in the data, because the array type and unnest() used below
        // belong to PostgreSQL.
        TARVIX_REQUIRE_ENGINE(Engine::Postgres);
        QFETCH(QStringList, texts);
        TestServer ts(Engine::Postgres);
        // The one bound value is cast to an array and unnest() turns it into a row per element.
        // WITH ORDINALITY numbers the elements, and sorting by that number makes row i correspond
        // to texts.at(i). For the four texts with commas and braces, a comma taken as a separator
        // would give more than four rows and fail the count.
        TARVIX_DB({
            const Database d = emptyDatabase(ts, QStringLiteral("Proba"));
            const ResultSet rows = d.query(QStringLiteral("SELECT t IS NULL, t FROM unnest(CAST(? AS TEXT[])) "
                                                          "WITH ORDINALITY AS u(t, k) ORDER BY k"),
                                           {d.dialect().textArrayValue(texts)});
            QCOMPARE(rows.rowCount(), texts.size());
            for (int i = 0; i < rows.rowCount(); ++i) {
                // A NULL would be read as an empty string and pass the comparison below for an
                // empty text, so it is ruled out first.
                QVERIFY2(!rows.value(i, 0).toBool(), qPrintable(texts.at(i)));
                QCOMPARE(rows.value(i, 1).toString(), texts.at(i));
            }
        });
    }
};

// These tests show no windows, so the program runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
