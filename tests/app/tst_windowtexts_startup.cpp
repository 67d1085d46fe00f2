#include "WindowTextsTest.h"

// The startup windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsStartup : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsStartup() : WindowTextsTest("startup") {}
};

QTEST_MAIN(TestWindowTextsStartup)
#include "tst_windowtexts_startup.moc"
