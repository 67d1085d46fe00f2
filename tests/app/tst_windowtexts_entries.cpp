#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The entries windows, each in each of its looks, show the whole text of every label and
// button they show, and their disabled boxes look disabled (WindowTexts.h).
class TestWindowTextsEntries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        m_test.cleanup();
        m_firmTest.cleanup();
    }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows("entries"); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

    void firmWindowsShowWholeTexts_data() { addFirmWindowRows("entries"); }
    void firmWindowsShowWholeTexts() { m_firmTest.check(); }

private:
    PartTest m_test;
    FirmPartTest m_firmTest{"entries"};
};

QTEST_MAIN(TestWindowTextsEntries)
#include "tst_windowtexts_entries.moc"
