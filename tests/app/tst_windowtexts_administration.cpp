#include "WindowTextsTest.h"

// The administration windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsAdministration : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsAdministration() : WindowTextsTest("administration") {}
};

QTEST_MAIN(TestWindowTextsAdministration)
#include "tst_windowtexts_administration.moc"
