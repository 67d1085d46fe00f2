#include "WindowTextsTest.h"

// The import model and buffer windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsTakeover : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsTakeover() : WindowTextsTest("takeover") {}
};

QTEST_MAIN(TestWindowTextsTakeover)
#include "tst_windowtexts_takeover.moc"
