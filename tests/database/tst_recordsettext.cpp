#include "support/RecordSetFixture.h"
#include "support/RecordSetMetaTypes.h"

#include "database/RecordSet.h"
#include "database/TypedTextError.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using Op = RecordSetCondition::Op;

namespace {

// Names that differ only by the case of Romanian letters, the older cedilla letters beside
// the comma-below ones, an empty text and a Null; Cod is a plain text column (case counts in
// its storage), Grupa a number with a Null.
void createNames(const Database& db)
{
    db.execScript(QStringLiteral(
        "CREATE TABLE RS_Nume (Id INTEGER NOT NULL PRIMARY KEY, Nume CI_TEXT, Cod VARCHAR(20), Grupa INTEGER);"));
    const QVariant null;
    const QVariantList rows[] = {
        {1, QStringLiteral("ȘTEFAN"), QStringLiteral("Ș1"), 1},
        {2, QStringLiteral("Ştefan"), QStringLiteral("Ş1"), 2},
        {3, QStringLiteral("şi Herţegovina"), QStringLiteral("ţ3"), null},
        {4, QStringLiteral("ăâî"), QStringLiteral("ăâî"), 4},
        {5, QStringLiteral("ĂÂÎ Ț"), QStringLiteral("ĂÂÎ"), 5},
        {6, QStringLiteral(""), QStringLiteral(""), 6},
        {7, null, null, 7},
        {8, QStringLiteral("zebra"), QStringLiteral("Z"), 8},
        {9, QStringLiteral("ștefan"), QStringLiteral("ș1"), null},
    };
    for (const QVariantList& row : rows)
        db.exec(QStringLiteral("INSERT INTO RS_Nume (Id, Nume, Cod, Grupa) VALUES (?, ?, ?, ?)"), row);
}

RecordSetOptions nameOptions(bool paged)
{
    RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Id, Nume, Cod, Grupa FROM RS_Nume ORDER BY Id");
    o.orderBy = {{QStringLiteral("Id"), false}};
    o.keyColumns = {QStringLiteral("Id")};
    if (paged)
        test::readInPagesOfTwo(o);
    return o;
}

} // namespace

// A filter runs in memory on a set loaded whole and as SQL on a paged one; find always runs in
// memory. All of them, on both engines, must give the same rows.
class TestRecordSetText : public QObject {
    Q_OBJECT

private slots:
    void filtersIgnoreCaseOfEveryLetter_data()
    {
        test::addEngineModeCaseRows<RecordSetCondition>("condition", {
            {"equal, lower finds upper", {"Nume", Op::Equal, QStringLiteral("ștefan")}, {1, 9}},
            {"equal, upper finds lower", {"Nume", Op::Equal, QStringLiteral("ȘTEFAN")}, {1, 9}},
            {"cedilla letter is its own letter", {"Nume", Op::Equal, QStringLiteral("ştefan")}, {2}},
            {"starts with, cedilla upper", {"Nume", Op::StartsWith, QStringLiteral("ŞI HER")}, {3}},
            {"starts with, one cedilla letter", {"Nume", Op::StartsWith, QStringLiteral("ş")}, {2, 3}},
            {"contains ĂÂÎ", {"Nume", Op::Contains, QStringLiteral("ĂÂÎ")}, {4, 5}},
            {"contains ț", {"Nume", Op::Contains, QStringLiteral("ț")}, {5}},
            {"contains ŢE", {"Nume", Op::Contains, QStringLiteral("ŢE")}, {3}},
            {"less than Ș", {"Nume", Op::Less, QStringLiteral("Ș")}, {2, 3, 4, 5, 6, 8}},
            {"greater or equal ș", {"Nume", Op::GreaterOrEqual, QStringLiteral("ș")}, {1, 9}},
            {"not equal", {"Nume", Op::NotEqual, QStringLiteral("ȘteFAN")}, {2, 3, 4, 5, 6, 8}},
            {"plain text column", {"Cod", Op::Equal, QStringLiteral("ș1")}, {1, 9}},
            {"plain text column, Ă", {"Cod", Op::GreaterOrEqual, QStringLiteral("Ăâî")}, {1, 2, 3, 4, 5, 9}},
            {"greater than an empty text", {"Nume", Op::Greater, QString()}, {1, 2, 3, 4, 5, 8, 9}},
            {"greater than an empty literal", {"Nume", Op::Greater, QStringLiteral("")}, {1, 2, 3, 4, 5, 8, 9}},
            {"equal to an empty text", {"Nume", Op::Equal, QString()}, {6}},
            {"number greater than a blank", {"Grupa", Op::Greater, QString()}, {}},
            {"number equal to a blank is Null", {"Grupa", Op::Equal, QStringLiteral(" ")}, {3, 9}},
            {"number not equal to a blank", {"Grupa", Op::NotEqual, QString()}, {1, 2, 4, 5, 6, 7, 8}},
        });
    }
    void filtersIgnoreCaseOfEveryLetter()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        QFETCH(RecordSetCondition, condition);
        QFETCH(QList<int>, ids);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createNames(db);
            auto rs = RecordSet::open(db, nameOptions(paged));
            QCOMPARE(rs->isPaged(), paged);
            QVERIFY(rs->setFilter(condition));
            QCOMPARE(test::idsOf(*rs), ids);
            QList<int> found;
            for (int p = rs->find(condition); p >= 0; p = rs->find(condition, p + 1))
                found << rs->value(p, 0).toInt();
            QCOMPARE(found, ids);
        });
    }

    // Rows that differ only by the case of a letter sort together (in key order); the
    // cedilla letters sort by their own code, before the comma-below ones.
    void sortIgnoresCaseOfEveryLetter_data() { test::addEngineAndModeRows(); }
    void sortIgnoresCaseOfEveryLetter()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createNames(db);
            auto rs = RecordSet::open(db, nameOptions(paged));
            QVERIFY(rs->setSort({{QStringLiteral("Nume"), false}}));
            QCOMPARE(test::idsOf(*rs), (QList<int>{7, 6, 8, 4, 5, 3, 2, 1, 9}));
            QVERIFY(rs->setSort({{QStringLiteral("Nume"), true}}));
            QCOMPARE(test::idsOf(*rs), (QList<int>{1, 9, 2, 3, 5, 4, 8, 6, 7}));
            // A bookmark finds its row again in that order (the position is counted in SQL
            // when paged).
            QVERIFY(rs->moveTo(1));
            const RecordSetBookmark mark = rs->bookmark();
            QVERIFY(rs->setFilter(RecordSetCondition("Nume", Op::IsNotNull)));
            QVERIFY(rs->moveToBookmark(mark));
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 9);
        });
    }

    // A NUL in a typed text is refused with a message before any SQL runs; the set keeps its
    // rows and its filter.
    void nulInTypedTextIsRefused_data() { test::addEngineAndModeRows(); }
    void nulInTypedTextIsRefused()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createNames(db);
            auto rs = RecordSet::open(db, nameOptions(paged));
            QVERIFY(rs->setFilter(RecordSetCondition("Grupa", Op::IsNotNull)));
            const QString typed = QStringLiteral("ș") + QChar(0) + QStringLiteral("x");
            for (Op op : {Op::StartsWith, Op::Contains, Op::Equal, Op::Greater}) {
                const RecordSetCondition withNul("Nume", op, typed);
                try {
                    rs->setFilter(withNul);
                    QFAIL("a NUL in a filter was let through");
                } catch (const TypedTextError& e) {
                    QVERIFY(e.message().contains(QStringLiteral("NUL")));
                }
                QVERIFY_THROWS_EXCEPTION(TypedTextError, rs->find(withNul));
                QVERIFY_THROWS_EXCEPTION(TypedTextError, rs->setFilter(RecordSetCondition("Nume", op, QString(QChar(0)))));
            }
            QCOMPARE(test::idsOf(*rs), (QList<int>{1, 2, 4, 5, 6, 7, 8}));
        });
    }
};

QTEST_GUILESS_MAIN(TestRecordSetText)
#include "tst_recordsettext.moc"
