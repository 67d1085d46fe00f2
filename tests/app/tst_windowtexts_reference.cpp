#include "WindowTextsTest.h"

// The reference windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsReference : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsReference() : WindowTextsTest("reference") {}
};

QTEST_MAIN(TestWindowTextsReference)
#include "tst_windowtexts_reference.moc"
