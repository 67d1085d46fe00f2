#include "entries/EntryEditorSession.h"
#include "support/Click.h"

#include "database/DbError.h"
#include "entries/EntryWindows.h"
#include "widgets/Application.h"
#include "widgets/DesktopService.h"

#include <QFile>
#include <QTest>
#include <QUrl>

#include <stdexcept>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::EditorSession;
using tarvix::test::EntryFixture;
using tarvix::ui::DesktopService;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Throws the kind of error a test row names.
[[noreturn]] void fail(const QString& kind)
{
    if (kind == QLatin1String("database error"))
        throw db::DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    if (kind == QLatin1String("other error"))
        throw std::runtime_error("disc plin");
    throw 42;
}

} // namespace

// The program's application object stands between every event and whatever its handling
// throws: a command that lets an error escape shows it in Romanian and the program goes on.
class TestCommandFailure : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEntryWindows(WindowRegistry::instance()); }
    void cleanup() { DesktopService::removeHandler(); }

    // The entry editor's "Excel" lets an error of the desktop escape: here it throws.
    void failedCommandIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " database error")
                << engine << "database error"
                << "Comanda nu a putut fi dusa la capat.\r\nConexiunea la baza de date nu este deschisa.";
            QTest::newRow(name + " other error") << engine << "other error"
                                                 << "Comanda nu a putut fi dusa la capat.\r\ndisc plin";
            QTest::newRow(name + " no exception class")
                << engine << "no exception class" << "Comanda nu a putut fi dusa la capat: eroare necunoscuta.";
        }
    }
    void failedCommandIsShownAndTheProgramGoesOn()
    {
        TARVIX_ENGINE();
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::View, EntryFixture::entryKey()));
        DesktopService::installHandler([&](const QUrl& url) -> bool {
            QFile::remove(url.toLocalFile());
            fail(kind);
        });
        MessageBox::clearLog();

        test::click(s.window, QStringLiteral("Cmd_Excel"));

        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, shown);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);

        // The window is still there and the same command, failing no more, runs through.
        QVERIFY(s.window && s.window->isVisible());
        QList<QUrl> opened;
        DesktopService::installHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("Cmd_Excel"));
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(opened.size(), 1);
        QFile::remove(opened.first().toLocalFile());
        s.close();
    }
};

TARVIX_REGISTER_TEST(TestCommandFailure, tarvix::ui::Application app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#include "tst_commandfailure.moc"
