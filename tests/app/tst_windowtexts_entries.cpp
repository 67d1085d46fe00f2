#include "WindowTextsTest.h"

// The entries windows show their whole texts and its firm windows on documents (WindowTextsTest.h).
class TestWindowTextsEntries : public tarvix::test::windowtexts::FirmWindowTextsTest {
    Q_OBJECT
public:
    TestWindowTextsEntries() : FirmWindowTextsTest("entries") {}
};

QTEST_MAIN(TestWindowTextsEntries)
#include "tst_windowtexts_entries.moc"
