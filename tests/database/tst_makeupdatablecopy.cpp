#include "database/MakeUpdatableCopy.h"
#include "database/RecordSetDataError.h"
#include "database/RecordSetValues.h"
#include "support/RecordSetFixture.h"

#include "core/Decimal.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Three deliveries: a code, a quantity (whole and fractional numbers), a date with a Null.
ResultSet deliveries()
{
    ResultSet source(QStringList{QStringLiteral("Cod"), QStringLiteral("Cantitate"), QStringLiteral("Data")});
    source.appendRow({QStringLiteral("A1"), 2, QDate(2024, 1, 5)});
    source.appendRow({QStringLiteral("B2"), 2.5, QVariant(QMetaType::fromType<QDate>())});
    source.appendRow({QStringLiteral("C3"), 7, QDate(2024, 3, 1)});
    return source;
}

QStringList codesOf(const RecordSet& records)
{
    QStringList codes;
    for (int i = 0; i < records.rowCount(); ++i)
        codes << records.value(i, 0).toString();
    return codes;
}

} // namespace

class TestMakeUpdatableCopy : public QObject {
    Q_OBJECT

private slots:
    // Edits, new rows and deletions change the copy and leave the source as it was.
    void copyChangesOnlyItself()
    {
        const ResultSet source = deliveries();
        auto copy = MakeUpdatableCopy(source);
        QVERIFY(copy->isDisconnected());
        QVERIFY(copy->isUpdatable());
        QCOMPARE(copy->fieldNames(), source.fields());
        QCOMPARE(copy->rows().row(0), source.row(0));

        QVERIFY(copy->moveTo(1));
        QVERIFY(copy->setValue(QStringLiteral("Cod"), QStringLiteral("schimbat")));
        QVERIFY(copy->update());
        QVERIFY(!copy->isEditing());
        QCOMPARE(copy->value(1, 0).toString(), QStringLiteral("schimbat"));

        QVERIFY(copy->addNew());
        QVERIFY(copy->setValue(QStringLiteral("Cod"), QStringLiteral("D4")));
        QVERIFY(copy->setValue(QStringLiteral("Cantitate"), QStringLiteral("1.25")));
        QVERIFY(copy->update());
        QVERIFY(copy->moveFirst());
        QVERIFY(copy->deleteCurrent());
        QCOMPARE(codesOf(*copy), (QStringList{QStringLiteral("schimbat"), QStringLiteral("C3"), QStringLiteral("D4")}));
        QCOMPARE(copy->value(2, 1), QVariant(1.25));
        QCOMPARE(copy->rowState(2), RecordSetRow::State::Stored);

        QCOMPARE(source.rowCount(), 3);
        QCOMPARE(source.row(1), deliveries().row(1));
        QCOMPARE(source.value(0, 0).toString(), QStringLiteral("A1"));
    }

    // A typed value takes the type the column's values share; a value of another type is refused.
    void typedValueTakesColumnType_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("expected"); // invalid: refused as the wrong type
        const QVariant null;
        QTest::newRow("whole numbers") << QVariantList{1, null} << "7" << QVariant(qlonglong(7));
        QTest::newRow("fraction in whole numbers") << QVariantList{1, 2} << "1.5" << QVariant();
        QTest::newRow("whole and fractions") << QVariantList{1, 2.5} << "1.5" << QVariant(1.5);
        QTest::newRow("exact decimals") << QVariantList{Decimal::fromString(QStringLiteral("0.10"))->toVariant(), 3}
                                        << "0.3" << Decimal::fromString(QStringLiteral("0.3"))->toVariant();
        QTest::newRow("dates") << QVariantList{QDate(2024, 1, 5), null} << "2024-02-29" << QVariant(QDate(2024, 2, 29));
        QTest::newRow("text in dates") << QVariantList{QDate(2024, 1, 5)} << "maine" << QVariant();
        QTest::newRow("texts") << QVariantList{QStringLiteral("a")} << "12" << QVariant(QStringLiteral("12"));
        QTest::newRow("Nulls only") << QVariantList{null, null} << "orice" << QVariant(QStringLiteral("orice"));
        QTest::newRow("mixed kinds") << QVariantList{QStringLiteral("a"), 3} << "x" << QVariant(QStringLiteral("x"));
    }
    void typedValueTakesColumnType()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);
        ResultSet source(QStringList{QStringLiteral("Valoare")});
        for (const QVariant& v : values)
            source.appendRow({v});
        auto copy = MakeUpdatableCopy(source);
        for (int i = 0; i < values.size(); ++i)
            if (values.at(i).isValid())
                QCOMPARE(copy->value(i, 0).metaType(), values.at(i).metaType());
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(RecordSetDataError, copy->setValue(0, typed));
            QCOMPARE(copy->value(0, 0), values.first());
            return;
        }
        QVERIFY(copy->setValue(0, typed));
        QVERIFY(copy->update());
        QCOMPARE(copy->value(0, 0).metaType(), expected.metaType());
        QVERIFY(RecordSetValues::same(copy->value(0, 0), expected));
    }

    // Cursor, find, filter, sort, hooks and clones work on the copy's own rows.
    void recordSetFeaturesWorkLocally()
    {
        auto copy = MakeUpdatableCopy(deliveries());
        QVERIFY(copy->setSort({{QStringLiteral("Cantitate"), true}}));
        QCOMPARE(codesOf(*copy), (QStringList{QStringLiteral("C3"), QStringLiteral("B2"), QStringLiteral("A1")}));
        QVERIFY(copy->findFirst(RecordSetCondition(QStringLiteral("Cod"), RecordSetCondition::Op::Equal, QStringLiteral("b2"))));
        QCOMPARE(copy->position(), 1);
        QCOMPARE(copy->sum(QStringLiteral("Cantitate")).toString(), QStringLiteral("11.5"));

        QVERIFY(copy->setFilter([](const RecordSetRecord& r) { return r.value(QStringLiteral("Cantitate")).toDouble() > 2; }));
        QCOMPARE(codesOf(*copy), (QStringList{QStringLiteral("C3"), QStringLiteral("B2")}));
        QCOMPARE(copy->position(), 1); // the current row stays shown

        // A refused row stays pending; a clone sees the stored change.
        bool allow = false;
        copy->events().beforeRowChange = [&allow](RecordSet&, RecordSetChange) { return allow; };
        QVERIFY(copy->setValue(QStringLiteral("Cantitate"), 3));
        QVERIFY(!copy->update());
        QVERIFY(copy->isEditing());
        allow = true;
        QVERIFY(copy->update());
        auto clone = copy->clone();
        QVERIFY(clone->isDisconnected());
        QCOMPARE(clone->value(1, 1), QVariant(qlonglong(3)));

        QVERIFY(copy->clearFilter());
        QCOMPARE(copy->rowCount(), 3);
        QVERIFY(copy->requery());
        QCOMPARE(copy->rowCount(), 3);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, copy->followHeader(clone.get(), {QStringLiteral("Cod")}, {QStringLiteral("Cod")}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RecordSet::disconnected({}, deliveries()));
    }

    // A query's result copied on either engine: its values keep their types, the key column
    // becomes writable, and nothing reaches the database.
    void queryResultCopyLeavesDatabase_data() { test::addEngineRows(); }
    void queryResultCopyLeavesDatabase()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            const QString select = QStringLiteral("SELECT Id, Cod, Denumire, Pret FROM RS_Articole ORDER BY Id");
            const ResultSet source = db.query(select);
            auto copy = MakeUpdatableCopy(source);
            for (int r = 0; r < source.rowCount(); ++r)
                for (int c = 0; c < source.fieldCount(); ++c)
                    QCOMPARE(copy->value(r, c).metaType(), source.value(r, c).metaType());

            QVERIFY(copy->setValue(QStringLiteral("Id"), 60));
            QVERIFY(copy->setValue(QStringLiteral("Denumire"), QStringLiteral("schimbat")));
            QVERIFY(copy->moveNext());
            QVERIFY(copy->deleteCurrent());
            QVERIFY(copy->addNew());
            QVERIFY(copy->setValue(QStringLiteral("Cod"), QStringLiteral("A01"))); // a duplicate the table refuses
            QVERIFY(copy->update());
            QCOMPARE(copy->rowCount(), source.rowCount());
            QCOMPARE(copy->value(0, 0).toInt(), 60);
            QCOMPARE(copy->value(0, 2).toString(), QStringLiteral("schimbat"));

            QCOMPARE(db.query(select).rowCount(), 6);
            QCOMPARE(db.scalar(QStringLiteral("SELECT Denumire FROM RS_Articole WHERE Id = 1")).toString(), QStringLiteral("mere"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole WHERE Id = 2")).toInt(), 1);
            QCOMPARE(source.value(0, 2).toString(), QStringLiteral("mere"));
        });
    }
};

QTEST_GUILESS_MAIN(TestMakeUpdatableCopy)
#include "tst_makeupdatablecopy.moc"
