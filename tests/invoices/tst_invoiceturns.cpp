#include "InvoiceHeaderFixture.h"
#include "support/WaitingWorkstation.h"

#include "database/TransactionGuard.h"
#include "invoices/logic/ExportInvoiceRecords.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;

namespace {

QString changeText(invoices::InvoiceChange change)
{
    switch (change) {
    case invoices::InvoiceChange::Done:
        return QStringLiteral("done");
    case invoices::InvoiceChange::Closed:
        return QStringLiteral("closed");
    case invoices::InvoiceChange::Missing:
        return QStringLiteral("missing");
    }
    return {};
}

using Change = invoices::InvoiceChange (*)(const Database&, const ExportInvoiceKey&);

} // namespace

// Two workstations change one open export invoice at the same moment.
class TestInvoiceTurns : public QObject {
    Q_OBJECT

private slots:
    // One has closed (or deleted) the invoice, its transaction still open; the other's command
    // waits for it, then finds the invoice as the first left it: a closed invoice is not
    // deleted nor closed again, a deleted one is missing.
    void secondFindsWhatTheFirstDid_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("firstCloses");
        QTest::addColumn<bool>("secondCloses");
        QTest::addColumn<QString>("secondFinds");
        QTest::addColumn<int>("headersLeft");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(name + " close, then delete") << engine << true << false << "closed" << 1;
            QTest::newRow(name + " close, then close") << engine << true << true << "closed" << 1;
            QTest::newRow(name + " delete, then close") << engine << false << true << "missing" << 0;
        }
    }
    void secondFindsWhatTheFirstDid()
    {
        TARVIX_ENGINE();
        QFETCH(bool, firstCloses);
        QFETCH(bool, secondCloses);
        QFETCH(QString, secondFinds);
        QFETCH(int, headersLeft);
        const test::InvoiceFirm f(engine);
        const ExportInvoiceKey key = f.addInvoice(QStringLiteral("F1"), QDate(2024, 5, 10));
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        const Database observer = server.openFirm(QStringLiteral("Firma_Test"), who);
        const Change first = firstCloses ? &invoices::closeInvoice : &invoices::deleteInvoice;
        const Change second = secondCloses ? &invoices::closeInvoice : &invoices::deleteInvoice;

        // The other workstation acts once told.
        const test::WaitingWorkstation other([&] { return server.openFirm(QStringLiteral("Firma_Test"), who); },
                                             [&](const Database& mine) { return changeText(second(mine, key)); });
        QVERIFY(other.ready());
        std::optional<TransactionGuard> open(std::in_place, f.firm);
        QCOMPARE(changeText(first(f.firm, key)), QStringLiteral("done"));
        other.go();
        QVERIFY2(other.waits(observer, f.firm), qPrintable(QStringLiteral("the second did not wait: ") + other.answer()));
        open->commit();
        open.reset();

        QCOMPARE(other.end().exitCode, 0);
        QCOMPARE(other.answer(), secondFinds);
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), key), headersLeft);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceTurns)
#include "tst_invoiceturns.moc"
