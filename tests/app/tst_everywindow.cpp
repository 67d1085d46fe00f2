/*
 * Checks the window registry in two ways: each registered name must belong to exactly one
 * subsystem, and each window must open in its first look. Both tests gather their faults and fail
 * once at the end, so a single run names all the windows concerned.
 */
#include "WindowTexts.h"

using namespace tarvix;
using namespace tarvix::test::windowtexts;

// Every window of the program opens, once, on one session per engine; and each belongs to one
// subsystem of the text test (tst_windowtexts_<subsystem>), so that none goes unchecked there.
class TestEveryWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }

    void everyWindowIsInOnePart()
    {
        QHash<QString, QStringList> partsOf;
        for (const Subsystem& subsystem : subsystems())
            for (const QString& name : windowsOf(subsystem))
                partsOf[name] << QString::fromLatin1(subsystem.name);
        QStringList faults;
        for (const QString& name : WindowRegistry::instance().registeredNames()) {
            // A name no subsystem lists yields an empty list and is reported with 0 parts; one
            // listed by two is reported with 2 and both names.
            const QStringList in = partsOf.value(name);
            if (in.size() != 1)
                faults << QStringLiteral("%1 is in %2 parts: %3").arg(name).arg(in.size()).arg(in.join(QStringLiteral(", ")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyWindowOpens_data() { test::addEngineRows(); }
    void everyWindowOpens()
    {
        TARVIX_ENGINE();
        auto& registry = WindowRegistry::instance();
        QStringList faults;
        {
            Session session(engine);
            // A copy of the state as the session left it, put back before each window so that
            // nothing one window changes reaches the next.
            const AppState opened = AppState::instance();
            for (const QString& name : registry.registeredNames()) {
                AppState::instance() = opened;
                ui::MessageBox::clearLog();
                // The message log was cleared just before, so its first text belongs to this
                // window; value(0) gives an empty one if nothing was logged.
                if (!openWindow(name, looksOf(name).first()))
                    faults << QStringLiteral("%1 did not open: %2").arg(name, ui::MessageBox::log().value(0).text);
                registry.closeAll();
                // Deferred deletes wait for an event loop, which this loop never returns to, so
                // they are carried out here before the next window opens.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            AppState::instance() = opened;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
