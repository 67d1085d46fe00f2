/*
 * Checks the value rules of the take-over by calling them directly, with no window involved. Each
 * _data slot fills a table of rows; the slot of the same name fetches a row, calls the rule and
 * compares texts. Both shown() overloads give a missing value its own mark, so that it can't pass
 * for empty text or zero, and number() reads the decimal rows the other way.
 */
#include "takeover/logic/TakeOverRules.h"
#include "core/Decimal.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;

namespace {

QString shown(const QVariant& v)
{
    // Null needs its own mark: QVariant("") is not null and would otherwise show the same empty
    // text.
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// "-" stands for a missing value.
std::optional<Decimal> number(const QString& text)
{
    return text == QLatin1String("-") ? std::nullopt : Decimal::fromString(text);
}

QString shown(const std::optional<Decimal>& d)
{
    // Not shown as 0, since a missing factor gives a net of 0 but no value at all.
    return d ? d->toShortString() : QStringLiteral("<none>");
}

} // namespace

// The value rules of the take-over, on the worked numbers of docs/rules.md.
class TestEntryTakeOverRules : public QObject {
    Q_OBJECT

private slots:
    void padsLineTariffCodes_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("padded");
        // Codes are filled on the right up to eleven characters: 4415 has four, so seven zeros
        // follow. A longer code is left uncut.
        QTest::newRow("four digits gain seven zeros") << QVariant("4415") << "44150000000";
        QTest::newRow("seven digits") << QVariant("4415209") << "44152090000";
        QTest::newRow("eleven stay") << QVariant("44152090000") << "44152090000";
        QTest::newRow("twelve stay") << QVariant("441520900001") << "441520900001";
        QTest::newRow("empty text: eleven zeros") << QVariant("") << "00000000000";
        QTest::newRow("null stays null") << QVariant() << "<null>";
    }
    void padsLineTariffCodes()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, padded);
        QCOMPARE(shown(TakeOverRules::paddedLineTariffCode(code)), padded);
    }

    void cutsTextToSize_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("size"); // -1: the column has no size
        QTest::addColumn<QString>("cut");
        QTest::newRow("TEXT of size 10") << QVariant("Articol nou cu nume lung") << "TEXT" << 10 << "Articol no";
        QTest::newRow("shorter text") << QVariant("Surub") << "TEXT" << 10 << "Surub";
        QTest::newRow("no size: no cut") << QVariant("Articol nou cu nume lung") << "TEXT" << -1
                                         << "Articol nou cu nume lung";
        QTest::newRow("not TEXT: no cut") << QVariant("123456789012") << "NUMBER" << 4 << "123456789012";
        QTest::newRow("null") << QVariant() << "TEXT" << 3 << "<null>";
    }
    void cutsTextToSize()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(int, size);
        QFETCH(QString, cut);
        // A negative size in the row becomes nullopt, which tells the rule that the column has no
        // size.
        QCOMPARE(shown(TakeOverRules::cutToSize(value, format, size < 0 ? std::nullopt : std::optional<int>(size))), cut);
    }

    void knownArticleProducts_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("value");
        QTest::newRow("0.5 x 10") << "0.5" << "10" << "5" << "5";
        QTest::newRow("unrounded") << "0.333333" << "3" << "0.999999" << "0.999999";
        // The two rules part here: with no factor the net is 0 while the value stays missing. With
        // no quantity both are missing.
        QTest::newRow("no weight or price") << "-" << "3" << "0" << "<none>";
        QTest::newRow("no quantity") << "2" << "-" << "<none>" << "<none>";
    }
    void knownArticleProducts()
    {
        QFETCH(QString, factor);
        QFETCH(QString, quantity);
        QFETCH(QString, net);
        QFETCH(QString, value);
        QCOMPARE(shown(TakeOverRules::articleNet(number(factor), number(quantity))), net);
        QCOMPARE(shown(TakeOverRules::articleValue(number(factor), number(quantity))), value);
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestEntryTakeOverRules)
#include "tst_entrytakeoverrules.moc"
