/*
 * Drives the menu bar of the real Frm_Meniu_Principal through its QActions and checks what each
 * command opens, closes or hands over. The main window comes from the WindowRegistry singleton,
 * where the tests also register recording windows as targets, so a triggered command leaves its
 * traces in the registry, in closedLog() and in a probe's handed text. An item is judged after its
 * menu's aboutToShow signal, because that is when its enabled state is worked out; a test
 * therefore registers the target first, emits the signal, then triggers. Factories registered by
 * one test are not taken back by cleanup(), so a later test that needs a target to be absent has
 * to remove it itself.
 */
#include "support/RecordingWindow.h"
#include "support/TestServer.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MainWindowRegistration.h"
#include "mainwindow/MenuCommandRunner.h"
#include "session/AppState.h"
#include "startup/Frm_Configurare.h"
#include "session/MachineInfo.h"

#include "core/AppPaths.h"
#include "deliveries/logic/TechSheetPickerRequest.h"
#include "deliveries/logic/TechSheetRequest.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"
#include "discharge/logic/DischargeSelectionRequest.h"
#include "discharge/logic/GuaranteeDischargeRequest.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "lookup/logic/QueryBuilderRequest.h"
#include "takeover/logic/BufferTakeOverRequest.h"
#include "takeover/logic/DeliveryPackageTakeOverRequest.h"
#include "takeover/logic/EntryPackageTakeOverRequest.h"
#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelPickerRequest.h"
#include "widgets/DesktopService.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::test::closedLog;
using tarvix::test::RecordingWindow;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// The menu as "name=Caption" entries joined by "|", submenus in braces, "-" for a separator.
QString describe(const QMenu* menu)
{
    // Walks the actions in menu order and calls itself for submenus, so one string pins names,
    // captions, order and nesting at once. A separator between two items gives "A=a|-|B=b". The
    // "(hidden)" mark is added to plain items, not to submenus or separators.
    QStringList parts;
    for (QAction* action : menu->actions()) {
        // The separator test comes first because a separator has neither a name nor a caption
        // worth comparing.
        if (action->isSeparator())
            parts << "-";
        else if (QMenu* sub = action->menu())
            parts << sub->objectName() + "=" + action->text() + "{" + describe(sub) + "}";
        else
            parts << action->objectName() + "=" + action->text() + (action->isVisible() ? "" : "(hidden)");
    }
    return parts.join("|");
}

// Relies on each action being created as a child of the menu that holds it. With another parent
// the cast gives null and aboutToShow() would dereference it.
QMenu* menuOf(QAction* action)
{
    return qobject_cast<QMenu*>(action->parent());
}

// The menu re-evaluates its items as it is about to show.
void aboutToShow(QAction* action)
{
    // Emitting the signal directly runs the menu's re-evaluation without popping it up, which
    // would need a visible window and a grab of the mouse.
    emit menuOf(action)->aboutToShow();
}

// One overload for each request type turns the request into text, so probes of different types can
// be compared with a plain string from a data row.
QString describe(const BufferTakeOverRequest& r) { return "destination=" + r.destination; }
QString describe(const EntryPackageTakeOverRequest& r) { return "destination=" + r.destination; }
QString describe(const DeliveryPackageTakeOverRequest& r) { return "destination=" + r.destination; }
// A bool passed to arg() is printed as a number, so the rows expect "forDelete=0" or
// "forDelete=1", not "false" or "true".
QString describe(const TechSheetPickerRequest& r) { return QString("forDelete=%1").arg(r.forDelete); }
QString describe(const ImportModelPickerRequest& r) { return QString("forDelete=%1").arg(r.forDelete); }
// Anything other than Add and View is printed as "modify", so a new EditorMode value would read as
// "modify" until it gets its own branch.
QString mode(EditorMode m) { return m == EditorMode::Add ? "add" : m == EditorMode::View ? "view" : "modify"; }
QString describe(const TechSheetRequest& r) { return "mode=" + mode(r.mode) + " product=" + r.productCode; }
QString describe(const ImportModelEditorRequest& r) { return "mode=" + mode(r.mode) + " model=" + r.model; }
QString describe(const ReferenceTableRequest& r) { return QString("table=%1").arg(r.table); }
QString describe(const DischargeSelectionRequest& r) { return QString("imports=%1").arg(r.imports); }
QString describe(const DischargeDeadlinesRequest& r) { return QString("reportCommands=%1").arg(r.reportCommands); }
QString describe(const GuaranteeDischargeRequest& r) { return "view=" + r.viewMode + " firm=" + r.fiscalCode; }
QString describe(const QueryBuilderRequest& r) { return "caption=" + r.caption + " table=" + r.table; }

// A window of a later subsystem, as far as the menu sees it: it takes its request and keeps
// what it was handed.
class Probe : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    // Stays empty until apply() runs, so a window that was opened without its request fails the
    // comparison with the expected text.
    QString handed;
};

// Ties a request type to a probe window: the name comes from the request type, which lets the
// registry find the window under the target name of a data row. The call to describe() is resolved
// for R when the template is instantiated, and the overloads live in this unnamed namespace, so a
// new overload must be declared above this template to be found.
template <class R>
class RequestProbe : public Probe {
public:
    using Request = R;
    RequestProbe() : Probe(tarvix::ui::windowNameOf<R>()) {}
    void apply(const Request& request) { handed = describe(request); }
};

// Makes the targets known together with the request types they take. It is called again for each
// data row, and it must run before aboutToShow(), since the items stay disabled until a window
// that takes their request is registered.
void registerProbes()
{
    auto& registry = WindowRegistry::instance();
    registry.registerWindow<RequestProbe<BufferTakeOverRequest>>();
    registry.registerWindow<RequestProbe<EntryPackageTakeOverRequest>>();
    registry.registerWindow<RequestProbe<DeliveryPackageTakeOverRequest>>();
    registry.registerWindow<RequestProbe<TechSheetPickerRequest>>();
    registry.registerWindow<RequestProbe<TechSheetRequest>>();
    registry.registerWindow<RequestProbe<ImportModelPickerRequest>>();
    registry.registerWindow<RequestProbe<ImportModelEditorRequest>>();
    registry.registerWindow<RequestProbe<ReferenceTableRequest>>();
    registry.registerWindow<RequestProbe<DischargeSelectionRequest>>();
    registry.registerWindow<RequestProbe<DischargeDeadlinesRequest>>();
    registry.registerWindow<RequestProbe<GuaranteeDischargeRequest>>();
    registry.registerWindow<RequestProbe<QueryBuilderRequest>>();
}

// The window name here, the one in the StepsWindow constructor and the command's target in
// stepsRunInOrder() have to agree, or the opened window would not be found.
struct StepsRequest {
    static constexpr char window[] = "Frm_Pasi";
};

// Writes the steps of its opening.
class StepsWindow : public RecordingWindow {
public:
    using Request = StepsRequest;
    // The list is borrowed, not copied. It is a local of stepsRunInOrder(), while the window lives
    // on until cleanup(), so apply() must not run after that test has returned.
    explicit StepsWindow(QStringList& steps) : RecordingWindow("Frm_Pasi"), m_steps(steps) {}
    // Visibility is recorded at the moment the request arrives: "shown: 0" means that the window
    // got its data before the user could see it.
    void apply(const Request&) { m_steps << QString("apply, shown: %1").arg(isVisible()); }

private:
    QStringList& m_steps;
};

} // namespace

// Tests of the menu commands, run by Qt Test in the order of declaration, with init() and
// cleanup() around each data row. The main window is held by a QPointer because the registry
// manages it; the pointer turns null if the window is deleted.
class TestMainMenu : public QObject {
    Q_OBJECT

    QPointer<Frm_Meniu_Principal> m_main;

    // Searches the whole object tree below the main window and gives null for an unknown name.
    // Names must be unique among the actions, whatever menu they sit in; a group such as "Ajutor_"
    // is a QMenu and so does not clash with the action "Ajutor".
    QAction* action(const QString& name) { return m_main->findChild<QAction*>(name); }

    // Opens a bystander window. It has to be adopted by the registry, as closing the other windows
    // goes through the registry and isLoaded() is asked about it afterwards.
    void openOtherWindow(const QString& name)
    {
        auto* other = new RecordingWindow(name);
        WindowRegistry::instance().adopt(other);
        other->show();
    }

private slots:
    void initTestCase()
    {
        registerMainWindow(WindowRegistry::instance());
    }

    void init()
    {
        // The log is shared by the whole program, so names left by the closing work of the
        // previous row must go before a test looks for "Frm_Intrari" in it.
        closedLog().clear();
        m_main = WindowRegistry::instance().load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        // When a check in init() fails, Qt Test skips the test function, so the tests can use
        // m_main without checking it again.
        QVERIFY(m_main);
        MessageBox::installScript();
        // Tests count the boxes shown, so the log has to start empty for each row.
        MessageBox::clearLog();
    }

    void cleanup()
    {
        MessageBox::removeScript();
        tarvix::ui::DesktopService::removeHandler();
        auto& registry = WindowRegistry::instance();
        // Closes what the test opened and names the main window as the one to keep. Registered
        // factories are not touched here.
        registry.closeOtherForms("Frm_Meniu_Principal", "d");
    }

    // The row tag is the position of the group in the menu bar, counted from 1, and the test
    // computes its index from it. Rows must therefore be renumbered when a group is inserted.
    void groupsAndItemsInOrder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("items");
        QTest::newRow("1") << "IMP_Facturi_Import" << "Facturi de import"
            << "Facturi_Import=Facturi de import|Preluare_IMP=Preluare Date Externe|"
               "Preluare_IMP_TOT=Preluare Pachete Intregi";
        QTest::newRow("2") << "EXP_Livrari_Iesiri" << "Livrari - Iesiri"
            << "EXP_LivrariIesiri=Livrari - Iesiri|Preluare_EXP=Preluare Date Externe|"
               "Preluare_EXP_TOT=Preluare Pachete Intregi";
        QTest::newRow("3") << "EXP_Facturi_Export" << "Facturi Export" << "FacturiExport=Facturi Export";
        QTest::newRow("4") << "EXP_Produse_Finite" << "Produse finite"
            << "EXP_FisaTehnologica=Fisa Tehnologica{Fisa_PF_Modifica=Modifica|Fisa_PF_Adauga=Adauga|"
               "Fisa_PF_Sterge=Sterge}|Manopera=Manopera";
        QTest::newRow("5") << "IMP_Tabele_Referinta" << "Tabele Referinta"
            << "Tari=Tari|Acorduri=Acorduri|Acorduri_Tari=Acorduri -> Tari|"
               "Fel_OP_Reg=Fel operatiuni -> Regimuri vamale";
        QTest::newRow("6") << "IMP_Tarif_Vamal" << "Tarif vamal"
            << "HS_1=Sectiuni|HS_2=Capitole (2)|HS_4=Grupe (4)|HS_6=HS (6)|HS_8=Cod Vamal (8+3)|-|"
               "NoteExplicative=Note Explicative{Explicativ_Selectie=Selectie Cod Vamal|"
               "Explicativ_TOT_Html=Tot Explicativul (Html)|Explicativ_TOT_PDF=Tot Explicativul (PDF)}";
        // Object names matter here because captions repeat: the submenu Coduri_Asy and its first
        // item Aditional_ASY both read "Coduri Aditionale ASY".
        QTest::newRow("7") << "IMP_ActualizariImport" << "Actualizari Import"
            << "FacturiScutire=Facturi Scutire|RestrictiiImport=Restrictii Import{TipRestrictii=Tip Restrictii|"
               "NoteRestrictii=Note Restrictii|RestrictiiHS=Restrictii Cod Vamal}|"
               "Coduri_Asy=Coduri Aditionale ASY{Aditional_ASY=Coduri Aditionale ASY|"
               "Adauga_Cod_ASY=Adauga Cod Aditional ASY}";
        QTest::newRow("8") << "DEB_DVOT" << "DVOT-uri"
            << "DVOT=DVOT-uri (Importuri)|CopieColetLUGO=Copie coletul pe discheta";
        QTest::newRow("9") << "DEB_Exp" << "Op Inchidere"
            << "OpInchidere=Op Inchidere (Exporturi)|CopieColetLUGO1=Copie Coletul pe discheta";
        QTest::newRow("10") << "DEB_Rapoarte" << "Rapoarte deblocari"
            << "DEB_SG_DVOT_firma=SG - DVOT - Toate|DEB_SG_DVOT_firma_Selectie=SG - DVOT - Selectie pe SG|-|"
               "DVOT_Termene=DVOT Termene";
        QTest::newRow("11") << "DEB_SG" << "Scrisori Garantie" << "ActualizareSG=Actualizare SG|InlocuireSG=Inlocuire SG";
        QTest::newRow("12") << "Diverse" << "Raportari-Diverse"
            << "Fisa_Magazie=Fisa de magazie|-|Stoc_intrari=Stoc Intrari|-|CautareIntrari=Cautare Intrari|"
               "CautareIesiri=Cautare Iesiri|CautareAltele=Rapoarte Dinamice|-|"
               "UE=UE{UE_Bunuri_Primite=Bunuri Primite}|Ambalaje=Ambalaje";
        QTest::newRow("13") << "ActualizariGenerale" << "Actualizari Generale"
            << "Actualizari_Fel_Marfa=Fel Marfa|Actualizari_Magazii=Magazii|"
               "Actualizari_Parteneri_Externi=Parteneri Externi|Actualizari_Fel_Importuri=Fel Operatiuni|-|"
               "Actualizari_Materii_Prime=Materii Prime|Actualizari_Produse_Finite=Produse Finite|"
               "Actualizari_Alte_Marfuri=Alte Marfuri|-|ActualizareFelMarfaEXP=Fel Marfa Export|-|"
               "Autorizatii=Autorizatii|-|DateFirma=Date Firma";
        QTest::newRow("14") << "Meniu" << "Meniu"
            << "Meniu_Import=Import|Meniu_Export=Export-Gestiune|Meniu_Deblocari=Deblocari|-|"
               "SelectieFirma=Selectare Firma";
        QTest::newRow("15") << "Setari" << "Setari"
            << "Setari_Generale=Setari Generale|SetariServer=Setari Server|CreareUtilizator=Creare Utilizator|"
               "CreareFirma=Creare Firma|-|Struct_Model_Preluare=Setare Modele Preluare{Setare_Noua=Setare Noua|"
               "SetareExistenta=Setare Existenta|Setare_Sterge=Setare Sterge}";
        // The hidden item is part of the expected text too, since describe() reads the actions of
        // the menu and not what would appear on the screen.
        QTest::newRow("16") << "ReparareReindexare" << "Intretinere"
            << "Reindexare=Reindexare|Verificare_Scurta=VerificareScurta|DiferenteConsum=Diferente-Anomalii|"
               "Reparare=Reparare|CalculeazaToate=Calculeaza Toate|Pt_Velmora=Pt_Velmora(hidden)|-|"
               "Rep_Description=Denumire Rapoarte";
        QTest::newRow("17") << "Ajutor_" << "Ajutor" << "Ajutor=Ajutor|-|Info=Despre program";
        QTest::newRow("18") << "Iesire_" << "Iesire" << "Iesire=Iesire";
    }
    void groupsAndItemsInOrder()
    {
        QFETCH(QString, group);
        QFETCH(QString, caption);
        QFETCH(QString, items);
        const QList<QAction*> bar = m_main->menuBar()->actions();
        // Checked before the index is used: with fewer groups bar.at() would go out of range, and
        // an extra group at the end would otherwise go unnoticed.
        QCOMPARE(bar.size(), 18);
        // Tag "1" gives index 0 and tag "18" gives index 17.
        const int position = QString(QTest::currentDataTag()).toInt() - 1;
        QMenu* menu = bar.at(position)->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), group);
        QCOMPARE(bar.at(position)->text(), caption);
        QCOMPARE(describe(menu), items);
    }

    // Items whose target has no factory are disabled, light up once it is registered, and
    // then run: other windows closed when the row says so, the target loaded and shown.
    void itemFollowsItsTargetsFactory_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("closesOthers");
        QTest::newRow("Stoc_intrari") << "Stoc_intrari" << "Frm_Intrari_Selectie" << true;
        QTest::newRow("Fisa_Magazie") << "Fisa_Magazie" << "Frm_Fisa_Magazie" << false;
        QTest::newRow("UE_Bunuri_Primite") << "UE_Bunuri_Primite" << "Frm_Selectie_Raport_UE" << true;
        QTest::newRow("Explicativ_Selectie") << "Explicativ_Selectie" << "Frm_Explicativ" << true;
    }
    void itemFollowsItsTargetsFactory()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(bool, closesOthers);
        auto& registry = WindowRegistry::instance();
        QAction* command = action(item);
        QVERIFY(command);
        // Expects that no earlier test has left a factory for this target, because the first half
        // of the test is about the item without one.
        aboutToShow(command);
        QVERIFY(!command->isEnabled());
        command->trigger(); // a disabled item does nothing
        // trigger() on a disabled QAction emits nothing, so the command must not have reached the
        // registry.
        QVERIFY(!registry.isLoaded(target));

        // The name is captured by value because the factory stays registered after this function
        // and its locals are gone. The menu was built before this registration, so the item can
        // only light up if its state is worked out again on aboutToShow.
        registry.registerFactory(target, [target] { return new RecordingWindow(target); });
        aboutToShow(command);
        QVERIFY(command->isEnabled());

        openOtherWindow("Frm_Intrari");
        command->trigger();
        QWidget* opened = registry.find(target);
        QVERIFY(opened && opened->isVisible());
        QVERIFY(!opened->isModal());
        // The two checks cover both kinds of row. For Stoc_intrari (true) the other window is no
        // longer loaded and its name is in the log; for Fisa_Magazie (false) it is still loaded
        // and the log does not have it.
        QCOMPARE(registry.isLoaded("Frm_Intrari"), !closesOthers);
        QCOMPARE(closedLog().contains("Frm_Intrari"), closesOthers);
        // The main window does not count among the others, even for commands that close them.
        QVERIFY(registry.isLoaded("Frm_Meniu_Principal"));
    }

    // Rows that hand a request over stay disabled while the window known by their target's
    // name does not take that request; the commands of later parts stay disabled too.
    void unfinishedRowsStayDisabled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::newRow("DVOT") << "DVOT" << "Frm_Selectie_Deblocari";
        QTest::newRow("Setare_Noua") << "Setare_Noua" << "Frm_Structura_Fisiere";
        QTest::newRow("CopieColetLUGO") << "CopieColetLUGO" << "";
    }
    void unfinishedRowsStayDisabled()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        // The factory is registered under a bare name, with no request type. For the rows tested
        // in itemFollowsItsTargetsFactory() that was enough to enable the item; here it must not
        // be, because these commands have something to hand over. A row without a target registers
        // nothing.
        if (!target.isEmpty())
            WindowRegistry::instance().registerFactory(target, [target] { return new RecordingWindow(target); });
        aboutToShow(action(item));
        QVERIFY(!action(item)->isEnabled());
    }

    void ownCommandsAreEnabled()
    {
        // These commands are enabled with no target registered for them in this test. The name is
        // passed to QVERIFY2 so that a failure says which item of the loop it was.
        for (const char* name : {"Meniu_Import", "Meniu_Export", "Meniu_Deblocari", "Ajutor", "Iesire"}) {
            aboutToShow(action(name));
            QVERIFY2(action(name)->isEnabled(), name);
        }
    }

    // The commands of windows that later subsystems bring hand over their requests: the window
    // registered for the request gets it as the command builds it.
    void commandsHandOverTheirRequests_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("request");
        // Preluare_IMP and Preluare_EXP open the same window and differ just in the destination,
        // so checking the target alone would not catch a swap of the two.
        QTest::newRow("Preluare_IMP") << "Preluare_IMP" << "Frm_Preluare_Tampon" << "destination=IMPORT";
        QTest::newRow("Preluare_EXP") << "Preluare_EXP" << "Frm_Preluare_Tampon" << "destination=LIVRARE";
        QTest::newRow("Preluare_IMP_TOT") << "Preluare_IMP_TOT" << "Frm_Intrari_Preluare_Tampon_TOT" << "destination=IMPORT";
        QTest::newRow("Preluare_EXP_TOT") << "Preluare_EXP_TOT" << "Frm_Livrari_Preluare_Tampon_TOT" << "destination=LIVRARE";
        QTest::newRow("Fisa_PF_Modifica") << "Fisa_PF_Modifica" << "Frm_Selectie_Fisa" << "forDelete=0";
        QTest::newRow("Fisa_PF_Sterge") << "Fisa_PF_Sterge" << "Frm_Selectie_Fisa" << "forDelete=1";
        // The text ends after "product=" because adding starts without a product code; a code left
        // over from elsewhere would show up here.
        QTest::newRow("Fisa_PF_Adauga") << "Fisa_PF_Adauga" << "Frm_Fisa_PF" << "mode=add product=";
        QTest::newRow("Manopera") << "Manopera" << "Frm_Actualizari_Generale" << "table=9";
        QTest::newRow("Actualizari_Fel_Marfa") << "Actualizari_Fel_Marfa" << "Frm_Actualizari_Generale" << "table=0";
        QTest::newRow("Rep_Description") << "Rep_Description" << "Frm_Actualizari_Generale" << "table=13";
        // DVOT and OpInchidere share one window, and the imports flag separates them: 1 for the
        // first, 0 for the second.
        QTest::newRow("DVOT") << "DVOT" << "Frm_Selectie_Deblocari" << "imports=1";
        QTest::newRow("OpInchidere") << "OpInchidere" << "Frm_Selectie_Deblocari" << "imports=0";
        QTest::newRow("DVOT_Termene") << "DVOT_Termene" << "Frm_DVOT_Termene" << "reportCommands=0";
        QTest::newRow("CautareIntrari") << "CautareIntrari" << "Frm_Cautare_Selectie"
                                        << "caption=Cautare Selectie - INTRARI table=Intrari_Toate";
        QTest::newRow("CautareIesiri") << "CautareIesiri" << "Frm_Cautare_Selectie"
                                       << "caption=Cautare Selectie - IESIRI table=Iesiri_Toate";
        // Same window as the two rows above, but with no table chosen beforehand, hence nothing
        // after "table=".
        QTest::newRow("CautareAltele") << "CautareAltele" << "Frm_Cautare_Selectie" << "caption=Rapoarte Dinamice table=";
        QTest::newRow("Setare_Noua") << "Setare_Noua" << "Frm_Structura_Fisiere" << "mode=add model=";
        QTest::newRow("SetareExistenta") << "SetareExistenta" << "Frm_Selectie_Mod_Preluare" << "forDelete=0";
        QTest::newRow("Setare_Sterge") << "Setare_Sterge" << "Frm_Selectie_Mod_Preluare" << "forDelete=1";
    }
    void commandsHandOverTheirRequests()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(QString, request);
        registerProbes();
        openOtherWindow("Frm_Intrari");
        aboutToShow(action(item));
        QVERIFY(action(item)->isEnabled());
        action(item)->trigger();
        // dynamic_cast is needed because Probe has no Q_OBJECT macro, which qobject_cast requires.
        // The result is null both when the window was not opened and when it is of another class,
        // so the next check covers both cases.
        auto* window = dynamic_cast<Probe*>(WindowRegistry::instance().find(target));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->handed, request);
        QVERIFY(closedLog().contains("Frm_Intrari"));
    }

    // Steps in order: close, build the request, load, apply the request, show.
    void stepsRunInOrder()
    {
        // Each stage writes a line into this list: the request builder, the factory and apply().
        // The comparison at the end then checks the order and also that no stage ran twice.
        QStringList steps;
        WindowRegistry::instance().registerWindow<StepsWindow>([&steps] {
            steps << "load";
            return new StepsWindow(steps);
        });
        openOtherWindow("Frm_Intrari");
        // The command is put together by hand instead of being taken from the menu, so the test
        // depends on the runner alone.
        MenuCommand command;
        command.closesOthers = true;
        command.target = "Frm_Pasi";
        // Loading sits inside this step: load() with a request calls the factory, which writes
        // "load", and then apply(). The first line records whether Frm_Intrari is still loaded,
        // and "other open: 0" proves that closing came before the request was built.
        command.loadWithRequest = [&steps] {
            steps << QString("request, other open: %1").arg(WindowRegistry::instance().isLoaded("Frm_Intrari"));
            return WindowRegistry::instance().load(StepsRequest{});
        };
        MenuCommandRunner::run(command, *m_main);
        QCOMPARE(steps, (QStringList{"request, other open: 0", "load", "apply, shown: 0"}));
        // apply() saw the window hidden and it is visible now, so showing it was the last step.
        QVERIFY(WindowRegistry::instance().find("Frm_Pasi")->isVisible());
    }

    // "Setari Server" leaves the real configuration window in configuration mode even when
    // it loaded in login mode (server and database known): "OK" hidden, "Configurare" shown,
    // both boxes editable in green on black.
    void serverSettingsOpensConfigurationMode()
    {
        // The session values have to be set before the item is triggered, because the window
        // chooses its mode while it loads.
        AppState& state = AppState::instance();
        state.SqlServerName = QStringLiteral("(local)");
        state.CommonDatabaseName = QStringLiteral("ComunTarv");
        WindowRegistry::instance().registerWindow<Frm_Configurare>();
        openOtherWindow("Frm_Intrari");
        aboutToShow(action("SetariServer"));
        QVERIFY(action("SetariServer")->isEnabled());
        action("SetariServer")->trigger();

        auto* w = qobject_cast<Frm_Configurare*>(WindowRegistry::instance().find("Frm_Configurare"));
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(closedLog().contains("Frm_Intrari"));
        QVERIFY(!w->inLoginMode());
        QVERIFY(w->findChild<QPushButton*>("CmdOk")->isHidden());
        QVERIFY(w->findChild<QPushButton*>("CmdConfigurare")->isVisible());
        // The visibility of these two controls depends on the machine that runs the test, so the
        // expected value is computed with the same query instead of being fixed.
        const bool integrated = MachineInfo::WindowsVersion() == 2;
        QCOMPARE(w->findChild<QWidget*>("WinNTSecurity")->isVisible(), integrated);
        QCOMPARE(w->findChild<QWidget*>("Label5")->isVisible(), integrated);
        // The caption is the one its loading gave; the command sets none.
        QCOMPARE(w->windowTitle(), QStringLiteral("Login"));

        auto* server = w->findChild<QComboBox*>("TxtServerName");
        auto* database = w->findChild<QLineEdit*>("TxtDataBaseName");
        QVERIFY(server->isEnabled() && server->isEditable() && !server->lineEdit()->isReadOnly());
        QVERIFY(database->isEnabled() && !database->isReadOnly());
        // The casts give both pointers one type; a braced list of a QComboBox* and a QLineEdit*
        // has no common type for the loop to deduce.
        for (QWidget* box : {static_cast<QWidget*>(server), static_cast<QWidget*>(database)}) {
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 0, 0));
            QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 255, 0));
        }
        // What the user sees: the empty right part of the database box is black.
        const QImage shown = database->grab().toImage();
        // Six pixels in from the right edge, at half height, lies inside the frame and beyond the
        // text. Reading the painted pixel matters because a style may draw a background that
        // differs from the palette checked above.
        QCOMPARE(QColor(shown.pixel(shown.width() - 6, shown.height() / 2)), QColor(0, 0, 0));
    }

    // The firm's fiscal code is read from the session when the item is clicked, so a later
    // firm selection hands over the new firm's code.
    void guaranteeLettersTakeTheFirmCodeAtTheClick()
    {
        registerProbes();
        AppState& state = AppState::instance();
        // On the second pass a code captured while the menu was built, or on the first click,
        // would still give RO1234567 and fail the comparison.
        for (const QString& firm : {QStringLiteral("RO1234567"), QStringLiteral("RO7654321")}) {
            state.CurrentFirmFiscalCode = firm;
            aboutToShow(action("DEB_SG_DVOT_firma"));
            action("DEB_SG_DVOT_firma")->trigger();
            auto* window = dynamic_cast<Probe*>(WindowRegistry::instance().find("Frm_DVOT_Firma"));
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->handed, "view=TOATE firm=" + firm);
        }
    }

    void modalTargets()
    {
        auto& registry = WindowRegistry::instance();
        registry.registerFactory("FRM_About", [] { return new RecordingWindow("FRM_About"); });
        aboutToShow(action("Info"));
        action("Info")->trigger();
        QWidget* about = registry.find("FRM_About");
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);

        // Covers the second way to be modal. The first window is shown application-modal and
        // trigger() returns at once; this one is a QDialog that holds trigger() until it is
        // closed.
        bool ranModal = false;
        registry.registerFactory("Frm_Setari", [&ranModal] {
            auto* dialog = new QDialog;
            dialog->setObjectName("Frm_Setari");
            // The check has to run from inside the dialog's own event loop, since the test is
            // stuck in trigger() until then. The zero timer fires once that loop runs, notes the
            // state and rejects the dialog; without the reject the test would hang. If the dialog
            // were shown without a loop of its own, ranModal would still be false at the check
            // below.
            QTimer::singleShot(0, dialog, [dialog, &ranModal] {
                ranModal = dialog->isModal() && dialog->isVisible();
                dialog->reject();
            });
            return dialog;
        });
        aboutToShow(action("Setari_Generale"));
        action("Setari_Generale")->trigger();
        QVERIFY(ranModal);
    }

    void helpSaysNotImplemented()
    {
        action("Ajutor")->trigger();
        // The exact count guards against a second box, which first() alone would not reveal.
        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown& shown = MessageBox::log().first();
        QCOMPARE(shown.text, QStringLiteral("Functie neimplementata"));
        QCOMPARE(shown.title, QStringLiteral("mesaj"));
        QCOMPARE(shown.icon, MessageBox::Icon::Information);
    }

    void explanatoryNotesOpenWithTheDesktop_data()
    {
        QTest::addColumn<tarvix::db::Engine>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start"); // how the written file begins
        // Two engines and two formats give four rows, tagged with the engine name and the format.
        for (auto e : {tarvix::db::Engine::Sqlite, tarvix::db::Engine::Postgres}) {
            const QByteArray name = tarvix::test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/html", name.data()) << e << "Explicativ_TOT_Html"
                                                  << "Explicativ.Html" << QByteArray("<!DOCTYPE html>");
            QTest::addRow("%s/pdf", name.data()) << e << "Explicativ_TOT_PDF"
                                                 << "Explicativ.Pdf" << QByteArray("%PDF");
        }
    }
    // The whole notes come with the explanatory notes window: disabled until it exists; then
    // the file is written again from the notes of the common database and opens with the
    // desktop; without notes it says so and opens nothing. Other windows stay open.
    void explanatoryNotesOpenWithTheDesktop()
    {
        // The variable engine used below comes from this macro; it is not fetched by hand like the
        // other columns.
        TARVIX_ENGINE();
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        auto& registry = WindowRegistry::instance();
        // Earlier tests and earlier rows of this one leave a factory under this name, and the
        // first half needs the item disabled.
        registry.removeFactory("Frm_Explicativ");
        QTemporaryDir data;
        tarvix::AppPaths::setDataFolder(data.path());
        tarvix::test::TestServer server(engine);
        tarvix::db::Database common;
        TARVIX_DB(common = server.createCommon());
        AppState::instance().CommonConnection = common;
        // Runs on each way out, including the early return of a failed QVERIFY. Being declared
        // after server and common it is destroyed before them, so the session lets go of its
        // connection before the database goes away.
        const auto forget = qScopeGuard([] { AppState::instance().CommonConnection = tarvix::db::Database(); });
        QList<QUrl> opened;
        tarvix::ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        openOtherWindow("Frm_Intrari");
        // For the html rows this is System/HS/Explicativ.Html below the temporary data folder set
        // above.
        const QString path = data.filePath("System/HS/" + file);

        aboutToShow(action(item));
        QVERIFY(!action(item)->isEnabled());
        action(item)->trigger(); // a disabled item does nothing
        QVERIFY(opened.isEmpty());
        QVERIFY(!QFile::exists(path));

        // An old file is replaced by the notes the database holds now.
        QDir().mkpath(QFileInfo(path).path());
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // One letter that begins neither an html page nor a pdf, so the startsWith() check further
        // down can pass only if the file was really replaced.
        old.write("x");
        old.close();
        registry.registerFactory("Frm_Explicativ", [] { return new RecordingWindow("Frm_Explicativ"); });
        aboutToShow(action(item));
        QVERIFY(action(item)->isEnabled());
        action(item)->trigger();
        // Compares the whole list: one address, opened once, pointing at the written file.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(start));
        QVERIFY(MessageBox::log().isEmpty());
        QVERIFY(registry.isLoaded("Frm_Intrari"));

        // A file that no program opens: the user is told where it was written and why.
        tarvix::ui::DesktopService::installHandler([](const QUrl&) { return false; });
        action(item)->trigger();
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, tarvix::ui::DesktopService::notOpenedText(path));
        // Leaves the log empty so that the count below covers the next click alone.
        MessageBox::clearLog();

        // Both note tables are emptied after the item was enabled and the menu is not evaluated
        // again, so it is the command itself that finds nothing to write.
        TARVIX_DB(common.exec("DELETE FROM HS_Note_2"));
        TARVIX_DB(common.exec("DELETE FROM HS_Note_4"));
        action(item)->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("NU EXISTA NOTE EXPLICATIVE"));
    }
};

// Supplies main() with the application object that the widgets need before the tests start.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
