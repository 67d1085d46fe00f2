/*
 * Watches the whole application's events through a filter on qApp and saves a picture of the
 * screen when a top-level window is shown or closed. Each picture takes the next number and adds a
 * line to index.txt, so the index keeps the order in which they were taken. The filter returns
 * false on every path, so the windows still receive their events.
 */
#include "ScreenGrabs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace tarvix::test {

namespace {

QString placeText(const QRect& r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

class ScreenGrabber : public QObject {
public:
    explicit ScreenGrabber(const QString& folder) : QObject(qApp), m_folder(folder) { QDir().mkpath(folder); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || (event->type() != QEvent::Show && event->type() != QEvent::Close))
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (!window->isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            return false;
        // The filter runs before the window handles the event, so a closing window is still on the
        // screen here and must be taken now, not by a timer.
        if (event->type() == QEvent::Close) {
            // A window the test closes at once is taken as the window system draws it first.
            if (window->isVisible() && QTest::qWaitForWindowExposed(window, 2000))
                grab(window, QStringLiteral("closing"));
            return false;
        }
        // Shown: taken once the window system has drawn it, when the test next lets events run.
        QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] {
            // The test may have deleted or hidden the window before the timer fires; the QPointer
            // is null after a deletion.
            if (!shown || !shown->isVisible() || !QTest::qWaitForWindowExposed(shown, 2000))
                return;
            grab(shown, QStringLiteral("shown"));
        });
        return false;
    }

private:
    void grab(QWidget* window, const QString& when)
    {
        window->repaint();
        QScreen* screen = window->screen();
        if (!screen)
            return;
        ++m_count;
        const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                            : window->objectName();
        // The number is padded to four digits so that names sort in the order taken: the seventh
        // picture of a window named Login, on showing, is 0007-Login-shown.png.
        const QString file = QStringLiteral("%1-%2-%3.png").arg(m_count, 4, 10, QLatin1Char('0')).arg(name, when);
        // Window 0 means the whole screen, which brings the window manager's frame and any
        // neighbouring windows into the picture.
        screen->grabWindow(0).save(m_folder + QLatin1Char('/') + file);
        QFile index(m_folder + QStringLiteral("/index.txt"));
        if (!index.open(QIODevice::Append | QIODevice::Text))
            return;
        QTextStream out(&index);
        out << file << " | " << QString::fromLatin1(QTest::currentTestFunction()) << ' '
            << QString::fromLatin1(QTest::currentDataTag()) << " | \"" << window->windowTitle() << "\" | window "
            << placeText(window->geometry()) << " frame " << placeText(window->frameGeometry())
            << (window->frameGeometry() == window->geometry() ? " (no frame)" : "") << '\n';
    }

    QString m_folder;
    int m_count = 0;
};

} // namespace

void installScreenGrabs()
{
    const QString folder = qEnvironmentVariable("TARVIX_SCREENS");
    // A test with only a QCoreApplication has no widgets to picture. The grabber installed below
    // is a child of qApp, which deletes it.
    if (folder.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    qApp->installEventFilter(new ScreenGrabber(folder));
}

} // namespace tarvix::test
