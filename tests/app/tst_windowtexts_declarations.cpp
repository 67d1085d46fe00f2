#include "WindowTextsTest.h"

// The declaration windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsDeclarations : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsDeclarations() : WindowTextsTest("declarations") {}
};

QTEST_MAIN(TestWindowTextsDeclarations)
#include "tst_windowtexts_declarations.moc"
