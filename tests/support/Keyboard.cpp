#include "Keyboard.h"

#include "TestServer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tarvix::test {

namespace {

// The keys go where the window system sends them: the window with the keyboard, or the
// popup that grabbed it.
QWindow* keyboardWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->window()->windowHandle();
    return QGuiApplication::focusWindow();
}

// After a key, what it set going has run; on a real display that includes the window system's
// answers (a list closing, the keyboard coming back to a window), which arrive a moment later,
// as they do in the pause between a clerk's keys.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QTest::qWait(40);
}

} // namespace

bool activate(QWidget* window)
{
    if (!window)
        return false;
    window->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && QApplication::activeWindow() == window->window();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = keyboardWindow();
    if (!window) {
        QTest::qFail("No window has the keyboard", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(window, key, modifiers);
    settle();
}

void type(const QString& text)
{
    for (const QChar c : text) {
        QWindow* window = keyboardWindow();
        if (!window) {
            QTest::qFail("No window has the keyboard", __FILE__, __LINE__);
            return;
        }
        QTest::keyClick(window, c.toLatin1());
        settle();
    }
}

QWidget* keyboardWidget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

QString keyboardName()
{
    for (QWidget* w = keyboardWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("(none)");
}

void addEngineAndMoveKeyRows()
{
    QTest::addColumn<db::Engine>("engine");
    QTest::addColumn<int>("key");
    for (const db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
        const QByteArray name = TestServer::engineName(e).toLatin1();
        QTest::addRow("%s/Tab", name.data()) << e << int(Qt::Key_Tab);
        QTest::addRow("%s/Enter", name.data()) << e << int(Qt::Key_Return);
    }
}

} // namespace tarvix::test
