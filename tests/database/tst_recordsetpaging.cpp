#include "support/RecordSetFixture.h"
#include "support/RecordSetMetaTypes.h"

#include "database/Dialect.h"
#include "database/RecordSet.h"
#include "database/RecordSetSql.h"
#include "core/Decimal.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using Op = RecordSetCondition::Op;

namespace {

// Rows full of ties: names that differ only by the case of Romanian letters (ă â î ș ț and
// the cedilla forms), empty names and Nulls; groups and dates with Nulls; amounts that differ
// only beyond a double's precision and moments that differ by a microsecond (exact on
// PostgreSQL; SQLite keeps the amounts as doubles and the moments as the text given).
void createRows(const Database& db)
{
    db.execScript(QStringLiteral(R"(
CREATE TABLE RS_Pagini (
    Id        INTEGER NOT NULL PRIMARY KEY,
    Nume      CI_TEXT,
    Cod       VARCHAR(20),
    Grupa     INTEGER,
    Data_Doc  DATE,
    Suma      NUMERIC(19,6),
    Momentul  TIMESTAMP_DATA
);
)"));
    const QStringList names = {
        QStringLiteral("ștefan"), QStringLiteral("ȘTEFAN"), QStringLiteral("Ştefan"),
        QStringLiteral("şi"),     QStringLiteral("ăâî"),    QStringLiteral("ĂÂÎ"),
        QStringLiteral("Ăla"),    QStringLiteral("ala"),    QStringLiteral("Ala"),
        QStringLiteral("zebra"),  QStringLiteral("Țara"),   QStringLiteral("țara"),
        QStringLiteral("tara"),   QStringLiteral(""),       QString(),
        QStringLiteral("mere"),   QStringLiteral("MERE"),   QStringLiteral("Î"),
        QStringLiteral("î"),      QStringLiteral("aB"),
    };
    const QString amounts[] = {QStringLiteral("1234567890123.123457"), QStringLiteral("1234567890123.123456"),
                               QStringLiteral("0.1"), QStringLiteral("-5"), QString()};
    const QString moments[] = {QStringLiteral("2024-05-01 10:00:00.123457"),
                               QStringLiteral("2024-05-01 10:00:00.123456"), QStringLiteral("2024-05-01 10:00:00"),
                               QString()};
    const QVariant null;
    for (int id = 1; id <= 41; ++id) {
        const QString name = names.at((id * 7) % names.size());
        const QVariantList row = {
            id,
            name.isNull() ? null : QVariant(name),
            id % 6 == 0 ? null : QVariant(name.isNull() ? QStringLiteral("c") : name.left(2)),
            id % 5 == 0 ? null : QVariant(id % 3),
            id % 4 == 0 ? null : QVariant(QDate(2024, 1, 1 + id % 3)),
            amounts[id % 5].isNull() ? null : QVariant(amounts[id % 5]),
            moments[id % 4].isNull() ? null : QVariant(moments[id % 4]),
        };
        db.exec(QStringLiteral("INSERT INTO RS_Pagini (Id, Nume, Cod, Grupa, Data_Doc, Suma, Momentul) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                row);
    }
}

RecordSetOptions rowOptions(bool keyed, const QList<RecordSetSortKey>& orderBy = {{QStringLiteral("Id"), false}})
{
    RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Id, Nume, Cod, Grupa, Data_Doc, Suma, Momentul FROM RS_Pagini");
    o.orderBy = orderBy;
    if (keyed)
        o.keyColumns = {QStringLiteral("Id")};
    // Pages of four rows, two kept: every read crosses pages.
    o.wholeLoadLimit = 1;
    o.pageSize = 4;
    o.cachedPages = 2;
    return o;
}

// The ids in the order, read the plain way: page after page by OFFSET over the same total
// order (the sort, the default order, then the key or every column).
QList<int> idsByOffset(const Database& db, const RecordSet& rs, const QList<RecordSetSortKey>& sort)
{
    const RecordSetOptions& o = rs.options();
    RecordSetSql sql(db.dialect(), o.sql, o.params);
    sql.setColumns(rs.columns());
    sql.setOrder(sort + o.orderBy);
    QVector<int> tieBreak;
    for (const QString& key : o.keyColumns)
        tieBreak << rs.columnIndex(key);
    const bool keyed = !tieBreak.isEmpty();
    if (!keyed)
        for (int i = 0; i < rs.columnCount(); ++i)
            tieBreak << i;
    sql.setTieBreak(tieBreak, keyed);
    QList<int> ids;
    for (int offset = 0;; offset += 4) {
        const RecordSetStatement s = sql.page(offset, 4);
        const ResultSet page = db.query(s.sql, s.params);
        for (int r = 0; r < page.rowCount(); ++r)
            ids << page.value(r, 0).toInt();
        if (page.rowCount() < 4)
            return ids;
    }
}

struct OrderCase {
    const char* name;
    QList<RecordSetSortKey> sort;
    // Whether a set loaded whole sorts the same in memory: not where the values differ only
    // beyond what the driver gives (a double, a millisecond).
    bool inMemoryToo;
};

void addOrderRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QList<RecordSetSortKey>>("sort");
    QTest::addColumn<bool>("inMemoryToo");
    const OrderCase cases[] = {
        {"default order", {}, true},
        {"text, ties by case", {{"Nume", false}}, true},
        {"text descending", {{"Nume", true}}, true},
        {"plain text column", {{"Cod", false}}, true},
        {"integer with Nulls", {{"Grupa", false}}, true},
        {"integer descending, Nulls last", {{"Grupa", true}}, true},
        {"date descending", {{"Data_Doc", true}}, true},
        {"two columns, mixed directions", {{"Grupa", false}, {"Nume", true}}, true},
        {"three columns with Nulls", {{"Data_Doc", false}, {"Cod", true}, {"Grupa", false}}, true},
        {"amounts beyond a double", {{"Suma", false}}, false},
        {"amounts descending", {{"Suma", true}, {"Nume", false}}, false},
        {"moments a microsecond apart", {{"Momentul", false}}, false},
        {"moments descending", {{"Momentul", true}}, false},
    };
    for (Engine e : {Engine::Sqlite, Engine::Postgres})
        for (bool keyed : {true, false})
            for (const OrderCase& c : cases)
                QTest::addRow("%s/%s/%s", qPrintable(TestServer::engineName(e)), keyed ? "key" : "no key", c.name)
                    << e << keyed << c.sort << c.inMemoryToo;
}

QList<int> idsForward(const RecordSet& rs)
{
    return test::idsOf(rs);
}

QList<int> idsBackward(const RecordSet& rs)
{
    QList<int> ids;
    for (int i = rs.rowCount() - 1; i >= 0; --i)
        ids.prepend(rs.value(i, 0).toInt());
    return ids;
}

// Reads every row once in a shuffled order of positions: jumps with no neighbour read.
QList<int> idsByJumps(const RecordSet& rs)
{
    QList<int> positions;
    for (int i = 0; i < rs.rowCount(); ++i)
        positions << i;
    QRandomGenerator random(1234);
    for (int i = int(positions.size()) - 1; i > 0; --i)
        positions.swapItemsAt(i, int(random.bounded(i + 1)));
    QList<int> ids(rs.rowCount());
    for (int p : positions)
        ids[p] = rs.value(p, 0).toInt();
    return ids;
}

QList<int> idsOfRows(const ResultSet& rows)
{
    QList<int> ids;
    for (int r = 0; r < rows.rowCount(); ++r)
        ids << rows.value(r, 0).toInt();
    return ids;
}

} // namespace

// A paged set reads its pages by seeking from the order values of rows it has read (forward,
// backward, from the last row, or skipping from the nearest one): it must give exactly the
// rows that reading every page by OFFSET gives, in the same order, ties and Nulls included.
class TestRecordSetPaging : public QObject {
    Q_OBJECT

private slots:
    void seekingGivesTheRowsOfOffsetPaging_data() { addOrderRows(); }
    void seekingGivesTheRowsOfOffsetPaging()
    {
        TARVIX_ENGINE();
        QFETCH(bool, keyed);
        QFETCH(QList<RecordSetSortKey>, sort);
        QFETCH(bool, inMemoryToo);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createRows(db);
            const auto open = [&] {
                auto rs = RecordSet::open(db, rowOptions(keyed));
                if (!sort.isEmpty())
                    rs->setSort(sort);
                return rs;
            };
            auto forward = open();
            QVERIFY(forward->isPaged());
            const QList<int> expected = idsByOffset(db, *forward, sort);
            QCOMPARE(expected.size(), 41);
            QCOMPARE(idsForward(*forward), expected);
            QCOMPARE(idsBackward(*open()), expected);
            QCOMPARE(idsByJumps(*open()), expected);
            QCOMPARE(idsOfRows(open()->rows()), expected);

            // A row found again by its bookmark is read with its neighbours from it, on both
            // sides of its page's edges.
            auto source = RecordSet::open(db, rowOptions(keyed));
            for (int i = 0; i < expected.size(); ++i) {
                QVERIFY(source->moveTo(i));
                const int at = int(expected.indexOf(source->value(0).toInt()));
                auto found = open();
                QVERIFY(found->moveToBookmark(source->bookmark()));
                QCOMPARE(found->position(), at);
                for (int p : {at, at - 1, at + 1, at - 2, at + 2, at - 5, at + 5})
                    if (p >= 0 && p < expected.size())
                        QCOMPARE(found->value(p, 0).toInt(), expected.at(p));
            }

            // find reads forward and backward from any row.
            auto search = open();
            const int middle = 20;
            const RecordSetCondition any(QStringLiteral("Id"), Op::IsNotNull);
            QCOMPARE(search->find(any, middle), middle);
            QCOMPARE(search->find(any, middle, true), middle);
            const int target = expected.at(7);
            const auto isTarget = [target](const RecordSetRecord& r) { return r.value("Id").toInt() == target; };
            QCOMPARE(search->find(isTarget, middle, true), 7);
            QCOMPARE(search->find(isTarget, 8, false), -1);

            if (inMemoryToo) { // the order a set loaded whole shows after sorting in memory
                RecordSetOptions whole = rowOptions(keyed);
                whole.wholeLoadLimit = 1000;
                auto memory = RecordSet::open(db, whole);
                QVERIFY(!memory->isPaged());
                QVERIFY(memory->setSort(sort));
                QCOMPARE(test::idsOf(*memory), expected);
            }
        });
    }

    // A statement run on the connection while a pass is under way (a grid paging while an
    // export lets events run) does not break the pass: on PostgreSQL, which runs one statement
    // at a time on a connection, the pass's remaining rows are read ahead first; the pass still
    // visits every row in order, and the statement gives its own result.
    void statementDuringPass_data() { test::addEngineRows(); }
    void statementDuringPass()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createRows(db);
            RecordSetOptions o = rowOptions(true);
            o.sql = QStringLiteral("SELECT Id, Nume FROM RS_Pagini ORDER BY Id");
            auto rs = RecordSet::open(db, o);
            QVERIFY(rs->isPaged());
            QList<qint64> visited;
            QVariant counted;
            rs->forEachRow([&](const RecordSetRowView& row) {
                visited << row.integer(0);
                if (visited.size() == 3) {
                    counted = db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Pagini WHERE Id > ?"), {visited.last()});
                    db.exec(QStringLiteral("UPDATE RS_Pagini SET Nume = Nume WHERE Id = ?"), {visited.first()});
                }
                return true;
            });
            const ResultSet all = db.query(QStringLiteral("SELECT Id FROM RS_Pagini ORDER BY Id"));
            QCOMPARE(visited.size(), all.rowCount());
            for (int i = 0; i < all.rowCount(); ++i)
                QCOMPARE(visited.at(i), all.value(i, 0).toLongLong());
            QCOMPARE(counted.toLongLong(), qint64(all.rowCount() - 3));
        });
    }

    // A pass over every row (forEachRow, rows(), find) reads through the engine's own interface:
    // each row's view gives the values the set gives at that position, and its typed reads give
    // the same values exactly (amounts as Decimals to the last digit on PostgreSQL).
    void passesReadTheValuesTheSetGives_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("keyed");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (bool keyed : {true, false})
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(e)), keyed ? "key" : "no key") << e << keyed;
    }
    void passesReadTheValuesTheSetGives()
    {
        TARVIX_ENGINE();
        QFETCH(bool, keyed);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createRows(db);
            RecordSetOptions o = rowOptions(keyed);
            o.sql = QStringLiteral("SELECT Id, Nume, Cod, Grupa, Data_Doc, Suma FROM RS_Pagini");
            auto rs = RecordSet::open(db, o);
            QVERIFY(rs->isPaged());
            const int suma = rs->columnIndex(QStringLiteral("Suma"));
            const int data = rs->columnIndex(QStringLiteral("Data_Doc"));
            const int grupa = rs->columnIndex(QStringLiteral("Grupa"));
            // What each row's view gives, compared after the pass with what the set gives.
            QList<QVector<QVariant>> viewed, texts;
            QList<std::optional<Decimal>> numbers;
            QList<QDate> dates;
            QList<qint64> groups;
            rs->forEachRow([&](const RecordSetRowView& row) {
                QVector<QVariant> values, shownTexts;
                for (int c = 0; c < row.columnCount(); ++c) {
                    values << row.value(c);
                    shownTexts << QVariant(row.isNull(c)) << QVariant(row.text(c));
                }
                viewed << values;
                texts << shownTexts;
                numbers << row.number(suma);
                dates << row.date(data);
                groups << row.integer(grupa);
                return true;
            });
            const int position = int(viewed.size());
            for (int p = 0; p < position; ++p) {
                for (int c = 0; c < rs->columnCount(); ++c) {
                    const QVariant shown = rs->value(p, c);
                    QCOMPARE(viewed.at(p).at(c), shown);
                    QCOMPARE(texts.at(p).at(2 * c).toBool(), shown.isNull());
                    QCOMPARE(texts.at(p).at(2 * c + 1).toString(), shown.toString());
                }
                QCOMPARE(numbers.at(p), Decimal::fromVariant(rs->value(p, suma)));
                QCOMPARE(dates.at(p), rs->value(p, data).toDate());
                QCOMPARE(groups.at(p), rs->value(p, grupa).toLongLong());
            }
            QCOMPARE(position, 41);

            const ResultSet all = rs->rows();
            QCOMPARE(all.rowCount(), 41);
            for (int r = 0; r < all.rowCount(); ++r)
                for (int c = 0; c < rs->columnCount(); ++c)
                    QCOMPARE(all.value(r, c), rs->value(r, c));

            if (engine == Engine::Postgres) { // NUMERIC read exactly, no digit through a double
                const int at = rs->find(RecordSetCondition(QStringLiteral("Id"), Op::Equal, 5));
                QCOMPARE(all.value(at, suma).value<Decimal>(), *Decimal::fromString(u"1234567890123.123457"));
            }
            // A "contains" find matches the engine's UTF-8 as TextFold matches the text.
            const RecordSetCondition stefan(QStringLiteral("Nume"), Op::Contains, QStringLiteral("ŞTE"));
            const int found = rs->find(stefan);
            QVERIFY(found >= 0);
            QCOMPARE(rs->value(found, 1).toString(), QStringLiteral("Ştefan"));
        });
    }

    // A read-only set that names no key takes its table's primary key, when it reads one table
    // and holds the key whole, to make its order total and find its rows again; otherwise every
    // column (a join, a table without a key, a key not among the columns).
    void setWithoutKeyTakesTheTablesPrimaryKey_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<RecordSetSortKey>>("sort");
        QTest::addColumn<QList<int>>("ids");
        struct Case {
            const char* name;
            const char* sql;
            QList<RecordSetSortKey> sort;
            QList<int> ids;
        };
        const Case cases[] = {
            {"one table, its key", "SELECT Nume, Id FROM RS_Cheie", {}, {1, 2, 3, 4}},
            {"one table with a condition and an alias", "SELECT k.Nume, k.Id FROM RS_Cheie k WHERE k.Id > 0", {},
             {1, 2, 3, 4}},
            {"one table, ties of a sort by the key", "SELECT Nume, Grupa, Id FROM RS_Cheie", {{"Grupa", false}},
             {1, 2, 3, 4}},
            {"a join: every column", "SELECT k.Nume, k.Id FROM RS_Cheie k JOIN RS_Cheie j ON j.Id = k.Id", {},
             {3, 2, 4, 1}},
            {"a table without a key: every column", "SELECT Nume, Id FROM RS_FaraCheie", {}, {3, 2, 4, 1}},
            {"the key not read: every column", "SELECT Nume, Grupa, Id * 1 AS Id FROM RS_Cheie", {{"Grupa", false}},
             {2, 1, 3, 4}},
        };
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(e)), c.name)
                    << e << QString::fromLatin1(c.sql) << c.sort << c.ids;
    }
    void setWithoutKeyTakesTheTablesPrimaryKey()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QList<RecordSetSortKey>, sort);
        QFETCH(QList<int>, ids);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            db.execScript(QStringLiteral("CREATE TABLE RS_Cheie (Id INTEGER NOT NULL PRIMARY KEY, Nume VARCHAR(10), "
                                         "Grupa INTEGER);\n"
                                         "CREATE TABLE RS_FaraCheie (Id INTEGER NOT NULL, Nume VARCHAR(10), Grupa INTEGER);"));
            for (const QString& table : {QStringLiteral("RS_Cheie"), QStringLiteral("RS_FaraCheie")})
                for (const QVariantList& row : {QVariantList{1, QStringLiteral("c"), 1}, QVariantList{2, QStringLiteral("b"), 1},
                                                QVariantList{3, QStringLiteral("a"), 2}, QVariantList{4, QStringLiteral("b"), 2}})
                    db.exec(QStringLiteral("INSERT INTO %1 (Id, Nume, Grupa) VALUES (?, ?, ?)").arg(table), row);
            RecordSetOptions o;
            o.sql = sql;
            o.wholeLoadLimit = 1;
            o.pageSize = 2;
            o.cachedPages = 2;
            auto rs = RecordSet::open(db, o);
            QVERIFY(rs->isPaged());
            QVERIFY(rs->setSort(sort));
            const int id = rs->columnIndex(QStringLiteral("Id"));
            QList<int> read;
            for (int p = 0; p < rs->rowCount(); ++p)
                read << rs->value(p, id).toInt();
            QCOMPARE(read, ids);

            // The current row stays current across a new sort.
            QVERIFY(rs->moveTo(int(ids.indexOf(4))));
            QVERIFY(rs->setSort({{QStringLiteral("Nume"), true}}));
            QCOMPARE(rs->value(id).toInt(), 4);
        });
    }

    // Keys (or whole rows, without a key) that differ only by the case of a letter sort
    // together, and still every row is read once: the order tells them apart by code point.
    void textsEqualButForCaseAreEachReadOnce_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QList<RecordSetSortKey>>("sort");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            for (bool keyed : {true, false}) {
                const QString prefix = TestServer::engineName(e) + (keyed ? "/key/" : "/no key/");
                QTest::newRow(qPrintable(prefix + "default order")) << e << keyed << QList<RecordSetSortKey>{};
                QTest::newRow(qPrintable(prefix + "by group, descending"))
                    << e << keyed << QList<RecordSetSortKey>{{"Grupa", true}};
            }
        }
    }
    void textsEqualButForCaseAreEachReadOnce()
    {
        TARVIX_ENGINE();
        QFETCH(bool, keyed);
        QFETCH(QList<RecordSetSortKey>, sort);
        const QStringList codes = {QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Ab"),
                                   QStringLiteral("aB"), QStringLiteral("ăb"), QStringLiteral("Ăb"),
                                   QStringLiteral("ĂB"), QStringLiteral("ș"),  QStringLiteral("Ș"),
                                   QStringLiteral("ş"),  QStringLiteral("Ş"),  QStringLiteral("x"),
                                   QStringLiteral("X")};
        const QSet<QString> everyCode(codes.begin(), codes.end());
        RecordSetOptions o;
        o.sql = QStringLiteral("SELECT Cod, Grupa FROM RS_Coduri");
        o.orderBy = {{QStringLiteral("Cod"), false}};
        if (keyed)
            o.keyColumns = {QStringLiteral("Cod")};
        o.wholeLoadLimit = 1;
        o.pageSize = 2;
        o.cachedPages = 2;
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            db.execScript(
                QStringLiteral("CREATE TABLE RS_Coduri (Cod VARCHAR(10) NOT NULL PRIMARY KEY, Grupa INTEGER);"));
            for (const QString& code : codes)
                db.exec(QStringLiteral("INSERT INTO RS_Coduri (Cod, Grupa) VALUES (?, 1)"), {code});
            const auto codesOf = [](const RecordSet& rs) {
                QStringList read;
                for (int i = 0; i < rs.rowCount(); ++i)
                    read << rs.value(i, 0).toString();
                return read;
            };
            auto forward = RecordSet::open(db, o);
            QVERIFY(forward->setSort(sort));
            const QStringList read = codesOf(*forward);
            QStringList once = read;
            once.removeDuplicates();
            QCOMPARE(once.size(), codes.size());
            QCOMPARE(QSet<QString>(read.begin(), read.end()), everyCode);

            auto backward = RecordSet::open(db, o);
            QVERIFY(backward->setSort(sort));
            QStringList back;
            for (int i = backward->rowCount() - 1; i >= 0; --i)
                back.prepend(backward->value(i, 0).toString());
            QCOMPARE(back, read);
            QStringList all;
            const ResultSet rows = backward->rows();
            for (int r = 0; r < rows.rowCount(); ++r)
                all << rows.value(r, 0).toString();
            QCOMPARE(all, read);
        });
    }

    // The current row stays current across a sort and a filter, at its place in the new order,
    // and the rows around it follow in that order.
    void currentRowIsKeptAcrossSortAndFilter_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<RecordSetSortKey>>("sort");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            for (bool keyed : {true, false}) {
                const QString prefix = TestServer::engineName(e) + (keyed ? "/key/" : "/no key/");
                QTest::newRow(qPrintable(prefix + "text"))
                    << e << keyed << 17 << QList<RecordSetSortKey>{{"Nume", false}};
                QTest::newRow(qPrintable(prefix + "text descending, Null name"))
                    << e << keyed << 15 << QList<RecordSetSortKey>{{"Nume", true}};
                QTest::newRow(qPrintable(prefix + "group, Null group"))
                    << e << keyed << 25 << QList<RecordSetSortKey>{{"Grupa", false}, {"Cod", true}};
                QTest::newRow(qPrintable(prefix + "date descending"))
                    << e << keyed << 40 << QList<RecordSetSortKey>{{"Data_Doc", true}};
            }
        }
    }
    void currentRowIsKeptAcrossSortAndFilter()
    {
        TARVIX_ENGINE();
        QFETCH(bool, keyed);
        QFETCH(int, id);
        QFETCH(QList<RecordSetSortKey>, sort);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createRows(db);
            RecordSetOptions whole = rowOptions(keyed);
            whole.wholeLoadLimit = 1000;
            auto reference = RecordSet::open(db, whole);

            auto rs = RecordSet::open(db, rowOptions(keyed));
            QVERIFY(rs->isPaged());
            QVERIFY(rs->moveTo(id - 1));
            const auto check = [&] {
                const QList<int> ids = test::idsOf(*reference);
                const int position = int(ids.indexOf(id));
                QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), id);
                QCOMPARE(rs->position(), position);
                QCOMPARE(rs->rowCount(), int(ids.size()));
                // The rows around it, read from it.
                if (position > 0) {
                    QVERIFY(rs->movePrevious());
                    QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), ids.at(position - 1));
                    QVERIFY(rs->moveNext());
                }
                if (position + 1 < ids.size()) {
                    QVERIFY(rs->moveNext());
                    QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), ids.at(position + 1));
                    QVERIFY(rs->movePrevious());
                }
                QCOMPARE(test::idsOf(*rs), ids);
            };

            QVERIFY(rs->setSort(sort));
            QVERIFY(reference->setSort(sort));
            check();
            const RecordSetCondition keeps(QStringLiteral("Id"), Op::NotEqual, id % 2 == 0 ? 1 : 2);
            QVERIFY(rs->setFilter(keeps));
            QVERIFY(reference->setFilter(keeps));
            check();
            QVERIFY(rs->setSort({}));
            QVERIFY(reference->setSort({}));
            check();
        });
    }

    // A new sort finds the current row at its place in the new order, whichever row it is (the
    // first, the last, one of the last rows, one of equal values, one with a Null), with the
    // sort column's Nulls first or last. A list shows the row at its top, or the last rows when
    // it stands among them; scrolling up from there gives the rows before it, one by one, and
    // the whole order is that of a plain read by OFFSET.
    void newSortFindsEveryRowAndReadsAroundIt_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<RecordSetSortKey>>("sort");
        const QList<RecordSetSortKey> sorts[] = {
            {{"Nume", false}}, {{"Nume", true}}, {{"Grupa", false}}, {{"Grupa", true}}};
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            for (bool keyed : {true, false}) {
                for (const QList<RecordSetSortKey>& sort : sorts)
                    QTest::addRow("%s/%s/%s%s", qPrintable(TestServer::engineName(e)),
                                  keyed ? "table's key" : "no key", qPrintable(sort.first().column),
                                  sort.first().descending ? " descending" : "")
                        << e
                        // Without the key among its columns the set orders and finds rows by
                        // every column.
                        << (keyed ? QStringLiteral("SELECT Id, Nume, Grupa, Data_Doc FROM RS_Pagini")
                                  : QStringLiteral("SELECT Id * 1 AS Id, Nume, Grupa, Data_Doc FROM RS_Pagini"))
                        << sort;
            }
        }
    }
    void newSortFindsEveryRowAndReadsAroundIt()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QList<RecordSetSortKey>, sort);
        constexpr int listRows = 5;
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createRows(db);
            RecordSetOptions o = rowOptions(false);
            o.sql = sql;
            const QList<int> expected = idsByOffset(db, *RecordSet::open(db, o), sort);
            const int count = int(expected.size());
            QCOMPARE(count, 41);
            for (int id = 1; id <= count; ++id) {
                auto rs = RecordSet::open(db, o);
                QVERIFY(rs->isPaged());
                QVERIFY(rs->moveTo(id - 1));
                QVERIFY(rs->setSort(sort));
                const int at = int(expected.indexOf(id));
                QCOMPARE(rs->position(), at);
                QCOMPARE(rs->value(0).toInt(), id);
                const int top = std::max(0, std::min(at, count - listRows));
                for (int p = top; p < top + listRows; ++p)
                    QCOMPARE(rs->value(p, 0).toInt(), expected.at(p));
                for (int p = top - 1; p >= 0; --p)
                    QCOMPARE(rs->value(p, 0).toInt(), expected.at(p));
                QCOMPARE(test::idsOf(*rs), expected);
                QCOMPARE(rs->value(0).toInt(), id);
            }
        });
    }
};

QTEST_GUILESS_MAIN(TestRecordSetPaging)
#include "tst_recordsetpaging.moc"
