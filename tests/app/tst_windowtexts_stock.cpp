#include "WindowTextsTest.h"

// The stock windows (stock card, anomalies, exemption invoices) show their whole texts
// (WindowTextsTest.h).
class TestWindowTextsStock : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsStock() : WindowTextsTest("stock") {}
};

QTEST_MAIN(TestWindowTextsStock)
#include "tst_windowtexts_stock.moc"
