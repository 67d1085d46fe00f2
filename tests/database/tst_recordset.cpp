/*
 * Checks RecordSet as a cursor over a query's rows: its values, paging, navigation, sorting,
 * filtering, searching, clones and bookmarks. Most tests run per engine and per loading mode,
 * whole or paged, against one expected result, so a difference between engines or modes shows up
 * as a failure. They mainly use a fixture of six articles with Ids 1 to 6, while the paging test
 * uses a generated series of numbers. Expected orders are written as lists of Ids, and each test
 * opens its own record sets, so no cursor, sort or filter carries over.
 */
#include "support/RecordSetFixture.h"
#include "support/RecordSetMetaTypes.h"

#include "database/DbValue.h"
#include "database/RecordSet.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using Op = RecordSetCondition::Op;

namespace {

// A generated result of `rows` rows (Nr 1..rows, Nume "R<Nr>"), read in pages of 50.
RecordSetOptions generated(int rows)
{
    RecordSetOptions o;
    // The recursion starts at 1 and adds one while i is below the bound value, so 1000 ends with
    // the step from 999 to 1000. The starting row is always there, so a count below 1 still gives
    // one row.
    o.sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i AS Nr, 'R' || i AS Nume FROM n");
    o.params = {rows};
    // The flag false means ascending. SQL promises no row order without a sort, and pages read by
    // position need one: here position p holds Nr p + 1.
    o.orderBy = {{QStringLiteral("Nr"), false}};
    // The limit is inclusive: 100 generated rows are loaded whole, while 1000 rows are paged.
    o.wholeLoadLimit = 100;
    o.pageSize = 50;
    // Three pages of 50 rows allow at most 150 rows in memory, the bound that the paging test
    // checks after reading all over the result.
    o.cachedPages = 3;
    return o;
}

} // namespace

// Positions count from 0 and Ids from 1, so in key order position p holds Id p + 1. Position 6,
// equal to the row count, is the place after the last article.
class TestRecordSet : public QObject {
    Q_OBJECT

private slots:
    void opensWithValuesOfBothEngines_data() { test::addEngineAndModeRows(); }
    void opensWithValuesOfBothEngines()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        // The type of the date value is checked before its content because toDate would also
        // accept an ISO text, which is how SQLite may hold a date. Row and column indexes both
        // count from 0, so value(1, 4) is the missing date of Id 2.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QCOMPARE(rs->isPaged(), paged);
            QCOMPARE(rs->rowCount(), 6);
            QCOMPARE(rs->columnCount(), 7);
            QCOMPARE(test::idsOf(*rs), (QList<int>{1, 2, 3, 4, 5, 6}));
            QVERIFY(!rs->isBof());
            QCOMPARE(rs->position(), 0);

            // Dates come back as QDate, Nulls as Nulls, decimals and accents as stored.
            QCOMPARE(rs->value(0, 4).typeId(), int(QMetaType::QDate));
            QCOMPARE(rs->value(0, 4).toDate(), QDate(2024, 1, 5));
            QVERIFY(DbValue::isNull(rs->value(1, 4)));
            QCOMPARE(rs->value(2, 2).toString(), QStringLiteral("Ţesătură"));
            QCOMPARE(rs->value(5, 5).toDouble(), 1234567.891234);
            QVERIFY(DbValue::isNull(rs->value(3, 2)));
            QVERIFY(DbValue::isNull(rs->value(4, 3)));
            QCOMPARE(rs->columns().at(4).kind, RecordSetColumnKind::Date);
            QCOMPARE(rs->columns().at(6).maxLength, 10);
        });
    }

    void headersAsTheSchemaSpellsThem_data() { test::addEngineRows(); }
    void headersAsTheSchemaSpellsThem()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The statement misspells REP_ID on purpose: PostgreSQL folds unquoted names to lower
        // case, yet the headers must follow the schema. WHERE 1 = 0 yields columns without rows,
        // and such an empty set is at its beginning and its end at once. Looking up a column
        // ignores case, and an unknown name throws instead of returning an index.
        TARVIX_DB({
            Database db = ts.createCommon();
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT rep_id, REP_NAME, Cod_Eroare FROM Reports, Mesaje_Erori WHERE 1 = 0");
            auto rs = RecordSet::open(db, o);
            QCOMPARE(rs->fieldNames(), (QStringList{QStringLiteral("REP_ID"), QStringLiteral("REP_NAME"),
                                                    QStringLiteral("Cod_Eroare")}));
            QCOMPARE(rs->rowCount(), 0);
            QVERIFY(rs->isBof() && rs->isEof());
            QCOMPARE(rs->columnIndex(QStringLiteral("rep_name")), 1);
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs->columnIndex(QStringLiteral("Nu_Exista")));
        });
    }

    // Only the engine varies here, because the loading mode follows from the number of generated
    // rows.
    void pagingCountsFirstAndReadsLatePages_data() { test::addEngineRows(); }
    void pagingCountsFirstAndReadsLatePages()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // Opening only counts; row 987 lies in the last of the 20 pages and is read on demand. The
        // step of 7 touches each page of 50, far more than the three that may stay cached.
        // Position 1000 is past the end and gives an invalid value, not an exception. After the
        // descending sort Nr 1000 moves from position 999 to 0 and stays current, and position 998
        // holds 1000 - 998 = 2.
        TARVIX_DB({
            Database db = ts.createCommon();
            auto rs = RecordSet::open(db, generated(1000));
            QVERIFY(rs->isPaged());
            QCOMPARE(rs->rowCount(), 1000);
            QCOMPARE(rs->rowsInMemory(), 0); // counted, nothing read yet

            QCOMPARE(rs->value(987, 0).toInt(), 988);
            QCOMPARE(rs->value(987, 1).toString(), QStringLiteral("R988"));
            QCOMPARE(rs->value(999, 0).toInt(), 1000);
            QVERIFY(!rs->value(1000, 0).isValid());
            for (int i = 0; i < 1000; i += 7)
                QCOMPARE(rs->value(i, 0).toInt(), i + 1);
            QVERIFY(rs->rowsInMemory() <= 3 * 50); // the cache stays bounded

            QVERIFY(rs->moveLast());
            QCOMPARE(rs->value(QStringLiteral("Nr")).toInt(), 1000);
            QVERIFY(rs->setSort({{QStringLiteral("Nr"), true}}));
            QCOMPARE(rs->value(QStringLiteral("Nr")).toInt(), 1000); // same row, now the first
            QCOMPARE(rs->position(), 0);
            QCOMPARE(rs->value(998, 0).toInt(), 2);

            // A small result is loaded whole.
            auto small = RecordSet::open(db, generated(100));
            QVERIFY(!small->isPaged());
            QCOMPARE(small->rowsInMemory(), 100);
        });
    }

    void navigation_data() { test::addEngineAndModeRows(); }
    void navigation()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        // The move methods return true even when they step off the rows, so a caller must ask
        // isEof or isBof before using the current row. From the last row at position 5, moveNext
        // goes to 6, where values are invalid, and a second call stays there. From before the
        // first row, moveTo(3) still lands on Id 4.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QVERIFY(rs->moveLast());
            QCOMPARE(rs->value(QStringLiteral("Cod")).toString(), QStringLiteral("c02"));
            QVERIFY(rs->moveNext());
            QVERIFY(rs->isEof());
            QVERIFY(!rs->value(0).isValid());
            QVERIFY(rs->moveNext()); // stays after the last row
            QCOMPARE(rs->position(), 6);
            QVERIFY(rs->moveFirst());
            QVERIFY(rs->movePrevious());
            QVERIFY(rs->isBof());
            QVERIFY(rs->moveTo(3));
            QCOMPARE(rs->value(QStringLiteral("id")).toInt(), 4);
        });
    }

    void sortOrders_data()
    {
        // The engines place Nulls differently by default, PostgreSQL last and SQLite first in
        // ascending order, so one expected list needs the order fixed. Equal keys stay in
        // ascending Id order even in a descending sort: 5, 6 and 1, 2 keep their inner order in
        // "text desc". With two keys, Id 5 has no group and leads, then each group runs by falling
        // code: 2, 1, then 4, 3, then 6.
        test::addEngineModeCaseRows<QList<RecordSetSortKey>>("order", {
            // Null first, case ignored, equal keys in key order, accented letter after "p".
            {"text", {{"Denumire", false}}, {4, 1, 2, 5, 6, 3}},
            {"text desc", {{"denumire", true}}, {3, 5, 6, 1, 2, 4}},
            {"integer desc, Null last", {{"Grupa", true}}, {6, 3, 4, 1, 2, 5}},
            {"date", {{"Data_Intrare", false}}, {2, 6, 3, 1, 5, 4}},
            {"decimal", {{"Pret", false}}, {4, 5, 1, 2, 3, 6}},
            {"two keys", {{"Grupa", false}, {"Cod", true}}, {5, 2, 1, 4, 3, 6}},
        });
    }
    void sortOrders()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        QFETCH(QList<RecordSetSortKey>, order);
        QFETCH(QList<int>, ids);
        // An empty list of keys drops the sort and brings back key order.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QVERIFY(rs->setSort(order));
            QCOMPARE(test::idsOf(*rs), ids);
            QVERIFY(rs->setSort({}));
            QCOMPARE(test::idsOf(*rs), (QList<int>{1, 2, 3, 4, 5, 6}));
        });
    }

    void filters_data()
    {
        // Values must act as data, not as SQL: "_0" used as a LIKE pattern would match the code
        // c02, yet no row is expected. Id 5 has no group, so it appears under "null" but not under
        // "not equal". A text that is no integer gives no rows and no error. In the last case the
        // group condition leaves 3, 4 and 6, and Id 4 drops out because its price is Null.
        test::addEngineModeCaseRows<RecordSetCondition>("condition", {
            {"equal ignores case", {"Denumire", Op::Equal, QStringLiteral("MERE")}, {1, 2}},
            {"starts with", {"Cod", Op::StartsWith, QStringLiteral("b")}, {3, 4}},
            {"contains accented", {"Denumire", Op::Contains, QStringLiteral("esăt")}, {3}},
            {"wildcards are plain text", {"Cod", Op::StartsWith, QStringLiteral("_0")}, {}},
            {"quote is plain text", {"Denumire", Op::Equal, QStringLiteral("x' OR 'a'='a")}, {}},
            {"decimal greater", {"Pret", Op::Greater, 2}, {2, 3, 6}},
            {"decimal as text", {"Pret", Op::LessOrEqual, QStringLiteral("1.5")}, {1, 5}},
            {"null", {"Grupa", Op::IsNull}, {5}},
            {"not equal leaves Null out", {"Grupa", Op::NotEqual, 1}, {3, 4, 6}},
            {"date", {"Data_Intrare", Op::Equal, QDate(2024, 1, 5)}, {1, 5}},
            {"date from text", {"Data_Intrare", Op::Less, QStringLiteral("2024-01-01")}, {3, 6}},
            {"wrong type matches nothing", {"Grupa", Op::Equal, QStringLiteral("abc")}, {}},
            {"and", RecordSetCondition("Grupa", Op::GreaterOrEqual, 2).andWhere("Pret", Op::IsNotNull), {3, 6}},
        });
    }
    void filters()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        QFETCH(RecordSetCondition, condition);
        QFETCH(QList<int>, ids);
        // The search starts at the given position and includes it, so the loop goes on from p + 1
        // to avoid finding the same row forever, and -1 ends it. It needs an unfiltered set, since
        // rs already holds only the matches. The positions found are turned into Ids before
        // comparing.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QVERIFY(rs->setFilter(condition));
            QCOMPARE(test::idsOf(*rs), ids);
            // The same rows through find, on a fresh set.
            auto all = articles.open(paged);
            QList<int> found;
            for (int p = all->find(condition); p >= 0; p = all->find(condition, p + 1))
                found << all->value(p, 0).toInt();
            QCOMPARE(found, ids);
            QVERIFY(rs->clearFilter());
            QCOMPARE(rs->rowCount(), 6);
        });
    }

    void unknownColumnsAreRefused_data() { test::addEngineAndModeRows(); }
    // Column and table names cannot be bound as parameters, so a name that is not known or not
    // well formed must be refused before it reaches a statement. An unknown column throws
    // out_of_range from setSort and setFilter; a malformed table name throws invalid_argument on
    // opening. The last count shows that the refused filter was not applied.
    void unknownColumnsAreRefused()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        const test::ArticleDatabase articles(engine);
        const Database& db = articles.db;
        auto rs = articles.open(paged);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs->setSort({{QStringLiteral("Id; DROP TABLE RS_Articole"), false}}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs->setFilter(RecordSetCondition("Nu_Exista", Op::IsNull)));
        RecordSetOptions bad = test::articleOptions(paged, true);
        bad.table = QStringLiteral("RS_Articole; DROP TABLE RS_Grupe");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RecordSet::open(db, bad));
        QCOMPARE(rs->rowCount(), 6);
    }

    void findMovesOnlyItsOwnCursor_data() { test::addEngineAndModeRows(); }
    // The typed "C" matches the codes in lower case at positions 4 and 5. find returns a position
    // and leaves the cursor alone, while findFirst and findNext move it only on success. A clone
    // starts at position 0, not at its source's 2, so a search dialog can walk the clone without
    // moving the caller's row.
    void findMovesOnlyItsOwnCursor()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        // Prices below 2 belong to Ids 1 and 5, at positions 0 and 4. Without a start, find begins
        // at the first row and not at the cursor, hence 0 while the cursor is at 2. From 1 forward
        // it gives 4, from 3 backward 0. The predicate tests for Null first because a Null
        // converts to 0 and would count as cheap.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QVERIFY(rs->moveTo(2));

            // Type-ahead: the first row whose code begins with the typed text.
            const RecordSetCondition typed(QStringLiteral("Cod"), Op::StartsWith, QStringLiteral("C"));
            QCOMPARE(rs->find(typed), 4);
            QCOMPARE(rs->position(), 2); // find alone does not move

            auto search = rs->clone();
            QCOMPARE(search->position(), 0);
            QVERIFY(search->findFirst(typed));
            QVERIFY(search->findNext(typed));
            QCOMPARE(search->value(QStringLiteral("Id")).toInt(), 6);
            QVERIFY(!search->findNext(typed)); // none after: the cursor stays
            QCOMPARE(search->position(), 5);
            QCOMPARE(rs->position(), 2); // the caller's cursor did not follow

            // A predicate sees the values by name; backward search from a position.
            const auto cheap = [](const RecordSetRecord& r) { return !r.value("Pret").isNull() && r.value("PRET").toDouble() < 2; };
            QCOMPARE(rs->find(cheap), 0);
            QCOMPARE(rs->find(cheap, 1), 4);
            QCOMPARE(rs->find(cheap, 3, true), 0);
            QCOMPARE(rs->find(cheap, 5, true), 4);
            QVERIFY(rs->findFirst(cheap));
            QCOMPARE(rs->position(), 0);
        });
    }

    void bookmarksSurviveSortFilterAndClones_data() { test::addEngineAndModeRows(); }
    // A bookmark stands for the row, not its position: Id 5 is at 4 in key order and at 1 once
    // sorted by falling name. When the filter hides that row, moveToBookmark returns false and the
    // cursor stays where it is. The bookmark works again once the filter is cleared, and the sort
    // has outlived the filter.
    void bookmarksSurviveSortFilterAndClones()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        // The clone takes over the current order, but clearing its sort leaves rs as it was: the
        // same bookmark leads to position 4 in the clone, while rs stays at 1.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(paged);
            QVERIFY(rs->moveTo(4)); // Id 5
            const RecordSetBookmark mark = rs->bookmark();
            QVERIFY(mark.isValid());

            QVERIFY(rs->setSort({{QStringLiteral("Denumire"), true}}));
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 5); // the current row stays current
            QCOMPARE(rs->position(), 1);

            QVERIFY(rs->setFilter(RecordSetCondition(QStringLiteral("Grupa"), Op::IsNotNull)));
            QCOMPARE(rs->position(), 0); // Id 5 has no group: the first row is current
            QVERIFY(!rs->moveToBookmark(mark));
            QCOMPARE(rs->position(), 0);
            QVERIFY(rs->clearFilter());
            QVERIFY(rs->moveFirst());
            QVERIFY(rs->moveToBookmark(mark));
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 5);

            // A clone keeps its own order and cursor; bookmarks pass between the two.
            auto copy = rs->clone();
            QCOMPARE(test::idsOf(*copy), test::idsOf(*rs));
            QVERIFY(copy->setSort({}));
            QVERIFY(copy->moveToBookmark(mark));
            QCOMPARE(copy->position(), 4);
            QCOMPARE(rs->position(), 1);
            QCOMPARE(test::idsOf(*rs), (QList<int>{3, 5, 6, 1, 2, 4}));
        });
    }

    void declaredDateColumns_data() { test::addEngineRows(); }
    void declaredDateColumns()
    {
        TARVIX_ENGINE();
        // On SQLite the result of MAX carries no declared column type, so the options must name
        // Ultima as a date for it to come back as a QDate. Grouping by Id leaves one article per
        // group, so the maximum is that article's own date. A missing date, as for Id 2, stays
        // Null.
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT Id, MAX(Data_Intrare) AS Ultima FROM RS_Articole GROUP BY Id ORDER BY Id");
            o.dateColumns = {QStringLiteral("Ultima")};
            auto rs = RecordSet::open(db, o);
            QCOMPARE(rs->value(0, 1), QVariant(QDate(2024, 1, 5)));
            QVERIFY(DbValue::isNull(rs->value(1, 1)));
        });
    }
};

// Runs every test slot once for each row that its _data function adds, without a window system.
QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
