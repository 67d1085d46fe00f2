/*
 * Invoice deliveries are turned into invoice lines here and the results read back from the
 * database, once for each engine row. A test builds a fresh fixture, creates the worked invoice,
 * calls the take-over functions directly or by procedure name, and compares what invoiceColumn
 * returns. The fixture must hold the invoice and its deliveries before lines are generated, and
 * lines must exist before they are valued or traced to their DVOTs. The registry and the rounding
 * setting are shared through their instances, not owned by the fixture.
 */
#include "InvoiceLinesFixture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "invoices/logic/InvoiceDvotList.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "invoices/logic/InvoiceTakeOverProcedures.h"
#include "session/AppState.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::InvoiceLinesFixture;
using tarvix::test::TestServer;

namespace {

// The offered list as "number date warehouse kind tick [invoices]".
QStringList offeredRows(const ResultSet& rows)
{
    // Columns are read by position, 0 to 5, so a change in the order of the offered columns shows
    // up here as wrong text. A delivery on another invoice reads "LIV-1 20.03.2024 M1 MA 0 [FE-1
    // din 25.03.2024]".
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QString text = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(rows.value(row, 0).toString(),
                                DbValue::toDate(rows.value(row, 1)).toString(QStringLiteral("dd.MM.yyyy")),
                                rows.value(row, 2).toString(), rows.value(row, 3).toString(),
                                rows.value(row, 4).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        // The brackets appear only when column 5 has text, so an empty or null invoice name leaves
        // a row that ends in its tick.
        if (!rows.value(row, 5).toString().isEmpty())
            text += QStringLiteral(" [") + rows.value(row, 5).toString() + QStringLiteral("]");
        out << text;
    }
    return out;
}

// Both worked deliveries in mode 1; what is not set here keeps the default of TakeOverChoice.
invoices::TakeOverChoice workedChoice(const ExportInvoiceKey& invoice)
{
    invoices::TakeOverChoice choice;
    choice.invoice = invoice;
    choice.deliveries = {InvoiceLinesFixture::deliveryKey(), InvoiceLinesFixture::secondDelivery()};
    choice.modeCode = QStringLiteral("1");
    return choice;
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, so the database tests repeat in
// full on each engine.
class TestInvoiceTakeOver : public QObject {
    Q_OBJECT

private slots:
    // The mode code of an entry of the modes list.
    void modeCode_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        // The code is the trimmed text before the first hyphen: "  3  -Manopera" gives "  3  " and
        // then "3". When there is no hyphen, or only blanks stand before it, the code falls back
        // to "1".
        QTest::newRow("code, blank, hyphen") << "2 - Materiale" << "2";
        QTest::newRow("blanks around") << "  3  -Manopera + Materiale" << "3";
        QTest::newRow("no hyphen") << "Manopera" << "1";
        QTest::newRow("hyphen first") << "- Materiale" << "1";
        QTest::newRow("blanks before the hyphen") << "   - x" << "1";
        QTest::newRow("second hyphen kept out") << "2-a-b" << "2";
    }
    void modeCode()
    {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        QCOMPARE(invoices::modeCodeOfEntry(entry), code);
    }

    // Offered are the closed deliveries with lines, unticked; a delivery whose lines stand on
    // another invoice is offered and names it, not when that invoice is the one taking over.
    void offeredDeliveries_data() { test::addEngineRows(); }
    void offeredDeliveries()
    {
        // Brings the row's engine into scope as "engine", so it has to come before the fixture
        // that is built on it.
        TARVIX_ENGINE();
        InvoiceLinesFixture f(engine);
        // The apostrophe in the number checks that the key reaches the SQL as a value; pasted into
        // the statement it would end the string early.
        const ExportInvoiceKey other{QStringLiteral("FE-0'1"), QDate(2024, 3, 26)};
        TARVIX_DB({
            f.makeWorkedInvoice();
            f.addDelivery({QStringLiteral("LIV-3"), QDate(2024, 3, 22), QStringLiteral("M1"), QStringLiteral("MA")});
            f.addInvoiceHeader(other, QStringLiteral("EUR"), QStringLiteral("4.95"));
        });
        // LIV-3 was added too but is not expected, because it is not closed.
        const QStringList fresh{"LIV-1 20.03.2024 M1 MA 0", "LIV-2 21.03.2024 M1 MA 0"};
        TARVIX_DB(QCOMPARE(offeredRows(invoices::offeredDeliveries(f.firm)), fresh));
        // From here both deliveries stand on FE-1. Asked for the other invoice they name FE-1;
        // asked for FE-1 itself they read as if fresh.
        TARVIX_DB(invoices::takeOverDeliveries(f.firm, workedChoice(InvoiceLinesFixture::invoiceKey())));
        TARVIX_DB(QCOMPARE(offeredRows(invoices::offeredDeliveries(f.firm, other)),
                           (QStringList{"LIV-1 20.03.2024 M1 MA 0 [FE-1 din 25.03.2024]",
                                        "LIV-2 21.03.2024 M1 MA 0 [FE-1 din 25.03.2024]"})));
        TARVIX_DB(QCOMPARE(offeredRows(invoices::offeredDeliveries(f.firm, InvoiceLinesFixture::invoiceKey())), fresh));
    }

    // One line per delivery line, numbered on after the invoice's last line, with the article's
    // data and the delivery line it came from; a delivery that is not closed is refused whole.
    void generation_data() { test::addEngineRows(); }
    void generation()
    {
        TARVIX_ENGINE();
        InvoiceLinesFixture f(engine);
        // Stays open on purpose: it is the delivery that must be refused at the end of the test.
        const DeliveryKey open{QStringLiteral("LIV-3"), QDate(2024, 3, 22), QStringLiteral("M1"), QStringLiteral("MA")};
        TARVIX_DB({
            f.makeWorkedInvoice();
            f.addDelivery(open);
            // The articles editor's unit net weight and price of PF-1.
            f.firm.exec(QStringLiteral("UPDATE MA_PF SET Greutate_Neta = ?, Pret_Unitar = ? WHERE Cod_MA_PF = ?"),
                        {Decimal::fromString(u"0.5")->toVariant(), Decimal(10).toVariant(), QStringLiteral("PF-1")});
        });
        const ExportInvoiceKey invoice = InvoiceLinesFixture::invoiceKey();
        // The second delivery is passed first, to show that the lines follow the order of the list
        // and not that of the delivery numbers. The return value is the number of lines added, two
        // for each delivery.
        TARVIX_DB(QCOMPARE(invoices::generateInvoiceLines(f.firm, invoice,
                                                          {InvoiceLinesFixture::secondDelivery(),
                                                           InvoiceLinesFixture::deliveryKey()}),
                           4));
        QCOMPARE(f.invoiceColumn("Pozitia"), (QStringList{"1", "2", "3", "4"}));
        // The argument is an SQL expression, not just a column name; it joins delivery number and
        // line into one text such as "LIV-2/1".
        QCOMPARE(f.invoiceColumn("Iesire_Numar || '/' || Iesire_Pozitia"),
                 (QStringList{"LIV-2/1", "LIV-2/2", "LIV-1/1", "LIV-1/2"}));
        QCOMPARE(f.invoiceColumn("Cod_MA_PF"), (QStringList{"PF-1", "PF-2", "PF-1", "PF-2"}));
        QCOMPARE(f.invoiceColumn("Denumire"), (QStringList{"Tricou", "Parfum", "Tricou", "Parfum"}));
        QCOMPARE(f.invoiceColumn("Denumire_1"), (QStringList{"T-shirt", "Perfume", "T-shirt", "Perfume"}));
        QCOMPARE(f.invoiceColumn("UM"), QStringList(4, "BUC"));
        QCOMPARE(f.invoiceColumn("Cod_Vamal"), (QStringList{"61091000000", "33030010000", "61091000000", "33030010000"}));
        QCOMPARE(f.invoiceColumn("Cantitate"), (QStringList{"36", "10", "36", "10"}));
        // Only PF-1 was given a price and a weight above, so the PF-2 lines expect 0 here and in
        // the value and weights below.
        QCOMPARE(f.invoiceColumn("Pret_Unitar"), (QStringList{"10", "0", "10", "0"}));
        // Quantity times unit price: 36 x 10 = 360.
        QCOMPARE(f.invoiceColumn("Valoare"), (QStringList{"360", "0", "360", "0"}));
        // Quantity times unit net weight: 36 x 0.5 = 18.
        QCOMPARE(f.invoiceColumn("Net"), (QStringList{"18", "0", "18", "0"}));
        // Generated lines start with a gross weight equal to the net one.
        QCOMPARE(f.invoiceColumn("Brut"), (QStringList{"18", "0", "18", "0"}));
        QCOMPARE(f.invoiceColumn("Tara_Origine"), QStringList(4, "RO"));

        // Generating adds and never replaces: LIV-1 goes in a second time and its two lines become
        // 5 and 6.
        TARVIX_DB(QCOMPARE(invoices::generateInvoiceLines(f.firm, invoice, {InvoiceLinesFixture::deliveryKey()}), 2));
        QCOMPARE(f.invoiceColumn("Pozitia"), (QStringList{"1", "2", "3", "4", "5", "6"}));
        try {
            // The closed delivery comes before the open one, so lines written before the refusal
            // would be seen in the count below.
            invoices::generateInvoiceLines(f.firm, invoice, {InvoiceLinesFixture::secondDelivery(), open});
            QFAIL("an open delivery was taken over");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("LIV-3 din 22.03.2024 nu este inchisa")), qPrintable(e.message()));
        }
        // Still six: nothing of LIV-2 was kept from the refused call.
        QCOMPARE(f.invoiceColumn("Pozitia").size(), 6);
    }

    // The DVOTs the invoice's goods came under, through its lines' deliveries and their
    // consumption; none for an invoice without taken-over lines.
    void dvotList_data() { test::addEngineRows(); }
    void dvotList()
    {
        TARVIX_ENGINE();
        InvoiceLinesFixture f(engine);
        const ExportInvoiceKey invoice = InvoiceLinesFixture::invoiceKey();
        TARVIX_DB(f.makeWorkedInvoice());
        // Without taken-over lines the result is an empty text, not a heading with nothing after
        // it.
        TARVIX_DB(QCOMPARE(invoices::invoiceDvotList(f.firm, invoice.Document_Numar, invoice.Document_Data), QString()));
        TARVIX_DB(invoices::generateInvoiceLines(f.firm, invoice, {InvoiceLinesFixture::secondDelivery()}));
        // The number is given in lower case although the invoice is FE-1, so the lookup must
        // ignore case. The text begins with a line break and joins the DVOTs with commas.
        TARVIX_DB(QCOMPARE(invoices::invoiceDvotList(f.firm, QStringLiteral("fe-1"), invoice.Document_Data),
                           QStringLiteral("\r\nDVOT-uri: DV-IMP-EUR din 01.03.2024, DV-IMP-USD din 01.03.2024")));
    }

    // The procedures by name, their positional contracts: the deliveries as a list of keys,
    // the valuation's flag and mode, the DVOT list in the third parameter.
    void proceduresByName_data() { test::addEngineRows(); }
    void proceduresByName()
    {
        TARVIX_ENGINE();
        InvoiceLinesFixture f(engine);
        ProcedureRegistry& registry = ProcedureRegistry::instance();
        // Calls by name find a procedure only after it is registered. This runs again for each
        // engine row, so registering the same names twice must be harmless.
        invoices::registerInvoiceLineProcedures(registry);
        const ExportInvoiceKey invoice = InvoiceLinesFixture::invoiceKey();
        TARVIX_DB(f.makeWorkedInvoice());
        TARVIX_DB(QCOMPARE(registry.call(f.firm, "Fact_Exp_Return_Iesiri").rows.rowCount(), 2));
        const DeliveryKey first = InvoiceLinesFixture::deliveryKey();
        // One inner list for each delivery, its four key parts in the order number, date,
        // warehouse, entry; the procedure can tell them apart only by position.
        const QVariantList keys{QVariantList{first.Document_Numar, first.Document_Data, first.Cod_Magazie_Sursa,
                                             first.Cod_Intrare_Sursa}};
        // The date goes in as ISO text here and as a QDate in the next call, so both forms must be
        // accepted.
        TARVIX_DB(registry.call(f.firm, "Fact_EXP_Generare_Continut", {invoice.Document_Numar, "2024-03-25", keys}));
        // The valuation rounds by this application-wide setting, so it is set before the call; the
        // 65.91 below relies on two decimals.
        AppState::instance().CurrencyRoundingDecimals = 2;
        // The blanks around the 3 must be ignored. Mode 3 with the flag on gives 84 and 65.91,
        // where the window tests get 72 and 55 for the same delivery in mode 1.
        TARVIX_DB(registry.call(f.firm, "Fact_Exp_Calcul_Valori", {invoice.Document_Numar, invoice.Document_Data, true, " 3 "}));
        QCOMPARE(f.invoiceColumn("Valoare"), (QStringList{"84", "65.91"}));
        ProcedureResult list;
        // The empty text holds the place of the third parameter, and the list comes back in that
        // place of params, index 2, not in the rows.
        TARVIX_DB(list = registry.call(f.firm, "Fact_EXP_Return_Lista_DVOT",
                                       {invoice.Document_Numar, invoice.Document_Data, QString()}));
        QVERIFY(list.params.value(2).toString().contains(QStringLiteral("DV-IMP-USD din 01.03.2024")));
    }
};

// Runs without a GUI application, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(TestInvoiceTakeOver)
#include "tst_invoicetakeover.moc"
