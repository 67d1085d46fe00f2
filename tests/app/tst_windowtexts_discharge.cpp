#include "WindowTextsTest.h"

// The discharge windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsDischarge : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsDischarge() : WindowTextsTest("discharge") {}
};

QTEST_MAIN(TestWindowTextsDischarge)
#include "tst_windowtexts_discharge.moc"
