#include "WindowTextsTest.h"

// The export invoice list, header and model picker show their whole texts (WindowTextsTest.h).
class TestWindowTextsInvoices : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsInvoices() : WindowTextsTest("invoices") {}
};

QTEST_MAIN(TestWindowTextsInvoices)
#include "tst_windowtexts_invoices.moc"
