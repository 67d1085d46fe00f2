#include "database/ResultSet.h"

#include "core/Decimal.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;

namespace {

QVariant nullOf(QMetaType type)
{
    return QVariant(type);
}

// The same QVariant: its type and its value (a Null of a type is a Null of that type).
bool sameVariant(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    return a.isNull() || a == b;
}

} // namespace

class TestResultSet : public QObject {
    Q_OBJECT

private slots:
    // A column keeps each value as it was added, whatever came before it: values of the
    // column's own type, Nulls of its type, invalid values, values of another type (a real
    // among integers as SQLite's NUMERIC gives them), first in the column or later; the typed
    // adds give what a QVariant of the same value gives. A value set afterwards replaces
    // only its own, and a copy keeps the values it had.
    void columnsGiveBackEveryValue_data()
    {
        QTest::addColumn<QVariantList>("values");
        const QVariant noInt = nullOf(QMetaType::fromType<qlonglong>());
        const QVariant noText = nullOf(QMetaType::fromType<QString>());
        const QVariant noDate = nullOf(QMetaType::fromType<QDate>());
        const QVariant amount = Decimal::fromString(u"1234567890123.123457")->toVariant();
        QTest::newRow("integers") << QVariantList{qlonglong(1), qlonglong(-7), qlonglong(1) << 40};
        QTest::newRow("integers, reals between") << QVariantList{qlonglong(1), 0.25, qlonglong(2), 2.75, qlonglong(3)};
        QTest::newRow("reals, integers between") << QVariantList{0.5, qlonglong(4), 1.5};
        QTest::newRow("Null first") << QVariantList{noInt, qlonglong(5), noInt, qlonglong(6)};
        QTest::newRow("invalid first") << QVariantList{QVariant(), QStringLiteral("a"), QVariant()};
        QTest::newRow("texts") << QVariantList{QStringLiteral("Ştefan"), QString(""), noText, QStringLiteral("z")};
        QTest::newRow("text among integers") << QVariantList{qlonglong(1), QStringLiteral("x"), qlonglong(2)};
        QTest::newRow("dates") << QVariantList{QDate(2024, 1, 5), noDate, QDate(1900, 12, 31)};
        QTest::newRow("amounts") << QVariantList{amount, Decimal(3).toVariant(), noText, amount};
        QTest::newRow("flags") << QVariantList{true, false, nullOf(QMetaType::fromType<bool>())};
        QTest::newRow("ints") << QVariantList{1, 2, qlonglong(3), 4};
    }
    void columnsGiveBackEveryValue()
    {
        QFETCH(QVariantList, values);
        const QString field = QStringLiteral("A");
        // Three ways in: QVariants, the typed adds, a reserve before either.
        ResultSet byVariant({field});
        ResultSet typed({field});
        ResultSet reserved({field});
        reserved.reserve(int(values.size()) + 10);
        for (const QVariant& v : std::as_const(values)) {
            byVariant.appendRow({v});
            reserved.appendRow({v});
            if (!v.isValid() || v.isNull())
                typed.addValue(v);
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                typed.addInteger(v.toLongLong(), v.typeId() == QMetaType::LongLong);
            else if (v.typeId() == QMetaType::Double)
                typed.addReal(v.toDouble());
            else if (v.typeId() == QMetaType::QString)
                typed.addText(v.toString().toUtf8());
            else if (v.typeId() == QMetaType::QDate)
                typed.addDate(int(v.toDate().toJulianDay()));
            else if (v.typeId() == QMetaType::Bool)
                typed.addFlag(v.toBool());
            else
                typed.addDecimal(v.value<Decimal>());
            typed.endRow();
        }
        for (const ResultSet* result : {&byVariant, &typed, &reserved}) {
            QCOMPARE(result->rowCount(), int(values.size()));
            for (int r = 0; r < values.size(); ++r)
                QVERIFY2(sameVariant(result->value(r, 0), values.at(r)), qPrintable(QStringLiteral("row %1").arg(r)));
        }

        // Each row in turn set to another row's value, on a copy: the copy changes, the
        // original keeps its values.
        for (int r = 0; r < values.size(); ++r) {
            ResultSet copy = typed;
            const QVariant other = values.at((r + 1) % values.size());
            copy.setValue(r, 0, other);
            for (int k = 0; k < values.size(); ++k) {
                QVERIFY(sameVariant(copy.value(k, 0), k == r ? other : values.at(k)));
                QVERIFY(sameVariant(typed.value(k, 0), values.at(k)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestResultSet)
#include "tst_resultset.moc"
