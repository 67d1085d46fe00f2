#include "database/DbError.h"
#include "reference/logic/TariffRates.h"

#include <QTest>

using namespace tarvix;

namespace {

// A duty as the tariff's lists write it: "EX", a rate, or "" for none.
TariffDuty dutyOf(const QString& text)
{
    if (text == QLatin1String("EX"))
        return {true, std::nullopt};
    return {false, text.isEmpty() ? std::nullopt : Decimal::fromString(text)};
}

// The tariff row of docs/rules.md ("Rates of a tariff row"), with the conventional duty given.
TariffRow tariffRow(const QString& conventional = QStringLiteral("25"))
{
    TariffRow row;
    row.code = QStringLiteral("02011000000");
    row.start = 2006;
    row.end = 2006;
    row.description = QStringLiteral("Carcase");
    row.conventional = dutyOf(conventional);
    row.preferences = {{QStringLiteral("30A"), dutyOf(QStringLiteral("15"))},
                       {QStringLiteral("30B"), dutyOf(QString())},
                       {QStringLiteral("30C"), dutyOf(QStringLiteral("EX"))}};
    row.commission = Decimal::fromString(u"0.5");
    row.vat = Decimal::fromString(u"19");
    row.additionalCode = QStringLiteral("074");
    return row;
}

QString rateText(const std::optional<Decimal>& rate)
{
    return rate ? rate->toShortString() : QStringLiteral("-");
}

} // namespace

class TestTariffRates : public QObject {
    Q_OBJECT

private slots:
    // The rates a line receives under its preference code: the worked example of docs/rules.md
    // and the exempt and missing cases.
    void lineRates_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("conventional");
        QTest::addColumn<QStringList>("expected"); // duty, commission, VAT, excise, additional code
        QTest::newRow("RO takes the conventional rate and the commission")
            << "RO"
            << "25" << QStringList{"25", "0.5", "19", "0", "074"};
        QTest::newRow("100 likewise") << "100"
                                      << "25" << QStringList{"25", "0.5", "19", "0", "074"};
        QTest::newRow("a preference with its rate") << "30A"
                                                    << "25" << QStringList{"15", "0", "19", "0", "074"};
        QTest::newRow("a preference found without regard to case") << "30a"
                                                                   << "25" << QStringList{"15", "0", "19", "0", "074"};
        QTest::newRow("a preference without a rate: the conventional one")
            << "30B"
            << "25" << QStringList{"25", "0", "19", "0", "074"};
        QTest::newRow("exempt under the preference") << "30C"
                                                     << "25" << QStringList{"0", "0", "19", "0", "074"};
        QTest::newRow("conventional exempt, no preference rate") << "30B"
                                                                 << "EX" << QStringList{"0", "0", "19", "0", "074"};
        QTest::newRow("RO, the conventional rate exempt") << "RO"
                                                          << "EX" << QStringList{"0", "0.5", "19", "0", "074"};
        QTest::newRow("no conventional rate at all") << "30B"
                                                     << "" << QStringList{"-", "0", "19", "0", "074"};
    }
    void lineRates()
    {
        QFETCH(QString, preference);
        QFETCH(QString, conventional);
        QFETCH(QStringList, expected);
        const TariffLineRates rates = tariffLineRates(tariffRow(conventional), preference);
        QCOMPARE((QStringList{rateText(rates.duty), rateText(rates.commission), rateText(rates.vat), rateText(rates.excise),
                              rates.additionalCode.toString()}),
                 expected);
    }

    // A preference the row has no column for is refused by name, a fixed column's name too
    // (the VAT is no duty); "ro" is no conventional code.
    void unknownPreference_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::newRow("not in the tariff") << "40X";
        QTest::newRow("a fixed column's name") << "TVA";
        QTest::newRow("ro in lower case") << "ro";
    }
    void unknownPreference()
    {
        QFETCH(QString, preference);
        try {
            tariffLineRates(tariffRow(), preference);
            QFAIL("refused no preference");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("preferinta %1 nu exista in tarif.").arg(preference));
        }
    }
};

QTEST_GUILESS_MAIN(TestTariffRates)
#include "tst_tariffrates.moc"
