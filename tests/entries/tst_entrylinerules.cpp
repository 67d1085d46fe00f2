/*
 * Checks the arithmetic and default rules of an import entry line on plain values, with no
 * database or window involved. Table rows hold numbers as text, which become optional decimals so
 * that a missing value stays distinct from zero. Two tests feed such rows to EntryLineRules and
 * compare one joined result string per row, while the third checks the smaller helpers directly.
 * The line defaults are read only after both the filling and the code-settling call have run on
 * the same cells, so their expected text is the combined result.
 */
#include "support/EntryFixture.h"

#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"

#include <QTest>

using namespace tarvix;
using tarvix::entries::EntryLineRules;
using L = tarvix::entries::EntryLine::Column;

namespace {

// Gives nullopt for a null pointer and otherwise whatever Decimal::fromString makes of the text.
// Callers that dereference the result must therefore pass a readable number.
std::optional<Decimal> dec(const char* text)
{
    return text ? Decimal::fromString(QString::fromLatin1(text)) : std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with its _data slot: stockOnSave()
// runs once for every row stockOnSave_data() adds. Renaming one of a pair without the other
// separates the test from its rows.
class TestEntryLineRules : public QObject {
    Q_OBJECT

private slots:
    // The worked examples of docs/rules.md ("Import entry lines: quantities and remaining
    // stock"): base-unit and remaining quantity of a stored line.
    void stockOnSave_data()
    {
        QTest::addColumn<QString>("ratio"); // empty: missing
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("storedQuantity"); // empty: a new line
        QTest::addColumn<QString>("storedRemaining");
        QTest::addColumn<QString>("expected"); // Cantitate / Cantitate_ramasa, or "refused"
        QTest::newRow("new line in a unit of 1000") << "1000"
                                                    << "2.5"
                                                    << ""
                                                    << ""
                                                    << "2500/2500";
        // A missing ratio counts as 1, so the base quantity equals the typed 2.5.
        QTest::newRow("new line without a ratio") << ""
                                                  << "2.5"
                                                  << ""
                                                  << ""
                                                  << "2.5/2.5";
        // Stored quantity and remainder are equal, so nothing was taken and the remainder simply
        // becomes the new base quantity, 6 x 2 = 12.
        QTest::newRow("nothing consumed, quantity changed") << "2"
                                                            << "6"
                                                            << "10"
                                                            << "10"
                                                            << "12/12";
        // What was taken is the stored quantity less the stored remainder, 10 - 4 = 6, and it
        // stays fixed: the new remainder is 12 - 6 = 6.
        QTest::newRow("consumed, quantity raised") << "1"
                                                   << "12"
                                                   << "10"
                                                   << "4"
                                                   << "12/6";
        // The lower limit is inclusive: 6 - 6 leaves exactly 0 and is accepted, while the next
        // row's 5 would leave -1.
        QTest::newRow("consumed, lowered to what was taken") << "1"
                                                             << "6"
                                                             << "10"
                                                             << "4"
                                                             << "6/0";
        QTest::newRow("consumed, lowered below what was taken") << "1"
                                                                << "5"
                                                                << "10"
                                                                << "4"
                                                                << "refused";
        QTest::newRow("consumed, unchanged") << "1"
                                             << "10"
                                             << "10"
                                             << "4"
                                             << "10/4";
        // Consumption is counted in base units, so the ratio applies before the subtraction: 2 x
        // 12 = 24, taken 12 - 5 = 7, remaining 24 - 7 = 17.
        QTest::newRow("consumed, in a unit of 12") << "12"
                                                   << "2"
                                                   << "12"
                                                   << "5"
                                                   << "24/17";
    }
    void stockOnSave()
    {
        QFETCH(QString, ratio);
        QFETCH(QString, quantity);
        QFETCH(QString, storedQuantity);
        QFETCH(QString, storedRemaining);
        QFETCH(QString, expected);
        auto read = [](const QString& text) { return text.isEmpty() ? std::nullopt : Decimal::fromString(text); };
        // The quantity is dereferenced, so every row must give one; the other three may be empty
        // and then arrive as nullopt.
        const auto stock =
            EntryLineRules::stockOnSave(read(ratio), *read(quantity), read(storedQuantity), read(storedRemaining));
        // The pattern drops trailing zeros and a point left bare, turning "2500.0000" into "2500"
        // and "2.5000" into "2.5". It needs the decimals to be written out, since a plain "10"
        // would shrink to "1".
        const QString got = stock.refused
            ? QStringLiteral("refused")
            : stock.quantity.toString(4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) + QLatin1Char('/')
                + stock.remaining.toString(4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        QCOMPARE(got, expected);
        // The flag is expected on the refused row too, because it tells that goods were taken, not
        // that the save succeeds. The comparison is on text, so a row must write equal stored
        // amounts identically.
        QCOMPARE(stock.consumed, !storedQuantity.isEmpty() && storedQuantity != storedRemaining);
    }

    // The defaults of a stored line, from a line of position 4 with net 12.5, value 10 and
    // unit values 9 typed before: the worked examples of docs/rules.md and the edge cases.
    void lineDefaults_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected"); // Art_DV Tara Cod_Vamal Proc_Taxe Net_Unitar PretUnitar Scutire
        QTest::newRow("import, quantity 5") << "IM"
                                            << "5"
                                            << ""
                                            << "4 RO 01011010000 7 2.5 2 0";
        // 12.5 / 3 and 10 / 3 do not end, so the expected unit values are rounded to six decimals;
        // the given country DE is kept.
        QTest::newRow("import, quantity 3") << "IM"
                                            << "3"
                                            << "DE"
                                            << "4 DE 01011010000 7 4.166667 3.333333 0";
        // Nothing can be divided by 0, so the earlier 9 and 9 must survive instead of being
        // cleared.
        QTest::newRow("quantity 0 keeps the unit values") << "IM"
                                                          << "0"
                                                          << "DE"
                                                          << "4 DE 01011010000 7 9 9 0";
        // The origin is matched whatever its case. A domestic line overrides what was typed: DE
        // becomes RO and the duty of 7 becomes 0.
        QTest::newRow("domestic") << "ro"
                                  << "5"
                                  << "DE"
                                  << "4 RO 01011010000 0 2.5 2 0";
        // A country of only spaces counts as missing and gets RO, while the import duty of 7
        // stays.
        QTest::newRow("a blank country") << "IM"
                                         << "5"
                                         << " "
                                         << "4 RO 01011010000 7 2.5 2 0";
    }
    void lineDefaults()
    {
        QFETCH(QString, origin);
        QFETCH(QString, quantity);
        QFETCH(QString, country);
        QFETCH(QString, expected);
        // One cell per column. Those not set below, such as ArtDv, CodVamal and Scutire, start
        // empty, so their expected values can only come from the two rule calls.
        EntryLineRules::LineCells line(L::Count);
        line[L::DocumentPozitia] = 4;
        line[L::TaraOrigine] = country;
        line[L::CantitateSupl] = dec(quantity.toLatin1().constData())->toVariant();
        line[L::Net] = dec("12.5")->toVariant();
        line[L::ValoareValuta] = dec("10")->toVariant();
        line[L::NetUnitar] = 9;
        line[L::PretUnitarValuta] = 9;
        line[L::ProcTaxe] = 7;
        EntryLineRules::fillLineDefaults(line, origin);
        EntryLineRules::settleLineCodes(line, QString());
        QStringList got;
        // This order must match the order of the values in the expected column, as the cells are
        // joined and compared as one string.
        for (int column : {int(L::ArtDv), int(L::TaraOrigine), int(L::CodVamal), int(L::ProcTaxe), int(L::NetUnitar),
                           int(L::PretUnitarValuta), int(L::Scutire)})
            got << test::shortNumber(line[column]);
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
    }

    // Net and value follow the quantity; the unit values of a stored line; a quantity must be
    // above zero.
    void quantityProducts()
    {
        // The arguments are net per unit, value per unit and quantity: 0.25 x 12 = 3 and 1.5 x 12
        // = 18.
        const auto products = EntryLineRules::quantityProducts(dec("0.25"), dec("1.5"), *dec("12"));
        QCOMPARE(products.net, *dec("3"));
        QCOMPARE(products.value, *dec("18"));
        // Missing unit values give a product of zero, unlike perUnit below, which answers a
        // missing amount with nullopt.
        const auto none = EntryLineRules::quantityProducts(std::nullopt, std::nullopt, *dec("12"));
        QCOMPARE(none.net, Decimal());
        QCOMPARE(EntryLineRules::perUnit(dec("12.5"), dec("5")), dec("2.5"));
        QCOMPARE(EntryLineRules::perUnit(dec("10"), dec("3"))->toString(), QStringLiteral("3.333333"));
        // A zero divisor gives nullopt rather than an error, so a caller can tell "no result" from
        // a unit value of 0.
        QCOMPARE(EntryLineRules::perUnit(dec("10"), dec("0")), std::nullopt);
        QCOMPARE(EntryLineRules::perUnit(std::nullopt, dec("3")), std::nullopt);
        QVERIFY(EntryLineRules::quantityAccepted(*dec("0.001")));
        QVERIFY(!EntryLineRules::quantityAccepted(*dec("0")));
        QVERIFY(!EntryLineRules::quantityAccepted(*dec("-1")));
        // Blank and non-numeric text both read as missing, not as 0.
        QCOMPARE(EntryLineRules::number(QStringLiteral(" ")), std::nullopt);
        QCOMPARE(EntryLineRules::number(QStringLiteral("abc")), std::nullopt);
    }
};

// Runs the tests without a GUI application, which suffices because no widget is created. The moc
// file is included after it because the Q_OBJECT class is declared in this source file, not in a
// header.
QTEST_GUILESS_MAIN(TestEntryLineRules)
#include "tst_entrylinerules.moc"
