#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The discharge windows, each in each of its looks, show the whole text of every label and
// button they show, and their disabled boxes look disabled (WindowTexts.h).
class TestWindowTextsDischarge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup() { m_test.cleanup(); }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows("discharge"); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

private:
    PartTest m_test;
};

QTEST_MAIN(TestWindowTextsDischarge)
#include "tst_windowtexts_discharge.moc"
