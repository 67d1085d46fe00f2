/*
 * Runs menu commands by item name and checks the real window each one brings up: its title, which
 * controls show, and the texts on them. One main window is loaded for the whole run and shared by
 * every test, while each test body builds its own Session with an installation, a server and an
 * administration session. runMenu carries a command from the menu table through the command runner
 * to the window registry, where the opened window is looked up by name. The registry is a
 * process-wide singleton, so Session has to clear it of a test's windows before the next row
 * starts.
 */
#include "support/RecordingWindow.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "administration/AdminFixture.h"
#include "administration/Frm_Creare_Firma.h"
#include "app/WindowCatalog.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MenuCommandRunner.h"
#include "reference/FRM_Altele.h"
#include "reference/Frm_HS.h"
#include "reference/Frm_IMP_Taxare_Tarif.h"
#include "reference/Frm_Lista_tabele.h"
#include "startup/Frm_Configurare.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

// Each window the program registers takes the request that names it.
static_assert(std::same_as<Frm_HS::Request, TariffBrowserRequest>);
static_assert(std::same_as<Frm_Lista_tabele::Request, CodeListRequest>);
static_assert(std::same_as<FRM_Altele::Request, LinkEditorRequest>);
static_assert(std::same_as<Frm_Creare_Firma::Request, FirmEditorRequest>);
static_assert(std::same_as<Frm_Configurare::Request, ServerSettingsRequest>);
static_assert(std::same_as<Frm_IMP_Taxare_Tarif::Request, TariffTaxRequest>);
static_assert(std::same_as<Frm_Meniu_Principal::Request, MainWindowRequest>);
static_assert(ui::WindowRequest<TariffBrowserRequest> && ui::WindowRequest<CodeListRequest>
              && ui::WindowRequest<LinkEditorRequest> && ui::WindowRequest<FirmEditorRequest>);

namespace {

// A session with the sample common database and one firm (RO100, "Firma Test SRL").
struct Session {
    // Members are built in declaration order, so the installation exists before the server, and
    // the server before the admin session that takes it. Clearing the log comes last, which drops
    // messages logged during set-up and lets a test read an empty log as "the command raised
    // nothing".
    explicit Session(Engine engine) : server(engine), admin(server) { MessageBox::clearLog(); }
    ~Session()
    {
        // A destructor body runs before the members are destroyed, so the windows close while
        // their server and installation still exist. The main window is named as the one to keep,
        // because m_main is loaded once and later rows still run commands on it.
        WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
        // Deferred deletions normally wait for the event loop, so they are delivered by hand here.
        // Otherwise a window waiting for deletion could outlive the server it was opened on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    test::TempInstallation installation;
    TestServer server;
    test::AdminSession admin;
};

// What a control shows: "Grid#n" is the caption of the grid's column n, anything else the text
// of a button, label or text box.
QString textOf(QWidget* window, const QString& control)
{
    // "Grid_HS#1" splits into two parts and asks for caption 1, while "CmdLink" stays one part and
    // is handled as a plain control. A missing grid yields a marker text, so the comparison fails
    // with a readable message instead of a null access.
    const QStringList parts = control.split(QLatin1Char('#'));
    if (parts.size() == 2) {
        auto* grid = window->findChild<ui::DataGrid*>(parts[0]);
        return grid ? grid->caption(parts[1].toInt()) : QStringLiteral("<no grid>");
    }
    // qobject_cast accepts null, so a control that is not found falls through to the same marker
    // as a control of another type.
    QWidget* w = window->findChild<QWidget*>(control);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return QStringLiteral("<no control>");
}

} // namespace

// The menu commands open the program's real windows with their requests, and each window shows
// what its request asked for on its own controls.
class TestMenuRequests : public QObject {
    Q_OBJECT

    QPointer<Frm_Meniu_Principal> m_main;

    // Returns null when the item is unknown, when its command is not available, or when the target
    // window is not found or does not become active in time. Callers only test for null, so these
    // cases look alike to them.
    QWidget* runMenu(const QString& item, const QString& target)
    {
        const MenuNode* node = findMenuNode(item);
        if (!node || !MenuCommandRunner::isAvailable(node->command))
            return nullptr;
        MenuCommandRunner::run(node->command, *m_main);
        QWidget* window = WindowRegistry::instance().find(target);
        return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Registration must come first, because load finds the main window by its registered name.
        app::registerAllWindows(WindowRegistry::instance());
        m_main = WindowRegistry::instance().load<Frm_Meniu_Principal>(QStringLiteral("Frm_Meniu_Principal"));
        QVERIFY(m_main);
        // The script stays in force for all rows until cleanupTestCase removes it; only the log is
        // reset per test, by Session.
        MessageBox::installScript();
    }
    void cleanupTestCase() { MessageBox::removeScript(); }

    void commandsOpenTheRealWindows_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("closesOthers");
        QTest::addColumn<QString>("caption"); // the caption begins with it
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("texts"); // "control=text"
        // These controls tell the two uses of Frm_Creare_Firma apart: the CreareFirma row expects
        // them shown and the DateFirma row expects the same list hidden.
        const QStringList creationOnly{"NumeBazaDeDate", "PathBazaDeDate", "FisierBazaDeDate", "CmdCreazaFirma",
                                       "Txt_SA",         "Txt_Sa_Pass",    "UseWinNT",         "Label15",
                                       "Label16",        "Label17"};
        const QStringList codeColumns{"Grid_HS#0=COD", "Grid_HS#1=DESCRIERE"};
        // Every command gets one row per engine, and the engine name in front keeps the row names
        // distinct.
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toLatin1() + ' ';
            QTest::newRow(e + "HS_1") << engine << "HS_1" << "Frm_HS" << true << "SECTIUNI -"
                                      << QStringList{"Txt_Comentarii", "CmdLink"}
                                      << QStringList{"CmdTaxare", "CmdExplicativ"}
                                      << codeColumns + QStringList{"CmdLink=Legatura Capitole"};
            QTest::newRow(e + "HS_2") << engine << "HS_2" << "Frm_HS" << true << "CAPITOLE -"
                                      << QStringList{"Txt_Comentarii", "CmdLink", "CmdExplicativ"}
                                      << QStringList{"CmdTaxare"}
                                      << codeColumns + QStringList{"CmdLink=Legatura Grupe"};
            // CmdExplicativ is in neither list from this row on, so its visibility is not checked;
            // only controls named in a row are.
            QTest::newRow(e + "HS_4") << engine << "HS_4" << "Frm_HS" << true << "GRUPE -" << QStringList{"CmdLink"}
                                      << QStringList{"Txt_Comentarii", "CmdTaxare"}
                                      << codeColumns + QStringList{"CmdLink=Legatura HS6"};
            QTest::newRow(e + "HS_6") << engine << "HS_6" << "Frm_HS" << true << "HS 6 -" << QStringList{"CmdLink"}
                                      << QStringList{"Txt_Comentarii", "CmdTaxare"}
                                      << codeColumns + QStringList{"CmdLink=Legatura Cod vamal"};
            QTest::newRow(e + "HS_8") << engine << "HS_8" << "Frm_HS" << true << "Cod Vamal -" << QStringList{"CmdTaxare"}
                                      << QStringList{"Txt_Comentarii", "CmdLink"} << codeColumns;
            // The two code list rows are the ones that expect other windows to stay open.
            QTest::newRow(e + "Tari") << engine << "Tari" << "Frm_Lista_tabele" << false << "TARI -" << QStringList{}
                                      << QStringList{}
                                      << QStringList{"ListaDate#0=COD", "ListaDate#1=DESCRIERE TARA"};
            QTest::newRow(e + "Acorduri") << engine << "Acorduri" << "Frm_Lista_tabele" << false << "PREFERINTE -"
                                          << QStringList{} << QStringList{}
                                          << QStringList{"ListaDate#0=COD", "ListaDate#1=DESCRIERE PREFERINTE"};
            QTest::newRow(e + "Acorduri_Tari") << engine << "Acorduri_Tari" << "FRM_Altele" << true << "Acorduri si tari semnatare" << QStringList{} << QStringList{}
                                               << QStringList{};
            QTest::newRow(e + "Fel_OP_Reg") << engine << "Fel_OP_Reg" << "FRM_Altele" << true << "Fel operatiuni si Regimuri vamale" << QStringList{} << QStringList{}
                                            << QStringList{};
            // "Firma_Nume=" has nothing after the sign, so the row expects an empty text box.
            // DateFirma has the same title and is told apart by the firm's name in that box.
            QTest::newRow(e + "CreareFirma") << engine << "CreareFirma" << "Frm_Creare_Firma" << true << "Creare Firma Noua"
                                             << creationOnly << QStringList{"CmdRetine"} << QStringList{"Firma_Nume="};
            QTest::newRow(e + "DateFirma") << engine << "DateFirma" << "Frm_Creare_Firma" << true << "Creare Firma Noua"
                                           << QStringList{"CmdRetine"} << creationOnly
                                           << QStringList{"Firma_Nume=Firma Test SRL"};
            QTest::newRow(e + "SetariServer") << engine << "SetariServer" << "Frm_Configurare" << true << "Login"
                                              << QStringList{"CmdConfigurare"} << QStringList{"CmdOk"}
                                              << QStringList{};
        }
    }
    void commandsOpenTheRealWindows()
    {
        TARVIX_ENGINE();
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(bool, closesOthers);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, texts);
        // A failed QVERIFY returns from the function at once; the Session destructor still runs
        // then and closes the windows.
        Session session(engine);
        // This window only serves as a witness: whether it is still registered at the end shows if
        // the command closed the others.
        auto* other = new test::RecordingWindow(QStringLiteral("Frm_Intrari"));
        WindowRegistry::instance().adopt(other);

        QWidget* window = runMenu(item, target);
        QVERIFY2(window, qPrintable(test::shownTexts().join(QStringLiteral(" | "))));
        QVERIFY2(window->windowTitle().startsWith(caption), qPrintable(window->windowTitle()));
        for (const QString& name : shown) {
            QWidget* w = window->findChild<QWidget*>(name);
            // isVisibleTo asks whether the control would show within its window, whatever the
            // state of the window itself. A missing control fails here and in the hidden list too,
            // so a misspelt name cannot pass as hidden.
            QVERIFY2(w && w->isVisibleTo(window), qPrintable(name));
        }
        for (const QString& name : hidden) {
            QWidget* w = window->findChild<QWidget*>(name);
            QVERIFY2(w && !w->isVisibleTo(window), qPrintable(name));
        }
        for (const QString& text : texts) {
            // The split is at the first equals sign: "CmdLink=Legatura Grupe" gives at = 7, the
            // control "CmdLink" and the text "Legatura Grupe".
            const qsizetype at = text.indexOf(QLatin1Char('='));
            QCOMPARE(textOf(window, text.left(at)), text.mid(at + 1));
        }
        // Windows without a TreeView1 skip this check; where there is one, it must have been
        // filled.
        if (auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("TreeView1")))
            QVERIFY(tree->topLevelItemCount() > 0);
        QCOMPARE(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Intrari")), !closesOthers);
        // Checked last so that a message raised at any earlier step counts as a failure.
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(test::shownTexts().join(QStringLiteral(" | "))));
    }

    // The code list commands close the code list itself so that it runs the new query; the other
    // windows stay open.
    void codeListReloadsItself_data() { test::addEngineRows(); }
    void codeListReloadsItself()
    {
        TARVIX_ENGINE();
        Session session(engine);
        auto& registry = WindowRegistry::instance();
        registry.adopt(new test::RecordingWindow(QStringLiteral("Frm_Intrari")));
        // Both commands target the same window name, so the name cannot show whether the window
        // was replaced. A QPointer turns null when its object is deleted, which tells a new window
        // from a reused one.
        QPointer<QWidget> preferences = runMenu(QStringLiteral("Acorduri"), QStringLiteral("Frm_Lista_tabele"));
        QVERIFY(preferences);
        QWidget* countries = runMenu(QStringLiteral("Tari"), QStringLiteral("Frm_Lista_tabele"));
        QVERIFY(countries);
        // Delivers any deletion still pending, so the null check does not depend on how far
        // runMenu's waiting got.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!preferences);
        QVERIFY(countries->windowTitle().startsWith(QStringLiteral("TARI -")));
        QCOMPARE(textOf(countries, QStringLiteral("ListaDate#1")), QStringLiteral("DESCRIERE TARA"));
        QVERIFY(registry.isLoaded(QStringLiteral("Frm_Intrari")));
    }
};

QTEST_MAIN(TestMenuRequests)
#include "tst_menurequests.moc"
