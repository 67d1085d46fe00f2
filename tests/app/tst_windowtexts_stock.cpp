#include "WindowTextsTest.h"

// The stock windows (stock card, anomalies, exemption invoices) show their whole texts, and
// the stock card its lists over the fixture's entry (WindowTextsTest.h).
class TestWindowTextsStock : public tarvix::test::windowtexts::FirmWindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsStock() : FirmWindowTextsTest("stock") {}
};

QTEST_MAIN(TestWindowTextsStock)
#include "tst_windowtexts_stock.moc"
