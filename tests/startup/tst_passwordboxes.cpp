#include "support/TempInstallation.h"

#include "session/AppState.h"
#include "startup/StartupWindows.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::test::TempInstallation;
using ui::WindowRegistry;

// Password boxes show "*" for each typed character and keep the look their window gives them.
class TestPasswordBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerStartupWindows(WindowRegistry::instance()); }

    void loginWindowsShowStars_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("server configuration") << "Frm_Configurare";
        QTest::newRow("firm selection") << "Frm_Selectie_Firma";
    }
    void loginWindowsShowStars()
    {
        QFETCH(QString, window);
        TempInstallation inst;
        AppState::instance().SqlServerName = QStringLiteral("postgresql://localhost/x"); // boxes enabled
        QWidget* w = WindowRegistry::instance().show(window);
        QVERIFY(w);
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("TxtPassword"));
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("pa'ss"));
        QCOMPARE(box->text(), QStringLiteral("pa'ss"));
        QCOMPARE(box->displayText(), QStringLiteral("*****"));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(192, 255, 255));
    }
};

QTEST_MAIN(TestPasswordBoxes)
#include "tst_passwordboxes.moc"
