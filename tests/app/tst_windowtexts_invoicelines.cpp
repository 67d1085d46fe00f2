#include "WindowTextsTest.h"

// The export invoice lines windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsInvoiceLines : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsInvoiceLines() : WindowTextsTest("invoicelines") {}
};

QTEST_MAIN(TestWindowTextsInvoiceLines)
#include "tst_windowtexts_invoicelines.moc"
