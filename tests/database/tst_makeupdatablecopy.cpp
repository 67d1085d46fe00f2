#include "database/MakeUpdatableCopy.h"

#include <QDate>
#include <QTest>

using tarvix::db::ResultSet;

class TestMakeUpdatableCopy : public QObject {
    Q_OBJECT

private slots:
    void copyIsEditableAndIndependent()
    {
        ResultSet source(QStringList{QStringLiteral("Cod"), QStringLiteral("Data")});
        source.appendRow({QStringLiteral("A1"), QDate(2024, 1, 5)});
        source.appendRow({QStringLiteral("B2"), QVariant()});

        ResultSet copy = tarvix::db::MakeUpdatableCopy(source);
        QCOMPARE(copy.fields(), source.fields());
        QCOMPARE(copy.rowCount(), 2);
        QCOMPARE(copy.row(0), source.row(0));

        copy.setValue(1, 0, QStringLiteral("schimbat"));
        copy.appendRow({QStringLiteral("C3"), QVariant()});
        QCOMPARE(copy.value(1, 0).toString(), QStringLiteral("schimbat"));
        QCOMPARE(source.value(1, 0).toString(), QStringLiteral("B2"));
        QCOMPARE(source.rowCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMakeUpdatableCopy)
#include "tst_makeupdatablecopy.moc"
