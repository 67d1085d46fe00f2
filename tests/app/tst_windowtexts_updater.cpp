#include "WindowTexts.h"

#include "support/TempInstallation.h"

#include "updater/Frm_Update.h"

#include <QPushButton>

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// The updater's one window, a program of its own outside the window catalogue, shows the whole
// text of every label, box and button, before a run and after it (its exit button shown).
class TestWindowTextsUpdater : public QObject {
    Q_OBJECT

private slots:
    void textsFit_data()
    {
        QTest::addColumn<bool>("afterRun");
        QTest::newRow("before a run") << false;
        QTest::newRow("after a run") << true;
    }
    void textsFit()
    {
        QFETCH(bool, afterRun);
        test::TempInstallation inst;
        Frm_Update window;
        if (afterRun) {
            window.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->hide();
            window.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->show();
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList found = unreadable(&window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestWindowTextsUpdater)
#include "tst_windowtexts_updater.moc"
