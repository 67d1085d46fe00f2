#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The reference windows, each in each of its looks, show the whole text of every label and
// button they show, and their disabled boxes look disabled (WindowTexts.h).
class TestWindowTextsReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup() { m_test.cleanup(); }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows("reference"); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

private:
    PartTest m_test;
};

QTEST_MAIN(TestWindowTextsReference)
#include "tst_windowtexts_reference.moc"
