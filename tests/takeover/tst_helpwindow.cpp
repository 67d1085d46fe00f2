#include "support/Click.h"
#include "support/TempInstallation.h"

#include "core/AppPaths.h"
#include "session/InstallationData.h"
#include "takeover/Frm_Help.h"
#include "takeover/TakeoverRegistration.h"
#include "widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

using namespace tarvix;

namespace {

// A fresh installation holding the shipped help page, the help window opened at a topic.
struct HelpWindow {
    explicit HelpWindow(const QString& topic)
    {
        const QString shipped = QFINDTESTDATA("../../data/System/Help.htm");
        QDir().mkpath(AppPaths::systemFolder());
        QFile::copy(shipped, AppPaths::systemPath(QStringLiteral("Help.htm")));
        window = qobject_cast<Frm_Help*>(ui::WindowRegistry::instance().open(HelpRequest{topic}));
        if (window) {
            address = window->findChild<QLineEdit*>(QStringLiteral("Txt_Adresa"));
            browser = window->findChild<QTextBrowser*>(QStringLiteral("WebHelp"));
        }
    }
    ~HelpWindow()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString helpFile() const { return QFileInfo(AppPaths::systemPath(QStringLiteral("Help.htm"))).absoluteFilePath(); }

    test::TempInstallation installation;
    Frm_Help* window = nullptr;
    QLineEdit* address = nullptr;
    QTextBrowser* browser = nullptr;
};

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // The window opens the shipped page at the topic it is given: the address is the help file,
    // "#" and the topic; a topic the page lacks, or none, shows the page from its top.
    void opensAtTopic_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::newRow("model editor") << QStringLiteral("G0002");
        QTest::newRow("no topic") << QString();
        QTest::newRow("unknown topic") << QStringLiteral("G9999");
    }
    void opensAtTopic()
    {
        QFETCH(QString, topic);
        HelpWindow w(topic);
        QVERIFY(w.window && w.address && w.browser);
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Ajutor"));
        QCOMPARE(w.address->text(), QDir::toNativeSeparators(AppPaths::systemFolder()) + "/Help.htm#" + topic);
        QCOMPARE(QFileInfo(w.browser->source().toLocalFile()).absoluteFilePath(), w.helpFile());
        QCOMPARE(w.browser->source().fragment(), topic);
        QVERIFY(w.browser->toPlainText().contains(QStringLiteral("Setare preluare fisiere")));
    }

    // A window already open keeps its page when opened again with another topic; a typed address
    // is opened by "Refresh" only, and an address that is no local file is not fetched.
    void addressAndRefresh()
    {
        HelpWindow w(QStringLiteral("G0002"));
        QVERIFY(w.window);
        const QString opened = w.address->text();
        QCOMPARE(ui::WindowRegistry::instance().open(HelpRequest{QStringLiteral("X")}), w.window);
        QCOMPARE(w.address->text(), opened);
        QCOMPARE(w.browser->source().fragment(), QStringLiteral("G0002"));

        const QString other = AppPaths::systemPath(QStringLiteral("Alt.htm"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p>Alta pagina</p></body></html>");
        file.close();
        w.address->setText(QDir::toNativeSeparators(other));
        QCOMPARE(w.browser->source().fragment(), QStringLiteral("G0002"));
        test::click(w.window, QStringLiteral("CmdRefresh"));
        QCOMPARE(QFileInfo(w.browser->source().toLocalFile()).absoluteFilePath(), QFileInfo(other).absoluteFilePath());
        QVERIFY(w.browser->toPlainText().contains(QStringLiteral("Alta pagina")));

        w.address->setText(QStringLiteral("http://exemplu.ro/pagina.htm"));
        test::click(w.window, QStringLiteral("CmdRefresh"));
        QVERIFY(w.browser->toPlainText().contains(QStringLiteral("Alta pagina")));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
