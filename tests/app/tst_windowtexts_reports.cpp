#include "WindowTextsTest.h"

// The reports windows show their whole texts (WindowTextsTest.h).
class TestWindowTextsReports : public tarvix::test::windowtexts::WindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsReports() : WindowTextsTest("reports") {}
};

QTEST_MAIN(TestWindowTextsReports)
#include "tst_windowtexts_reports.moc"
