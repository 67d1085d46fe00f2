#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The deliveries windows, each in each of its looks, show the whole text of every label and
// button they show, and their disabled boxes look disabled (WindowTexts.h).
class TestWindowTextsDeliveries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        m_test.cleanup();
        m_firmTest.cleanup();
    }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows("deliveries"); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

    void firmWindowsShowWholeTexts_data() { addFirmWindowRows("deliveries"); }
    void firmWindowsShowWholeTexts() { m_firmTest.check(); }

private:
    PartTest m_test;
    FirmPartTest m_firmTest{"deliveries"};
};

QTEST_MAIN(TestWindowTextsDeliveries)
#include "tst_windowtexts_deliveries.moc"
