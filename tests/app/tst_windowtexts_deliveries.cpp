#include "WindowTextsTest.h"

// The deliveries windows show their whole texts and its firm windows on documents (WindowTextsTest.h).
class TestWindowTextsDeliveries : public tarvix::test::windowtexts::FirmWindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsDeliveries() : FirmWindowTextsTest("deliveries") {}
};

QTEST_MAIN(TestWindowTextsDeliveries)
#include "tst_windowtexts_deliveries.moc"
