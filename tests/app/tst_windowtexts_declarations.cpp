#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The declaration windows, each in each of its looks, show the whole text of every label and
// button they show, and their disabled boxes look disabled (WindowTexts.h).
class TestWindowTextsDeclarations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup() { m_test.cleanup(); }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows("declarations"); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

private:
    PartTest m_test;
};

QTEST_MAIN(TestWindowTextsDeclarations)
#include "tst_windowtexts_declarations.moc"
