#include "WindowTextsTest.h"

// The lookup windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsLookup : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsLookup() : WindowTextsTest("lookup") {}
};

QTEST_MAIN(TestWindowTextsLookup)
#include "tst_windowtexts_lookup.moc"
