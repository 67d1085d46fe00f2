/*
 * Runs the maintenance commands against a freshly built firm database and judges them by what they
 * leave behind: the logged message boxes, the windows loaded in the registry and the procedures
 * called. The database tests build a TempInstallation, a TestServer and an AdminSession in that
 * order, shape the data, call one command and then read the shared singletons. Because those
 * singletons outlive a single test, init() puts the real anomaly procedures back and empties the
 * call list before each run. Anomalies are not produced from real stock data: setAnomalies() swaps
 * a view for one with a fixed number of rows.
 */
#include "AdminFixture.h"
#include "database/EngineDialect.h"
#include "database/Dialect.h"
#include "support/TempInstallation.h"

#include "administration/logic/AccessCode.h"
#include "administration/MaintenanceCommands.h"
#include "stock/logic/AnomaliesRequest.h"
#include "stock/logic/AnomalyProcedures.h"
#include "database/procedures/AllProcedures.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"

#include <QTest>
#include <QVBoxLayout>

using namespace tarvix;
using namespace tarvix::test;
using admin::MaintenanceCommands;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// Gives an anomaly view `rows` rows in place of its rule.
void setAnomalies(const db::Database& firm, const QString& view, int rows)
{
    // Each row becomes a SELECT of its own number, so two rows give "SELECT 1 AS Nr UNION ALL
    // SELECT 2 AS Nr".
    QStringList selects;
    for (int i = 1; i <= rows; ++i)
        selects << QStringLiteral("SELECT %1 AS Nr").arg(i);
    // The view has to exist already, since the DROP has no IF EXISTS, and it has to go first
    // because CREATE VIEW does not replace a view of the same name.
    firm.exec(QStringLiteral("DROP VIEW ") + view);
    // With no rows the joined text would be empty and the CREATE VIEW would have no body, so a
    // SELECT with a false condition stands in: the view keeps its Nr column and returns nothing.
    firm.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(view, rows ? selects.join(QStringLiteral(" UNION ALL "))
                                                                   : QStringLiteral("SELECT 1 AS Nr WHERE 1 = 0")));
}

// Stand-ins for the windows of later subsystems.
QWidget* fakeWindow(const QString& name)
{
    // Created without a parent, so its lifetime is up to whoever asked for it.
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

// The anomaly list as the command sees it: it takes its request and keeps the kinds handed.
class AnomaliesWindow : public QWidget {
public:
    using Request = AnomaliesRequest;
    // The name comes from the request type instead of a literal. The anomalies test looks the
    // window up as "Frm_Anomalii", so the name derived here has to be that one.
    AnomaliesWindow() { setObjectName(ui::windowNameOf<Request>()); }
    void apply(const Request& request) { kinds = request.kinds; }
    QStringList kinds;
};

// The names of the repair procedures in the order they ran. It lives at file level because the
// lambdas that fill it stay in the procedure registry after the test function has returned.
QStringList calls;

} // namespace

// QtTest runs initTestCase() once, then init() before every test function and again before every
// data row. A slot ending in _data supplies the rows for the test whose name it extends.
class TestMaintenance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto& r = WindowRegistry::instance();
        // The lambda copies only the pointer, which stays valid after the loop because it points
        // to a string literal. The factories are registered once and serve all the tests.
        for (const char* name : {"Frm_Calculeaza_Valuta_Toate", "Frm_Alta"})
            r.registerFactory(QLatin1String(name), [name] { return fakeWindow(QLatin1String(name)); });
        r.registerWindow<AnomaliesWindow>();
    }
    void init()
    {
        // A test may replace a procedure; every test starts from the real ones.
        stock::registerAnomalyProcedures(db::ProcedureRegistry::instance());
        calls.clear();
    }

    void reindexCountsTheFirmTables_data() { addEngineRows(); }
    void reindexCountsTheFirmTables()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        // The expected number is asked of the engine's own table list, so the test keeps holding
        // when the firm schema gains or loses tables.
        const auto tables = session.firm.engineDialect().tablesOf(session.firm).size();
        // Guards the comparison below: with an empty table list a command that reindexed nothing
        // would report 0 and still match.
        QVERIFY(tables >= 2);
        MaintenanceCommands::reindex();
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().at(0).text, QStringLiteral("Tabele REINDEXATE : %1").arg(tables));
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("Mesaj"));

        // A database the session cannot open: the error with its number.
        MessageBox::clearLog();
        // The command is pointed at another firm through the shared AppState. The log was emptied
        // first, so the single message counted below belongs to this second run.
        AppState::instance().FirmDatabaseName = QStringLiteral("Nu_Exista");
        MaintenanceCommands::reindex();
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare : ")));
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("EROARE"));
    }

    void quickCheck_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString ok = QStringLiteral("Verificare OK");
        const QString problems = QStringLiteral("PROBLEME - Rulati din meniu : Intretinere --> Diferente-Anomalii");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            // The two outcomes differ in the title's letter case as well, "Mesaj" when clean and
            // "MESAJ" when there are problems, and QCOMPARE tells them apart.
            QTest::newRow(qPrintable(name + " clean")) << e << 0 << ok << QStringLiteral("Mesaj");
            QTest::newRow(qPrintable(name + " duplicates")) << e << 2 << problems << QStringLiteral("MESAJ");
        }
    }
    void quickCheck()
    {
        TARVIX_ENGINE();
        QFETCH(int, duplicates);
        QFETCH(QString, text);
        QFETCH(QString, title);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        // Only this view is replaced; the consumption and unit views keep their own rule over the
        // new firm.
        setAnomalies(session.firm, QStringLiteral("Duplicate_DVOT_Count"), duplicates);
        MaintenanceCommands::quickCheck();
        QCOMPARE(shownTexts(), QStringList{text});
        QCOMPARE(MessageBox::log().at(0).title, title);
    }

    void anomalies_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // The three counts go by position to the views listed in anomalies(): consumption
        // differences, unit differences, duplicates. In "UM only", {0, 2, 0} gives rows to the
        // second view alone.
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("items");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            QTest::newRow(qPrintable(name + " none")) << e << QList<int>{0, 0, 0} << QStringList();
            QTest::newRow(qPrintable(name + " UM only")) << e << QList<int>{0, 2, 0}
                                                         << QStringList{QStringLiteral("Diferente UM Supl")};
            QTest::newRow(qPrintable(name + " duplicates only")) << e << QList<int>{0, 0, 1}
                                                                 << QStringList{QStringLiteral("Duplicate DVOT")};
            // The counts 3, 1 and 2 still yield one name per kind, in the order of the views and
            // not by size: the window is handed kinds, not rows.
            QTest::newRow(qPrintable(name + " all")) << e << QList<int>{3, 1, 2}
                << QStringList{QStringLiteral("Diferente Consum"), QStringLiteral("Diferente UM Supl"),
                               QStringLiteral("Duplicate DVOT")};
        }
    }
    void anomalies()
    {
        TARVIX_ENGINE();
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, items);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const QStringList views = {QStringLiteral("DiferenteConsum"), QStringLiteral("DiferenteUMSupl"),
                                   QStringLiteral("Duplicate_DVOT_Count")};
        for (int i = 0; i < 3; ++i)
            setAnomalies(session.firm, views.at(i), counts.at(i));
        auto& registry = WindowRegistry::instance();
        // An unrelated window is loaded beforehand so that its absence afterwards shows the
        // command closes the windows that are open. This holds for every row, also when there is
        // nothing to display.
        registry.load(QStringLiteral("Frm_Alta"));

        MaintenanceCommands::anomalies();
        QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Alta")));
        if (items.isEmpty()) {
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("Nu Exista Diferente sau Anomalii, NIMIC DE AFISAT")});
            QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("MESAJ"));
            // With no anomalies the message takes the place of the list, which must not be loaded
            // at all.
            QVERIFY(!registry.isLoaded(QStringLiteral("Frm_Anomalii")));
        } else {
            QVERIFY(MessageBox::log().isEmpty());
            QVERIFY(registry.find(QStringLiteral("Frm_Anomalii"))->isVisible());
            // The registry hands back a plain widget. AnomaliesWindow has no Q_OBJECT, so
            // qobject_cast cannot be used here and dynamic_cast reaches its kinds.
            QCOMPARE(dynamic_cast<AnomaliesWindow*>(registry.find(QStringLiteral("Frm_Anomalii")))->kinds, items);
        }
    }

    void repair_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("consumption");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("called");
        // The order matters: it is compared with the recorded calls, so the consumption repair has
        // to run before the unit repair.
        const QStringList both = {QStringLiteral("ReparaDateDiferenteConsum"), QStringLiteral("ReparaDateDifUM")};
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            QTest::newRow(qPrintable(name + " nothing")) << e << 0 << 0 << 0
                << QStringList{QStringLiteral("Nu exista diferente, nimic de reparat")} << QStringList();
            // Four duplicates alone count as nothing to repair: no procedure is called and the
            // message is the same as for a firm without anomalies.
            QTest::newRow(qPrintable(name + " duplicates are not repaired")) << e << 0 << 0 << 4
                << QStringList{QStringLiteral("Nu exista diferente, nimic de reparat")} << QStringList();
            // The announced total is the sum of the two repairable kinds, 3 + 2 = 5.
            QTest::newRow(qPrintable(name + " 3 and 2")) << e << 3 << 2 << 0
                << QStringList{QStringLiteral("Numar de erori care se vor repara : 5\r\n"
                                              "Aveti rabdare operatiunea poate dura 5-6 minute"),
                               QStringLiteral("Reparare Terminata")}
                << both;
        }
    }
    void repair()
    {
        TARVIX_ENGINE();
        QFETCH(int, consumption);
        QFETCH(int, units);
        QFETCH(int, duplicates);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, called);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        setAnomalies(session.firm, QStringLiteral("DiferenteConsum"), consumption);
        setAnomalies(session.firm, QStringLiteral("DiferenteUMSupl"), units);
        setAnomalies(session.firm, QStringLiteral("Duplicate_DVOT_Count"), duplicates);
        auto& registry = db::ProcedureRegistry::instance();
        for (const QString& name : {QStringLiteral("ReparaDateDiferenteConsum"), QStringLiteral("ReparaDateDifUM")})
            registry.add(name, 0, [name](const db::Database&, QVariantList&) {
                calls << name;
                return db::ResultSet();
            });
        MaintenanceCommands::repair();
        QCOMPARE(shownTexts(), texts);
        // Compares order as well as content, and for the rows with nothing to repair demands that
        // the list is empty.
        QCOMPARE(calls, called);
    }

    void repairFailureStopsAndReports_data() { addEngineRows(); }
    void repairFailureStopsAndReports()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        setAnomalies(session.firm, QStringLiteral("DiferenteConsum"), 1);
        setAnomalies(session.firm, QStringLiteral("DiferenteUMSupl"), 1);
        // Only the second repair is replaced. The first stays real, so it is the one that meets
        // the invented row and fails.
        db::ProcedureRegistry::instance().add(QStringLiteral("ReparaDateDifUM"), 0, [](const db::Database&, QVariantList&) {
            calls << QStringLiteral("ReparaDateDifUM");
            return db::ResultSet();
        });
        // The repair of the consumption differences cannot repair rows it does not know: it
        // fails, and the second repair does not run.
        MaintenanceCommands::repair();
        const QStringList texts = shownTexts();
        // A successful repair also shows two messages, but its second is "Reparare Terminata";
        // here the error takes that place and names the procedure that failed.
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(1).startsWith(QStringLiteral("Eroare: ")));
        QVERIFY(texts.at(1).contains(QStringLiteral("ReparaDateDiferenteConsum")));
        QVERIFY(calls.isEmpty());
    }

    void recalculateAllAccessCode_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        const QVariant none;
        // The "hash:" prefix is a marker of this test only: the body cuts it off and stores the
        // rest through AccessCode::store(). A value without it is written to the settings as it
        // stands.
        const QVariant own = QStringLiteral("hash:12345678");
        const QVariant byHand = QStringLiteral("87654321");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString n = TestServer::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "default code")) << e << none << false << QStringLiteral("20072007") << true;
            // This row and the next show that the typed text is compared as it is: one blank
            // before or after the right code is enough to refuse it.
            QTest::newRow(qPrintable(n + "blank before")) << e << none << false << QStringLiteral(" 20072007") << false;
            QTest::newRow(qPrintable(n + "blank after")) << e << none << false << QStringLiteral("20072007 ") << false;
            QTest::newRow(qPrintable(n + "empty")) << e << none << false << QString() << false;
            // The typed code is the right one, so only the Cancel answer can keep the window from
            // opening.
            QTest::newRow(qPrintable(n + "cancelled")) << e << none << true << QStringLiteral("20072007") << false;
            QTest::newRow(qPrintable(n + "own code")) << e << own << false << QStringLiteral("12345678") << true;
            // Once a firm has its own code, the default one no longer opens the window.
            QTest::newRow(qPrintable(n + "default after own")) << e << own << false << QStringLiteral("20072007") << false;
            QTest::newRow(qPrintable(n + "code set by hand")) << e << byHand << false << QStringLiteral("87654321") << true;
        }
    }
    void recalculateAllAccessCode()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, stored);
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const auto& store = settings::SettingsStore::instance();
        const QString text = stored.toString();
        if (text.startsWith(QStringLiteral("hash:"))) {
            // Skips the five characters of the marker and stores the code the way the program
            // does.
            admin::AccessCode::store(text.mid(5), store);
        } else if (stored.isValid()) {
            // Writes the code as plain text, past AccessCode, after creating its key. An invalid
            // value takes neither branch and leaves the installation without a stored code.
            store.SettingsCreateKey(settings::SettingsCatalogue::Root, admin::AccessCode::settingKey());
            store.SettingsSetValue(settings::SettingsCatalogue::Root, admin::AccessCode::settingKey(),
                                   admin::AccessCode::settingName(), text, 1);
        }
        auto& registry = WindowRegistry::instance();
        registry.load(QStringLiteral("Frm_Alta"));
        // Exactly one answer is prepared, for the code prompt, and it has to be in place before
        // the command asks.
        MessageBox::installScript({{cancel ? MessageBox::Answer::Cancel : MessageBox::Answer::Ok, typed}});

        MaintenanceCommands::recalculateAll();
        // The prompt is the only box in every row, so a refused code ends the command without a
        // message.
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).isInput);
        QCOMPARE(MessageBox::log().at(0).text, QStringLiteral("PAROLA"));
        QCOMPARE(MessageBox::log().at(0).title, MessageBox::programTitle());
        QCOMPARE(registry.isLoaded(QStringLiteral("Frm_Calculeaza_Valuta_Toate")), opens);
        // Unlike the anomaly list, this command leaves other open windows alone, whether or not
        // the code is accepted.
        QVERIFY(registry.isLoaded(QStringLiteral("Frm_Alta")));

        // The code is kept only as a salted hash, also one first set by hand.
        const QString kept = store.SettingsGetValue(settings::SettingsCatalogue::Root, admin::AccessCode::settingKey(),
                                                    admin::AccessCode::settingName()).toString();
        // Trimming lets the rows with a blank be checked for the code itself. An empty text is
        // contained in any string, so that row has to be let through separately.
        QVERIFY(!kept.contains(typed.trimmed()) || typed.trimmed().isEmpty());
    }

    // The local settings file that holds the code is missing: the error is shown and the
    // command ends; nothing opens.
    void recalculateAllSettingsFileMissing()
    {
        TempInstallation inst;
        TestServer ts(db::Engine::Sqlite);
        AdminSession session(ts);
        // The native settings file stays the installation's own; only the local one points into a
        // subfolder that this test does not create.
        settings::SettingsStore::installInstance(std::make_unique<settings::SettingsStore>(
            std::make_unique<settings::NativeSettingsBackend>(inst.nativeFile()),
            std::make_unique<settings::LocalSettingsBackend>(inst.path() + QStringLiteral("/lipsa/reg.sqlite")),
            [] { return false; }));
        MessageBox::installScript({{MessageBox::Answer::Ok, QStringLiteral("20072007")}});

        MaintenanceCommands::recalculateAll();
        // The prompt comes first and the error second, so the missing file comes to light only
        // after the code has been typed.
        QCOMPARE(MessageBox::log().size(), 2);
        QVERIFY(MessageBox::log().at(0).isInput);
        QVERIFY2(MessageBox::log().at(1).text.startsWith(QStringLiteral("Eroare: ")), qPrintable(MessageBox::log().at(1).text));
        QCOMPARE(MessageBox::log().at(1).title, QStringLiteral("EROARE"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Calculeaza_Valuta_Toate")));
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
