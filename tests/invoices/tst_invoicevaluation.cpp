#include "InvoiceLinesFixture.h"

#include "database/DbError.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "invoices/logic/InvoiceValuation.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::InvoiceLinesFixture;
using tarvix::test::TestServer;

namespace {

// The worked invoice taken over from LIV-1 and LIV-2 in list order.
int takeOverWorked(const InvoiceLinesFixture& f, const QString& mode, bool withWaste, bool replace = false)
{
    invoices::TakeOverChoice choice;
    choice.invoice = InvoiceLinesFixture::invoiceKey();
    choice.deliveries = {InvoiceLinesFixture::deliveryKey(), InvoiceLinesFixture::secondDelivery()};
    choice.withWaste = withWaste;
    choice.modeCode = mode;
    choice.replaceLines = replace;
    choice.currencyDecimals = 2;
    return invoices::takeOverDeliveries(f.firm, choice);
}

} // namespace

class TestInvoiceValuation : public QObject {
    Q_OBJECT

private slots:
    // Bringing an amount to the invoice's currency (EUR at 4.95): the same currency as it is,
    // another through lei at both rates, exact.
    void currencyPath_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("invoiceRate");
        QTest::addColumn<QString>("expected"); // "refused" when a rate is missing
        QTest::newRow("same currency, other rate") << "72" << "eur" << "4.97" << "4.95" << "72";
        QTest::newRow("same currency, no rates") << "72" << "EUR" << "" << "" << "72";
        QTest::newRow("USD through lei") << "10" << "USD" << "4.5" << "4.95" << "9.0909090909090909090909090909";
        QTest::newRow("USD, rate missing") << "10" << "USD" << "" << "4.95" << "refused";
        QTest::newRow("USD, invoice rate missing") << "10" << "USD" << "4.5" << "" << "refused";
        QTest::newRow("nothing needs no rate") << "0" << "USD" << "" << "" << "0";
    }
    void currencyPath()
    {
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, rate);
        QFETCH(QString, invoiceRate);
        QFETCH(QString, expected);
        const auto optionalRate = [](const QString& text) {
            return text.isEmpty() ? std::optional<Decimal>() : Decimal::fromString(text);
        };
        try {
            const Decimal value = invoices::toInvoiceCurrency({*Decimal::fromString(amount), currency, optionalRate(rate)},
                                                              {QStringLiteral("EUR"), optionalRate(invoiceRate)});
            QCOMPARE(value.toString(), expected);
        } catch (const DbError& e) {
            QCOMPARE(QStringLiteral("refused"), expected);
            QVERIFY(e.message().contains(QStringLiteral("curs")));
        }
    }

    // The worked invoice of docs/rules.md in each mode, with and without waste: Valoare and
    // Pret_Unitar of the four lines, the mode stored on them, and the invoice's total.
    void workedInvoice_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withWaste");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("total");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s labour", qPrintable(e)) << engine << "1" << true << QStringList{"72", "55", "72", "55"}
                                                      << QStringList{"2", "5.5", "2", "5.5"} << "254";
            QTest::addRow("%s labour, waste ignored", qPrintable(e))
                << engine << "1" << false << QStringList{"72", "55", "72", "55"} << QStringList{"2", "5.5", "2", "5.5"}
                << "254";
            QTest::addRow("%s materials without waste", qPrintable(e))
                << engine << "2" << false << QStringList{"10", "9.09", "4", "4.55"}
                << QStringList{"0.277778", "0.909", "0.111111", "0.455"} << "27.64";
            QTest::addRow("%s materials with waste", qPrintable(e))
                << engine << "2" << true << QStringList{"12", "10.91", "4", "5.45"}
                << QStringList{"0.333333", "1.091", "0.111111", "0.545"} << "32.36";
            QTest::addRow("%s labour and materials without waste", qPrintable(e))
                << engine << "3" << false << QStringList{"82", "64.09", "76", "59.55"}
                << QStringList{"2.277778", "6.409", "2.111111", "5.955"} << "281.64";
            QTest::addRow("%s labour and materials with waste", qPrintable(e))
                << engine << "3" << true << QStringList{"84", "65.91", "76", "60.45"}
                << QStringList{"2.333333", "6.591", "2.111111", "6.045"} << "286.36";
        }
    }
    void workedInvoice()
    {
        TARVIX_ENGINE();
        QFETCH(QString, mode);
        QFETCH(bool, withWaste);
        QFETCH(QStringList, values);
        QFETCH(QStringList, prices);
        QFETCH(QString, total);
        InvoiceLinesFixture f(engine);
        TARVIX_DB(f.makeWorkedInvoice());
        int count = 0;
        TARVIX_DB(count = takeOverWorked(f, mode, withWaste));
        QCOMPARE(count, 4);
        QCOMPARE(f.invoiceColumn("Valoare"), values);
        QCOMPARE(f.invoiceColumn("Pret_Unitar"), prices);
        QCOMPARE(f.invoiceColumn("Mod_Calcul_Valoare"), QStringList(4, mode));
        QCOMPARE(f.invoiceTotal("Valoare"), total);
        // Whatever the mode, the five amounts of each line (docs/rules.md).
        QCOMPARE(f.invoiceColumn("Valoare_1"), (QStringList{"72", "55", "72", "55"}));
        QCOMPARE(f.invoiceColumn("Valoare_2"), (QStringList{"10", "9.09", "4", "4.55"}));
        QCOMPARE(f.invoiceColumn("Valoare_3"), (QStringList{"12", "10.91", "4", "5.45"}));
        QCOMPARE(f.invoiceColumn("Valoare_4"), (QStringList{"82", "64.09", "76", "59.55"}));
        QCOMPARE(f.invoiceColumn("Valoare_5"), (QStringList{"84", "65.91", "76", "60.45"}));
    }

    // A take-over that fails (an unknown mode; a valuation without the invoice's rate, which the
    // USD entry needs) writes nothing: the invoice keeps the lines and values it had.
    void failureKeepsOldLines_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dropRate");
        QTest::addColumn<QString>("message");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s unknown mode", qPrintable(e)) << engine << "7" << false << "Modul de calcul \"7\"";
            QTest::addRow("%s empty mode", qPrintable(e)) << engine << " " << false << "Modul de calcul";
            QTest::addRow("%s invoice without rate", qPrintable(e)) << engine << "2" << true << "curs de schimb";
        }
    }
    void failureKeepsOldLines()
    {
        TARVIX_ENGINE();
        QFETCH(QString, mode);
        QFETCH(bool, dropRate);
        QFETCH(QString, message);
        InvoiceLinesFixture f(engine);
        TARVIX_DB(f.makeWorkedInvoice());
        TARVIX_DB(takeOverWorked(f, "3", true));
        if (dropRate) // "Retine Modificari" stores a header whose rate box was emptied
            TARVIX_DB(f.firm.exec(QStringLiteral("UPDATE Factura_Export_Antet SET Curs_Schimb = NULL")
                                      + InvoiceLinesFixture::invoiceKey().condition().where(),
                                  InvoiceLinesFixture::invoiceKey().condition().params));
        const QStringList before = f.invoiceColumn("Valoare") + f.invoiceColumn("Pozitia");
        try {
            takeOverWorked(f, mode, false, true);
            QFAIL("the take-over went through");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(f.invoiceColumn("Valoare") + f.invoiceColumn("Pozitia"), before);
        QCOMPARE(f.invoiceColumn("Mod_Calcul_Valoare"), QStringList(4, "3"));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceValuation)
#include "tst_invoicevaluation.moc"
