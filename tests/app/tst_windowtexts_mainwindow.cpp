#include "WindowTextsTest.h"

// The mainwindow windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsMainWindow : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsMainWindow() : WindowTextsTest("mainwindow") {}
};

QTEST_MAIN(TestWindowTextsMainWindow)
#include "tst_windowtexts_mainwindow.moc"
