/*
 * Drives the settings dialog Frm_Setari the way a user would: controls are found by object name,
 * filled in, and OK or Cancel is clicked. A Fixture has to exist before the dialog, because the
 * dialog reads the settings store that the fixture installs. After the click the tests look at the
 * scripted message log, the stored values, the AppState singleton and, where openCommon was
 * called, the XML_PATH column of Reports. Store, state, message script and colour chooser are
 * shared by the whole process, so the fixture sets them up and puts them back, and two fixtures
 * must not be alive together.
 */
#include "core/AppPaths.h"
#include "session/AppState.h"
#include "startup/Frm_Setari.h"
#include "startup/SettingsForm.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsDefaults.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsStore.h"
#include "support/Click.h"
#include "support/ReportCatalogueRows.h"
#include "support/TestServer.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tarvix;
using namespace tarvix::settings;
using tarvix::test::click;
using tarvix::ui::MessageBox;

namespace {

constexpr quint32 HKLM = SettingsCatalogue::Root;

// The local settings file, refusing to store one value name (a full disc, a locked file).
class FailingBackend : public LocalSettingsBackend {
public:
    explicit FailingBackend(QString refused) : m_refused(std::move(refused)) {}
    // Throws before the base class is reached, so a refused value keeps what the file already
    // held. Only the value name is compared, not the key path, so the same name in another group
    // would be refused as well.
    void SettingsSetValueChecked(quint32 root, const QString& keyPath, const QString& valueName,
                                 const QVariant& value, int type) override
    {
        if (valueName == m_refused)
            throw SettingsError(QStringLiteral("fisier blocat"));
        LocalSettingsBackend::SettingsSetValueChecked(root, keyPath, valueName, value, type);
    }

private:
    QString m_refused;
};

// A temporary data folder whose local settings file holds the defaults and a server group, a
// report folder with Export.xml, Import.xml and Deblocari.xml (no Registre.xml), and a
// scripted message box.
struct Fixture {
    // The order matters: data folder, settings file, store, then values, because the static helper
    // set and the defaults both write through the installed store. An empty refusedValue selects
    // the ordinary backend.
    explicit Fixture(const QString& refusedValue = QString())
    {
        AppPaths::setDataFolder(dir.path());
        LocalSettingsBackend::ensureLocalSettingsFile(AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite")));
        // The branches have different pointer types. This compiles because a unique_ptr to
        // FailingBackend converts to one to LocalSettingsBackend, which then converts to the
        // SettingsBackend pointer.
        std::unique_ptr<SettingsBackend> local = refusedValue.isEmpty()
                                                     ? std::make_unique<LocalSettingsBackend>()
                                                     : std::make_unique<FailingBackend>(refusedValue);
        // The store takes over both backends. With the callback fixed at false the tests rely on
        // writes going to the local backend: failedWriteIsReported sees its refusal only if they
        // pass through it.
        SettingsStore::installInstance(std::make_unique<SettingsStore>(
            std::make_unique<NativeSettingsBackend>(dir.filePath(QStringLiteral("Tarvix.conf"))), std::move(local),
            [] { return false; }));
        // Runs before the set calls below, so that their values win over a default of the same
        // name.
        SettingsDefaults::WriteDefaultSettings();
        set("MSSQL", "ServerName", QStringLiteral("(local)"));
        set("MSSQL", "DataBaseName", QStringLiteral("ComunTarv"));
        set("MSSQL", "WinNTSecurity", QStringLiteral("1"));

        reportFolder = dir.filePath(QStringLiteral("Rapoarte"));
        QDir().mkpath(reportFolder);
        // okStopsOnBadInput deletes Deblocari.xml again to make the folder check fail; the other
        // tests need all three files for OK to get through.
        for (const char* name : {"Export.xml", "Import.xml", "Deblocari.xml"}) {
            QFile file(reportFolder + QLatin1Char('/') + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
            file.write("<Report/>");
        }
        set("Diverse", "ReportDefinitionPath", reportFolder + QLatin1Char('/'));

        // A new state drops what an earlier test left in the singleton. The text "neschimbat" is a
        // marker: a test that still reads it after a click knows that the dialog did not refresh
        // the state.
        AppState::instance() = AppState();
        AppState::instance().ReportDefinitionFolder = QStringLiteral("neschimbat");
        // With a script installed a message is logged instead of waiting for the user, so a click
        // on OK returns. The log is emptied afterwards so that its size counts this test's
        // messages alone.
        MessageBox::installScript();
        MessageBox::clearLog();
    }
    // The members are destroyed after this body has run, so the temporary folder is removed only
    // when the store that works on files inside it has been dropped. The colour chooser is a
    // static of the dialog class and would otherwise carry a test's lambda into the next test.
    ~Fixture()
    {
        Frm_Setari::chooseColour = nullptr;
        MessageBox::removeScript();
        AppState::instance() = AppState();
        SettingsStore::installInstance(nullptr);
    }

    // Text is the default type, so numbers and ticks are passed as strings such as "3" or "1"; the
    // colour in loadShowsStoredValues passes Number explicitly.
    static void set(const char* group, const char* name, const QVariant& value, int type = SettingsValueType::Text)
    {
        SettingsStore::instance().SettingsSetValue(HKLM, SettingsCatalogue::groupKey(QLatin1String(group)),
                                                   QLatin1String(name), value, type);
    }
    // Converting to text lets values of either type be compared in one way: a colour stored as the
    // number 0x563412 comes back as "5649426".
    static QString stored(const char* group, const char* name)
    {
        return SettingsConversion::toText(SettingsStore::instance().SettingsGetValue(
            HKLM, SettingsCatalogue::groupKey(QLatin1String(group)), QLatin1String(name)));
    }

    // Every value the dialog shows, as stored, by control name.
    static QMap<QString, QString> snapshot(const Frm_Setari& dialog)
    {
        QMap<QString, QString> values;
        // The search goes through nested children too, so controls on tabs that are not shown are
        // included.
        for (const QWidget* w : dialog.findChildren<QWidget*>()) {
            // Widgets that stand for no setting give an empty result here and are skipped.
            const auto setting = SettingsForm::settingOf(w->objectName());
            if (!setting)
                continue;
            // The value comes from the store and not from the widget. Two snapshots are therefore
            // equal even when the boxes were edited in between, as long as nothing was saved.
            values.insert(w->objectName(),
                          SettingsConversion::toText(SettingsStore::instance().SettingsGetValue(
                              HKLM, SettingsForm::keyOf(setting->group), setting->valueName)));
        }
        return values;
    }

    // A common database with two catalogue reports, as the application's common connection.
    void openCommon(test::TestServer& server)
    {
        db::Database common = server.createCommon();
        // Clears the catalogue first so that the ids 1 and 2 inserted next cannot meet existing
        // rows.
        test::clearReportCatalogue(common);
        // One report has an old path and the other has NULL, so a test can see that saving fills
        // in both and that a refused OK leaves both as they were.
        common.exec(QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, XML_PATH) VALUES (?, ?, ?), (?, ?, ?)"),
                    {1, QStringLiteral("Export"), QStringLiteral("C:\\Vechi\\"), 2, QStringLiteral("Import"),
                     QVariant()});
        AppState::instance().CommonConnection = common;
    }
    static QStringList reportPaths()
    {
        // Sorting by REP_ID fixes the positions: Export first, Import second. A NULL path turns
        // into an empty string, so the untouched catalogue reads as "C:\Vechi\" and "".
        const db::ResultSet rs = AppState::instance().CommonConnection.query(
            QStringLiteral("SELECT XML_PATH FROM Reports ORDER BY REP_ID"));
        QStringList paths;
        for (int i = 0; i < rs.rowCount(); ++i)
            paths << rs.value(i, 0).toString();
        return paths;
    }

    QTemporaryDir dir;
    QString reportFolder; // without its final separator
    int savedCalls = 0;
    // Counts the saves the dialog announces.
    void watch(Frm_Setari& dialog)
    {
        // The lambda holds a pointer to this fixture and has no context object, so the dialog must
        // be destroyed first. Declaring the dialog after the fixture, as the tests do, ensures it.
        QObject::connect(&dialog, &Frm_Setari::settingsSaved, [this] { ++savedCalls; });
    }
};

// Looks the control up by type and object name at any depth. A missing control ends the whole test
// program through qFatal, so callers use the pointer without checking it.
template <class T>
T* control(const QWidget& dialog, const QString& name)
{
    T* c = dialog.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

QLineEdit* textBox(const QWidget& dialog, const char* name)
{
    return control<QLineEdit>(dialog, QLatin1String(name));
}

// The dialog completes a folder with the platform's own separator, so expected paths are built
// from this and not from a fixed slash.
const QString Sep = QDir::separator();

} // namespace

class TestFrmSetari : public QObject {
    Q_OBJECT

private slots:
    // All values are stored before the dialog is constructed, and the dialog is never shown:
    // construction alone has to fill the controls.
    void loadShowsStoredValues()
    {
        Fixture f;
        f.set("Zecimale", "ZecRotLEI", QStringLiteral("3"));
        // The red part sits in the lowest byte: 0x563412 splits into blue 0x56, green 0x34 and red
        // 0x12, which is why the swatch is compared with QColor(0x12, 0x34, 0x56) below.
        f.set("Culori", "Meniu_Color", 0x563412, SettingsValueType::Number);
        f.set("Diverse", "TermeneLaPornire", QStringLiteral("0"));
        f.set("Diverse", "ColetRovevLung", QStringLiteral("1"));
        f.set("Diverse", "UseRestrictii", QStringLiteral("poate")); // cannot be shown: left cleared
        f.set("ASY", "AsyPath", QStringLiteral("D:\\ASY\\"));

        Frm_Setari dialog;
        f.watch(dialog);
        QCOMPARE(dialog.objectName(), QStringLiteral("Frm_Setari"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Setari"));
        QVERIFY(dialog.isModal());
        auto* tabs = control<QTabWidget>(dialog, QStringLiteral("TabSetari"));
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(4), QStringLiteral("Diverse - Altele"));
        QCOMPARE(tabs->tabToolTip(2), QStringLiteral("Coluri folosite ca fundal"));

        QCOMPARE(textBox(dialog, "MSSQL_ServerName")->text(), QStringLiteral("(local)"));
        QCOMPARE(textBox(dialog, "MSSQL_DataBaseName")->text(), QStringLiteral("ComunTarv"));
        // Integrated security exists on this platform: the stored state is kept.
        QVERIFY(control<QCheckBox>(dialog, QStringLiteral("MSSQL_WinNTSecurity"))->isChecked());
        QCOMPARE(textBox(dialog, "Zecimale_ZecRotLEI")->text(), QStringLiteral("3"));
        // Nothing in this test sets this value, so the 2 comes from the defaults; the 873 for
        // Diverse_VamaIntrare does too.
        QCOMPARE(textBox(dialog, "Zecimale_ZecRotValuta")->text(), QStringLiteral("2"));
        QCOMPARE(textBox(dialog, "ASY_AsyPath")->text(), QStringLiteral("D:\\ASY\\"));
        QCOMPARE(textBox(dialog, "Diverse_VamaIntrare")->text(), QStringLiteral("873"));
        // The path appears exactly as stored, with the slash the fixture appended, whatever
        // separator the platform uses.
        QCOMPARE(textBox(dialog, "Diverse_ReportDefinitionPath")->text(), f.reportFolder + QLatin1Char('/'));
        QVERIFY(!control<QCheckBox>(dialog, QStringLiteral("Diverse_TermeneLaPornire"))->isChecked());
        QVERIFY(control<QCheckBox>(dialog, QStringLiteral("Diverse_ColetRovevLung"))->isChecked());
        // The default for this value is 1, as okSavesAndRefreshes reads it back without touching
        // it. A cleared box therefore shows that unreadable text does not fall back to the
        // default.
        QVERIFY(!control<QCheckBox>(dialog, QStringLiteral("Diverse_UseRestrictii"))->isChecked());
        QCOMPARE(Frm_Setari::swatchColour(control<QLabel>(dialog, QStringLiteral("Culori_Meniu_Color"))),
                 QColor(0x12, 0x34, 0x56));
        QCOMPARE(Frm_Setari::swatchColour(control<QLabel>(dialog, QStringLiteral("Culori_EvenRowStyle_BackColor"))),
                 QColor(0xE0, 0xE0, 0xE0));
    }

    // A failed check is shown under "EROARE" and nothing is saved: neither the settings,
    // nor the application state, nor the report catalogue.
    void okStopsOnBadInput_data()
    {
        // Every case runs once for each of the two engines. The folder is written as %1 because it
        // is not known until the test has built its fixture.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // %1: the report folder
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " empty Cod Vama") << engine << "Diverse_VamaIntrare" << ""
                                                 << "Cod Vama  -  Obligatoriu de completat !";
            // The text is a single blank, so this row shows that a required box holding only white
            // space counts as empty.
            QTest::newRow(e + " blank server") << engine << "MSSQL_ServerName" << " "
                                               << "Nume Server  -  Obligatoriu de completat !";
            QTest::newRow(e + " lei not a number") << engine << "Zecimale_ZecRotLEI" << "abc"
                                                   << "Calcul valori LEI nr. zecimale - NU ESTE NUMAR";
            QTest::newRow(e + " missing Deblocari") << engine << "Diverse_ReportDefinitionPath" << "%1"
                                                    << "Nu exista fisierul: %1" + Sep + "Deblocari.xml";
        }
    }
    void okStopsOnBadInput()
    {
        TARVIX_ENGINE();
        QFETCH(QString, controlName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        test::TestServer server(engine);
        TARVIX_DB(f.openCommon(server));
        // Has to come after the fixture, which creates the file, and before the click, which looks
        // for it.
        if (message.contains(QStringLiteral("Deblocari")))
            QVERIFY(QFile::remove(f.reportFolder + QStringLiteral("/Deblocari.xml")));

        Frm_Setari dialog;
        f.watch(dialog);
        dialog.show();
        // Taken before the box is edited; the comparison after the click then proves that the
        // failed check came before any write.
        const QMap<QString, QString> before = Fixture::snapshot(dialog);
        // Rows without %1 pass through the replacement unchanged. For the Deblocari row the box
        // receives the folder without a final separator, while the expected message contains one.
        textBox(dialog, qPrintable(controlName))->setText(text.replace(QStringLiteral("%1"), f.reportFolder));
        click(dialog, "CmdOK");

        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, message.replace(QStringLiteral("%1"), f.reportFolder));
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Fixture::snapshot(dialog), before);
        QCOMPARE(AppState::instance().ReportDefinitionFolder, QStringLiteral("neschimbat"));
        QCOMPARE(Fixture::reportPaths(), (QStringList{QStringLiteral("C:\\Vechi\\"), QString()}));
        QCOMPARE(f.savedCalls, 0);
        if (controlName == SettingsForm::reportFolderControl()) // the separator stays added
            QCOMPARE(textBox(dialog, "Diverse_ReportDefinitionPath")->text(), f.reportFolder + Sep);
    }

    // With several boxes empty, one message names them all by their labels in the form's
    // order: tab by tab, then down each tab, whichever tab is shown.
    void requiredBoxesInFormOrder_data()
    {
        // The boxes are emptied in a different order from the one expected in the message. In the
        // first row Diverse_VamaIntrare is cleared first, yet the label of MSSQL_DataBaseName has
        // to lead.
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<int>("shownTab");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("first and last tab") << QStringList{"Diverse_VamaIntrare", "MSSQL_DataBaseName"} << 0
                                            << QStringList{"Nume BazaDate Comuna", "Cod Vama"};
        QTest::newRow("last tab shown") << QStringList{"Diverse_VamaIntrare", "ASY_JudetCod", "Zecimale_NrZecTaxare"}
                                        << 4 << QStringList{"Calcul taxare nr. zecimale", "Cod Judet", "Cod Vama"};
        QTest::newRow("one tab") << QStringList{"Zecimale_NrZecTaxare", "Zecimale_ZecRotValuta"} << 1
                                 << QStringList{"Calcul valori in valuta nr. zecimale", "Calcul taxare nr. zecimale"};
    }
    void requiredBoxesInFormOrder()
    {
        QFETCH(QStringList, emptied);
        QFETCH(int, shownTab);
        QFETCH(QStringList, named);
        Fixture f;
        // No common database is opened for this test; the required-field check is expected to stop
        // OK before one is needed.
        Frm_Setari dialog;
        f.watch(dialog);
        dialog.show();
        control<QTabWidget>(dialog, QStringLiteral("TabSetari"))->setCurrentIndex(shownTab);
        for (const QString& name : emptied)
            textBox(dialog, qPrintable(name))->clear();
        click(dialog, "CmdOK");
        QCOMPARE(MessageBox::log().size(), 1);
        QStringList lines;
        for (const QString& label : named)
            lines << label + QStringLiteral("  -  Obligatoriu de completat !");
        // The lines are joined with \r\n into one text, whereas the list of failed writes in
        // failedWriteIsReported uses a plain \n.
        QCOMPARE(MessageBox::log().first().text, lines.join(QStringLiteral("\r\n")));
        QVERIFY(dialog.isVisible());
    }

    void okSavesAndRefreshes_data() { test::addEngineRows(); }
    void okSavesAndRefreshes()
    {
        TARVIX_ENGINE();
        Fixture f;
        test::TestServer server(engine);
        TARVIX_DB(f.openCommon(server));

        Frm_Setari dialog;
        f.watch(dialog);
        dialog.show();
        textBox(dialog, "Zecimale_ZecRotLEI")->setText(QStringLiteral("7")); // above the hint's 6: accepted
        textBox(dialog, "Diverse_VamaIntrare")->setText(QStringLiteral("874"));
        textBox(dialog, "Diverse_ReportDefinitionPath")->setText(f.reportFolder); // no final separator
        control<QCheckBox>(dialog, QStringLiteral("Diverse_TermeneLaPornire"))->setChecked(false);
        // Answers the colour question without opening a dialog. CmdSelCuloare1 belongs to the
        // Culori_Meniu_Color swatch, and the chosen colour has to come back from the store as
        // 0x563412.
        Frm_Setari::chooseColour = [](QWidget*) { return QColor(0x12, 0x34, 0x56); };
        click(dialog, "CmdSelCuloare1");
        click(dialog, "CmdOK");

        // value(0) is used because, unlike first(), it is valid on an empty log, so the message
        // can be built whether or not the check fails.
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.savedCalls, 1);

        const QString folder = f.reportFolder + Sep;
        QCOMPARE(Fixture::stored("Zecimale", "ZecRotLEI"), QStringLiteral("7"));
        QCOMPARE(Fixture::stored("Diverse", "VamaIntrare"), QStringLiteral("874"));
        QCOMPARE(Fixture::stored("Diverse", "TermeneLaPornire"), QStringLiteral("0"));
        // This box was not touched; its value must survive the save, as must the two server
        // settings checked below.
        QCOMPARE(Fixture::stored("Diverse", "UseRestrictii"), QStringLiteral("1"));
        QCOMPARE(Fixture::stored("Diverse", "ReportDefinitionPath"), folder);
        QCOMPARE(Fixture::stored("Culori", "Meniu_Color"), QString::number(0x563412));
        QCOMPARE(Fixture::stored("MSSQL", "ServerName"), QStringLiteral("(local)"));
        QCOMPARE(Fixture::stored("MSSQL", "WinNTSecurity"), QStringLiteral("1"));
        // Both reports get the new folder, the one with an old path and the one that had NULL, and
        // both with the separator that was not typed.
        QCOMPARE(Fixture::reportPaths(), (QStringList{folder, folder}));

        const AppState& state = AppState::instance();
        QCOMPARE(state.ReportDefinitionFolder, folder);
        QCOMPARE(int(state.LeiRoundingDecimals), 7);
        QCOMPARE(state.DefaultCustomsOffice, QStringLiteral("874"));
        QVERIFY(!state.ShowDeadlinesAtLogin);
        QCOMPARE(state.MenuBackColor, 0x563412u);
        QCOMPARE(state.EvenRowBackColor, 0xE0E0E0u);
        // The server settings are not copied into the state before the next start.
        QCOMPARE(state.SqlServerName, QString());
    }

    // The parcel's copy destination may stay empty (no folder chosen); a folder typed reaches the
    // session as typed.
    void parcelDestination_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("none") << QString();
        QTest::newRow("folder") << QStringLiteral("/media/stick");
    }
    void parcelDestination()
    {
        QFETCH(QString, typed);
        Fixture f;
        test::TestServer server(db::Engine::Sqlite);
        TARVIX_DB(f.openCommon(server));
        Frm_Setari dialog;
        dialog.show();
        QCOMPARE(textBox(dialog, "Diverse_ColetDestinatie")->text(), QString());
        // The parcel folder gets no such completion: "/media/stick" is expected back without a
        // final separator, in the store and in the state.
        textBox(dialog, "Diverse_ReportDefinitionPath")->setText(f.reportFolder);
        textBox(dialog, "Diverse_ColetDestinatie")->setText(typed);
        click(dialog, "CmdOK");
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
        QCOMPARE(Fixture::stored("Diverse", "ColetDestinatie"), typed);
        QCOMPARE(AppState::instance().ParcelDestination, typed);
    }

    // A value the store refuses is reported with the others that failed; the rest is saved
    // and the dialog stays open with the user's input.
    void failedWriteIsReported()
    {
        // Refuses exactly one value, so the test can tell a failed setting from the others that
        // are written in the same click.
        Fixture f(QStringLiteral("VamaIntrare"));
        Frm_Setari dialog;
        f.watch(dialog);
        dialog.show();
        textBox(dialog, "Zecimale_ZecRotLEI")->setText(QStringLiteral("5"));
        textBox(dialog, "Diverse_VamaIntrare")->setText(QStringLiteral("874"));
        click(dialog, "CmdOK");

        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown& shown = MessageBox::log().first();
        QCOMPARE(shown.title, QStringLiteral("EROARE"));
        QCOMPARE(shown.icon, MessageBox::Icon::Error);
        // Each failed value gives one line, made of the control name and the text of the
        // SettingsError that the backend threw.
        QCOMPARE(shown.text, QStringLiteral("Urmatoarele setari nu au putut fi salvate:\n"
                                            "Diverse_VamaIntrare - fisier blocat"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(textBox(dialog, "Diverse_VamaIntrare")->text(), QStringLiteral("874"));
        // The store still has the default 873 while the box shows the typed 874, so the user can
        // correct or retry.
        QCOMPARE(Fixture::stored("Diverse", "VamaIntrare"), QStringLiteral("873"));
        QCOMPARE(Fixture::stored("Zecimale", "ZecRotLEI"), QStringLiteral("5"));
        // The state is refreshed with what could be saved although the dialog did not close.
        QCOMPARE(int(AppState::instance().LeiRoundingDecimals), 5);
    }

    // Colours chosen and text typed before Cancel are forgotten; a cancelled colour dialog
    // leaves its swatch alone.
    void cancelSavesNothing()
    {
        Fixture f;
        Frm_Setari dialog;
        f.watch(dialog);
        dialog.show();
        const QMap<QString, QString> before = Fixture::snapshot(dialog);
        auto* even = control<QLabel>(dialog, QStringLiteral("Culori_EvenRowStyle_BackColor"));
        auto* odd = control<QLabel>(dialog, QStringLiteral("Culori_OddRowStyle_BackColor"));
        const QColor oddBefore = Frm_Setari::swatchColour(odd);

        Frm_Setari::chooseColour = [](QWidget*) { return QColor(Qt::red); };
        click(dialog, "CmdSelCuloare2");
        // An invalid QColor stands for a cancelled choice. CmdSelCuloare2 changes the even-row
        // swatch and CmdSelCuloare3 the odd-row one.
        Frm_Setari::chooseColour = [](QWidget*) { return QColor(); }; // the user cancels
        click(dialog, "CmdSelCuloare3");
        // Confirms that the first choice did reach its swatch; without this the unchanged snapshot
        // after Cancel would prove little.
        QCOMPARE(Frm_Setari::swatchColour(even), QColor(Qt::red));
        QCOMPARE(Frm_Setari::swatchColour(odd), oddBefore);

        textBox(dialog, "Diverse_VamaIntrare")->setText(QStringLiteral("999"));
        click(dialog, "CmdCancel");

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(Fixture::snapshot(dialog), before);
        QCOMPARE(f.savedCalls, 0);
        QCOMPARE(AppState::instance().ReportDefinitionFolder, QStringLiteral("neschimbat"));
    }

    void reportFolderSeparator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // Only a missing separator is added: "/r" becomes "/r" plus the platform's own.
        QTest::newRow("none") << "/r" << "/r" + Sep;
        QTest::newRow("slash") << "/r/" << "/r/";
        // A backslash counts as a final separator on every platform, so "C:\r\" is left alone even
        // where the native separator is a slash.
        QTest::newRow("backslash") << "C:\\r\\" << "C:\\r\\";
    }
    void reportFolderSeparator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(SettingsForm::withFinalSeparator(typed), saved);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFrmSetari)
#include "tst_frm_setari.moc"
