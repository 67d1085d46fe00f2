#include "WindowTexts.h"

#include "support/Keyboard.h"

#include <QPointer>
#include <QProcess>

using namespace tarvix;
using namespace tarvix::test::windowtexts;

namespace {

// What a program of the display's tools prints, or an empty text when it did not run.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

} // namespace

// The windows a clerk leaves by the window manager (the closing console, the batch
// recalculation) stand in a frame with a title bar, are offered the close box, and close on
// Alt+F4, which the window manager turns into the same request as a click on the close box.
// The window manager is needed: the test runs on a real display (scripts/with-display) and is
// skipped offscreen.
class TestKeysWindowClose : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }

    void closedThroughTheWindowManager_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("closing console") << QStringLiteral("Frm_Inchide_Livrare");
        QTest::newRow("batch recalculation") << QStringLiteral("Frm_Calculeaza_Valuta_Toate");
    }
    void closedThroughTheWindowManager()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the window manager's frame and keys need a real display");
        QFETCH(QString, name);
        Session session(db::Engine::Sqlite);
        QPointer<QWidget> window = openWindow(name, looksOf(name).first());
        QVERIFY(window);
        QVERIFY(test::activate(window));
        QTRY_VERIFY2(window->geometry().top() - window->frameGeometry().top() >= 15,
                     "the window manager gave the window no title bar");
        const QString allowed =
            toolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                 QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_CLOSE")), qPrintable(allowed));
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")})
                == 0);
        QTRY_VERIFY(!window || !window->isVisible());
    }
};

QTEST_MAIN(TestKeysWindowClose)
#include "tst_keys_windowclose.moc"
