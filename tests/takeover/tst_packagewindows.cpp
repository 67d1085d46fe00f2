/*
 * Drives the delivery and entry package windows through the window registry, on SQLite and on
 * PostgreSQL. A case builds a PackageDesk, which stores one model for each window and installs the
 * message script, then opens a window and works its named controls: choose the model, type the
 * path, click to read, click to take over. The outcome is checked in the window's state and
 * controls, in the texts the script recorded and in the firm's tables. Order matters: windows are
 * registered before the first case, models are stored before a window opens, and a file is read
 * before it is taken over.
 */
#include "ModelWindowsFixture.h"
#include "ReaderFixtures.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"

#include "takeover/Frm_Intrari_Preluare_Tampon_TOT.h"
#include "takeover/Frm_Livrari_Preluare_Tampon_TOT.h"
#include "takeover/TakeoverRegistration.h"
#include "takeover/logic/Staging.h"
#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "widgets/CommandButton.h"
#include "widgets/LookupCombo.h"
#include "core/Decimal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::test::ConsumptionFixture;

namespace {

// A package of deliveries as another system exports it, one position a line: number, date and
// recipient of the document, then position, article, quantity and value.
const QList<test::ModelColumnRow> kPackageColumns = {
    {1, QStringLiteral("Iesiri_Antet"), QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), 1},
    {2, QStringLiteral("Iesiri_Antet"), QStringLiteral("Document_Data"), QStringLiteral("TEXT"), 1},
    {3, QStringLiteral("Iesiri_Antet"), QStringLiteral("Cod_Destinatar"), QStringLiteral("TEXT"), 1},
    {1, QStringLiteral("Iesiri_Continut"), QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), 0},
    {2, QStringLiteral("Iesiri_Continut"), QStringLiteral("Document_Data"), QStringLiteral("TEXT"), 0},
    {4, QStringLiteral("Iesiri_Continut"), QStringLiteral("Pozitia"), QStringLiteral("NUMBER"), 0},
    {5, QStringLiteral("Iesiri_Continut"), QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"), 0},
    {6, QStringLiteral("Iesiri_Continut"), QStringLiteral("Cantitate"), QStringLiteral("NUMBER"), 0},
    {7, QStringLiteral("Iesiri_Continut"), QStringLiteral("Valoare_Valuta"), QStringLiteral("NUMBER"), 0},
};

// Two deliveries of MX to F1: P-1 of two positions (3 and 2 KG), P-2 of one (4 KG).
const QByteArray kPackageLines = "P-1;20.03.2024;F1;1;MX;3;30\n"
                                 "P-1;20.03.2024;F1;2;MX;2;20\n"
                                 "P-2;21.03.2024;F1;1;MX;4;40\n";

// A package window over the consumption fixture's firm, its messages answered by a script.
struct PackageDesk {
    // The fixture opens the firm for the given engine first, since the body writes both models
    // into it. One model is stored as LIVRARE and one as IMPORT, so a window that lists a single
    // model proves that it filters by kind. Both must be in place before openDeliveries() or
    // openEntries() runs.
    explicit PackageDesk(db::Engine engine) : f(engine)
    {
        test::copyModelWindowFiles();
        // Installed before a window can open, so that a message raised at any later step finds its
        // answer and is recorded for shownTexts() instead of waiting for a person.
        ui::MessageBox::installScript();
        // File columns 1 and 2 feed both the header and the content table, so each position line
        // carries the number and date of the document it belongs to. That is how two lines with
        // P-1 become one header with two positions.
        test::storeTextModelIn(f.firm, QStringLiteral("Pachet"), QStringLiteral("LIVRARE"), QStringLiteral(";"),
                               kPackageColumns);
        // This model has no columns because it only has to appear in the entries window's list;
        // read() chooses Pachet, never this one.
        test::storeTextModelIn(f.firm, QStringLiteral("Intrari"), QStringLiteral("IMPORT"), QStringLiteral(";"), {});
    }
    // The order of the three steps is the point. Windows close while the script can still answer
    // what they ask, their deletion is carried out next, and the script goes last. The body runs
    // before the members are destroyed, so the firm's database outlives the windows that use it.
    ~PackageDesk()
    {
        ui::WindowRegistry::instance().closeAll();
        // Objects released with deleteLater() normally wait for the event loop. Sending the
        // deferred deletions by hand makes them happen here, before the fixture goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::MessageBox::removeScript();
    }
    bool openDeliveries()
    {
        // The cast gives null when the registry returns nothing or a window of another type. The
        // function then returns false, and the QVERIFY around the call ends the case before a null
        // window is used.
        window = qobject_cast<PackageTakeOverWindow*>(
            ui::WindowRegistry::instance().open(DeliveryPackageTakeOverRequest{QStringLiteral("LIVRARE")}));
        return window;
    }
    bool openEntries()
    {
        window = qobject_cast<PackageTakeOverWindow*>(
            ui::WindowRegistry::instance().open(EntryPackageTakeOverRequest{QStringLiteral("IMPORT")}));
        return window;
    }

    template <class T = QWidget>
    T* control(const char* name) const
    {
        // Gives null when no child of that type has the name. The load test relies on this to
        // prove that the entries window lacks the deliveries' own controls; the other callers use
        // the result directly, so a renamed control would crash them rather than fail a check.
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Asks whether the control would be seen if the window itself were shown. The answer therefore
    // depends on the control and the parents between it and the window, not on whether the window
    // is on screen.
    bool shown(const char* name) const { return control(name)->isVisibleTo(window); }
    QString packageFile(const QByteArray& lines)
    {
        // The name is the same at each call, so a new package overwrites the one before. A path
        // kept from an earlier call stays valid but then leads to the latest content, which
        // threeStates() has to allow for.
        const QString path = dir.filePath(QStringLiteral("Pachet.csv"));
        test::writeBytes(path, lines);
        return path;
    }
    // Chooses the model, types the file, reads it.
    void read(const QString& path)
    {
        // QVERIFY returns from read() only. A model that cannot be chosen is recorded as a
        // failure, but the calling test goes on with its next line, so later failures in the same
        // case may follow from this one.
        QVERIFY(test::chooseInBox(control<ui::LookupCombo>("TDBSelectieModPreluare"), QStringLiteral("Pachet")));
        control<QLineEdit>("Txt_Fisier")->setText(path);
        test::click(window, QStringLiteral("CmdCitesteTOT"));
    }

    // Declared first, so it is built before the constructor body needs the firm and destroyed
    // after the other members.
    ConsumptionFixture f;
    QTemporaryDir dir;
    // A QPointer turns null by itself when the window is deleted. threeStates() uses this to see
    // that the closing button really got rid of the window, and the probe in runsAlone() to avoid
    // touching a window that is gone.
    QPointer<PackageTakeOverWindow> window;
};

// The label texts of the frame, in the order they stand.
QStringList frameLabels(const QWidget* frame)
{
    // Labels nested deeper inside the frame are left out. The order is that of the frame's child
    // list, not of the positions on screen, so adding a label in the middle or creating the labels
    // in another order changes what the load test compares.
    QStringList out;
    for (const QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

} // namespace

// The cases share no window or data: each builds its own PackageDesk on the engine of its row.
// What they do share is the window registry and the message script, which is why the desk closes
// its windows and removes its script at the end.
class TestPackageWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class, as the registry is a single instance. closeAll() in the
    // desk's destructor has to leave the registrations in place, since nothing registers the
    // windows again between cases.
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // Each window: its caption, its models only, the frame's labels, what it lacks, and the load
    // values.
    void loadsWithItsCaptionsAndDefaults_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("deliveries");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("labels");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(e + " deliveries"))
                << engine << true
                << "EXPORT - Preluare Date Externe - Pachete Intregi (SAP, AS400, Navision, etc)" << "Pachet"
                << QStringList{"VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa",
                               "Magazie de consum", "Fel marfa consum", "Destinatar", "Moneda", "Curs de schimb",
                               "Se vor obtine produse finite", "Se vor obtine deseuri", "Operatiune cu incasare",
                               "Preferinte", "Tara de origine", "Cod Vamal", "UM", "Fel operatiune",
                               "Fel Operatiune / Regim", "D.V. Data (Data livrarii)", "Consum marfuri proprii",
                               "Nr Doc Transp", "AUTO:", "Nume delegat", "Buletin / CI"};
            QTest::newRow(qPrintable(e + " entries"))
                << engine << false
                << "IMPORT - Preluare Date Externe - Pachete Intregi (SAP, AS400, Navision, etc)" << "Intrari"
                << QStringList{"VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa",
                               "Magazie destinatie", "Fel marfa", "Furnizor", "Moneda", "Curs de schimb",
                               "Data receptiei", "Preferinte", "Tara de origine", "Cod Vamal", "UM", "Fel intrare",
                               "Fel Operatiune / Regim", "Nr Doc Transp", "AUTO:"};
        }
    }
    void loadsWithItsCaptionsAndDefaults()
    {
        TARVIX_ENGINE();
        QFETCH(bool, deliveries);
        QFETCH(QString, caption);
        QFETCH(QString, model);
        QFETCH(QStringList, labels);
        // Two models are stored, so one row in the list shows that the other kind was filtered
        // out. The nine names in the first loop must be found in the deliveries window and missing
        // from the entries window, hence the comparison with the deliveries flag. The hidden
        // controls are those of the state before any reading: neither the frame nor the take-over
        // is offered until a file has been read.
        TARVIX_DB({
            PackageDesk d(engine);
            if (deliveries)
                QVERIFY(d.openDeliveries());
            else
                QVERIFY(d.openEntries());
            QCOMPARE(d.window->windowTitle(), caption);
            auto* models = d.control<ui::LookupCombo>("TDBSelectieModPreluare");
            QCOMPARE(models->list()->rowCount(), 1);
            QCOMPARE(models->list()->index(0, 0).data().toString(), model);
            QCOMPARE(frameLabels(d.control("Frame1")), labels);
            for (const char* name : {"GEN_Check_PF", "GEN_Check_Deseuri", "GEN_Check_Incasare", "OP_Check_Consum_RO",
                                     "OP_Check_Consum_Deblocari", "TXT_Delegat", "TXT_Buletin", "Check_Operare",
                                     "Check_Filtru_Furnizor"})
                QCOMPARE(d.control(name) != nullptr, deliveries);
            const QStringList combos{"GEN_Combo_CodMagazie", "GEN_Combo_CodIntrare", "GEN_Combo_Destinatar",
                                     "GEN_Combo_Moneda", "DEF_Combo_Preferinte", "DEF_Combo_TaraOrigine",
                                     "OP_Combo_Fel_Intrare"};
            QStringList shown;
            for (const QString& name : combos)
                shown << d.window->findChild<ui::LookupCombo*>(name)->text();
            QCOMPARE(shown, (QStringList{"PROPR", "MA", "", "EUR", "100", "IT", ""}));
            QCOMPARE(d.control<QLineEdit>("GEN_TXT_Curs")->text(), QStringLiteral("3"));
            QCOMPARE(d.control<QLineEdit>("DEF_CodVamal")->text(), QStringLiteral("00000000000"));
            QCOMPARE(d.control<QLineEdit>("DEF_UM")->text(), QStringLiteral("BUC"));
            QCOMPARE(d.control<QLineEdit>("OP_TXT_DVData")->text(),
                     DisplayFormat::shortDate(QDate::currentDate()));
            QCOMPARE(d.control<QLineEdit>("Txt_Sheet")->text(), QStringLiteral("Sheet1"));
            for (const char* hidden : {"Frame1", "CmdPreluareTOT", "CmdExit", "Txt_Log", "Lbl_Msg", "LblAntet",
                                       "LblContinut", "Txt_Sheet"})
                QVERIFY2(!d.shown(hidden), hidden);
            QCOMPARE(d.control<QAbstractButton>("CmdCitesteTOT")->text(), QStringLiteral("1. Citeste Pachet de Date"));
            QCOMPARE(d.control<QAbstractButton>("CmdPreluareTOT")->text(), QStringLiteral("2. Preluare Date"));
            QCOMPARE(d.control<QAbstractButton>("CmdExit")->text(), QStringLiteral("3. Inchide fereastra"));
            // Closed before any reading, with the close box.
            QVERIFY(d.window->close());
        });
    }

    // The kind chosen fills the operation and the regime, and the releases box by whether the
    // kind is suspensive; an empty kind changes nothing.
    void kindChoice_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("releases");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(e + " suspensive")) << engine << "IM5-PA" << "IM5" << "5100" << true;
            QTest::newRow(qPrintable(e + " definitive")) << engine << "EX1-DEF" << "EX1" << "1000" << false;
        }
    }
    void kindChoice()
    {
        TARVIX_ENGINE();
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QFETCH(QString, regime);
        QFETCH(bool, releases);
        // The releases box is first set to the opposite of what the kind should give, so the check
        // afterwards proves that the choice changed it: for IM5-PA it starts unticked and must end
        // ticked. setChecked() works although the box is disabled, because disabling stops only
        // the user's input. Emptying the kind and pressing Return must then leave the operation
        // and the box as they were.
        TARVIX_DB({
            PackageDesk d(engine);
            QVERIFY(d.openDeliveries());
            auto* kinds = d.control<ui::LookupCombo>("OP_Combo_Fel_Intrare");
            auto* box = d.control<QCheckBox>("OP_Check_Consum_Deblocari");
            QVERIFY(!box->isEnabled());
            box->setChecked(!releases);
            QVERIFY(test::chooseInBox(kinds, kind));
            QCOMPARE(d.control<QLineEdit>("OP_TXT_FelOP")->text(), operation);
            QCOMPARE(d.control<QLineEdit>("OP_TXT_Regim")->text(), regime);
            QCOMPARE(box->isChecked(), releases);
            test::typeIntoBox(kinds->lineEdit(), QString());
            QTest::keyClick(kinds->lineEdit(), Qt::Key_Return);
            QCOMPARE(d.control<QLineEdit>("OP_TXT_FelOP")->text(), operation);
            QCOMPARE(box->isChecked(), releases);
        });
    }

    // Choosing (nothing read), read (a package of two documents and three positions), a reading
    // that fails (the last one stays), and taken over: the frame, the take-over and the counts
    // follow, the closing button comes with the take-over and stays.
    void threeStates_data() { test::addEngineRows(); }
    void threeStates()
    {
        TARVIX_ENGINE();
        // The three lines of the package give two documents, because P-1 stands on two of them,
        // and three positions. The empty file is written over the same path, so the package has to
        // be written again before it can be read for the take-over. After that the file is left
        // alone, and reading the kept path enables the take-over button again. Clicking the
        // closing button only schedules the deletion, so the deferred events are sent before the
        // pointer is checked for null.
        TARVIX_DB({
            PackageDesk d(engine);
            QVERIFY(d.openDeliveries());
            const QString package = d.packageFile(kPackageLines);
            d.read(package);
            QCOMPARE(d.window->state(), PackageTakeOverWindow::State::Read);
            for (const char* name : {"Frame1", "CmdPreluareTOT", "Lbl_Msg", "Txt_Log", "LblAntet", "LblContinut"})
                QVERIFY2(d.shown(name), name);
            QVERIFY(!d.shown("CmdExit"));
            QCOMPARE(d.control<QLabel>("LblAntet")->text(), QStringLiteral("Antet (Numar de facturi) ce au fost citite : 2"));
            QCOMPARE(d.control<QLabel>("LblContinut")->text(),
                     QStringLiteral("Continut (Numar de pozitii) ce au fost citite : 3"));

            // A file the reader cannot read leaves the last reading as it was.
            d.read(d.packageFile(QByteArray()));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("EROARE Citire date"));
            const QString log = d.control<QPlainTextEdit>("Txt_Log")->toPlainText();
            QVERIFY(log.startsWith(QStringLiteral("EROARE ")));
            // The log says in words of its own that the file is empty.
            QVERIFY2(log.contains(takeover::emptySourceText()), qPrintable(log));
            QCOMPARE(d.window->state(), PackageTakeOverWindow::State::Read);
            QVERIFY(d.shown("CmdPreluareTOT"));

            d.read(d.packageFile(kPackageLines));
            test::click(d.window, QStringLiteral("CmdPreluareTOT"));
            QCOMPARE(d.window->state(), PackageTakeOverWindow::State::TakenOver);
            QVERIFY(d.shown("CmdExit") && d.shown("Frame1") && d.shown("CmdPreluareTOT"));
            QVERIFY2(test::shownTexts().last().startsWith(QStringLiteral("PRELUARE TERMINATA")),
                     qPrintable(test::shownTexts().last()));
            // The rows are taken over once: a second take-over waits for a new reading.
            QVERIFY(!d.control<QWidget>("CmdPreluareTOT")->isEnabled());
            d.read(package);
            QVERIFY(d.control<QWidget>("CmdPreluareTOT")->isEnabled());
            QVERIFY(d.shown("CmdExit"));
            test::click(d.window, QStringLiteral("CmdExit"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!d.window);
        });
    }

    // The frame's boxes as typed reach every delivery header the file leaves them to: the
    // shared ones (warehouse, rate in the user's notation, reception date, transport document)
    // and the deliveries' own (vehicle, delegate).
    void frameReachesHeaders_data() { test::addEngineRows(); }
    void frameReachesHeaders()
    {
        TARVIX_ENGINE();
        // The refused rate leaves the state at Read and no P-1 header in the table, so the same
        // reading is taken over after the rate is corrected, without reading again. The file gives
        // only number, date and recipient for a header; warehouse, rate, date, transport document,
        // vehicle and delegate can come only from the frame, and so must be equal on P-1 and P-2.
        // A rate that cannot be read back turns into -1 and shows up in the compared row.
        TARVIX_DB({
            PackageDesk d(engine);
            QVERIFY(d.openDeliveries());
            QVERIFY(test::chooseInBox(d.control<ui::LookupCombo>("GEN_Combo_CodMagazie"), QStringLiteral("M1")));
            QVERIFY(test::chooseInBox(d.control<ui::LookupCombo>("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
            // A rate that is no number is refused before anything is written; one typed in the
            // user's notation is taken.
            d.read(d.packageFile(kPackageLines));
            d.control<QLineEdit>("GEN_TXT_Curs")->setText(QStringLiteral("4,97 lei"));
            test::click(d.window, QStringLiteral("CmdPreluareTOT"));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Curs de schimb : nu este un numar"));
            QCOMPARE(d.window->state(), PackageTakeOverWindow::State::Read);
            QCOMPARE(d.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet WHERE Document_Numar = 'P-1'")).toInt(),
                     0);
            d.control<QLineEdit>("GEN_TXT_Curs")->setText(test::typedNumber(QStringLiteral("4.975")));
            d.control<QLineEdit>("OP_TXT_DVData")->setText(QStringLiteral("22.03.2024"));
            d.control<QLineEdit>("TXT_DocTransport")->setText(QStringLiteral("CMR-7"));
            d.control<QLineEdit>("TXT_AutoNr")->setText(QStringLiteral("B-01-ABC"));
            d.control<QLineEdit>("TXT_Delegat")->setText(QStringLiteral("Ionescu"));
            test::click(d.window, QStringLiteral("CmdPreluareTOT"));
            const db::ResultSet r = d.f.firm.query(
                QStringLiteral("SELECT Document_Numar, Cod_Magazie_Sursa, Curs_Schimb, DV_Data, Numar_Doc_Transport, "
                               "AutoNumar, Nume_Delegat FROM Iesiri_Antet WHERE Document_Numar IN ('P-1', 'P-2') "
                               "ORDER BY Document_Numar"));
            QStringList rows;
            for (int i = 0; i < r.rowCount(); ++i)
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(r.value(i, 0).toString(), r.value(i, 1).toString(),
                                 Decimal::fromVariant(r.value(i, 2)).value_or(Decimal(-1)).toString(),
                                 db::DbValue::toDate(r.value(i, 3)).toString(Qt::ISODate), r.value(i, 4).toString(),
                                 r.value(i, 5).toString(), r.value(i, 6).toString());
            QCOMPARE(rows, QStringList({"P-1 M1 4.975 2024-03-22 CMR-7 B-01-ABC Ionescu",
                                        "P-2 M1 4.975 2024-03-22 CMR-7 B-01-ABC Ionescu"}));
        });
    }

    // A take-over with the automatic operation ticked: while it runs (the events it lets through
    // while it repaints) every command is disabled, a click does nothing and closing is refused;
    // at its end both deliveries are closed on the stock of MX and the window closes.
    void runsAlone_data() { test::addEngineRows(); }
    void runsAlone()
    {
        TARVIX_ENGINE();
        // The stock of 100 KG is added before the take-over, because the automatic operation
        // closes the deliveries on it: 100 less 3 and 2 for P-1 and 4 for P-2 leaves 91. The timer
        // with interval 0 fires whenever the running take-over lets events through, and
        // test::click() returns only when the work is done. Two messages must end the list in this
        // order: the end of the take-over, then the end of the automatic operation with two
        // deliveries closed.
        TARVIX_DB({
            PackageDesk d(engine);
            const db::EntryLineKey stock =
                d.f.addStock(QStringLiteral("S1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"), "100");
            QVERIFY(d.openDeliveries());
            QVERIFY(test::chooseInBox(d.control<ui::LookupCombo>("GEN_Combo_CodMagazie"), QStringLiteral("M1")));
            QVERIFY(test::chooseInBox(d.control<ui::LookupCombo>("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
            QVERIFY(test::chooseInBox(d.control<ui::LookupCombo>("OP_Combo_Fel_Intrare"), QStringLiteral("EX3-PA")));
            d.control<QCheckBox>("Check_Operare")->setChecked(true);
            d.read(d.packageFile(kPackageLines));

            int probes = 0;
            QStringList faults;
            QTimer probe;
            connect(&probe, &QTimer::timeout, this, [&] {
                // The timer may also fire before the work starts or after it ends, when the
                // commands are rightly enabled. Those ticks are ignored.
                if (!d.window || !d.window->running())
                    return;
                // Counted so that the test cannot pass without having looked: if no event got
                // through during the run, the list of faults would be empty for the wrong reason.
                ++probes;
                // Faults are collected and compared after the run, since a QVERIFY inside the
                // lambda would leave only the lambda and let the take-over go on.
                for (const char* name : {"Cmd_Browse", "CmdCitesteTOT", "CmdPreluareTOT", "CmdExit"})
                    if (d.control(name)->isEnabled())
                        faults << QString::fromLatin1(name) + QStringLiteral(" enabled");
                // The click goes to a button that should be disabled. Were it accepted, a second
                // take-over would start inside the first, and the remaining stock or the final
                // messages would no longer match.
                QTest::mouseClick(d.control(("CmdPreluareTOT")), Qt::LeftButton);
                // close() returns false when the window refuses, so true here is a fault. The same
                // call after the run must return true.
                if (d.window->close())
                    faults << QStringLiteral("closed");
            });
            probe.start(0);
            test::click(d.window, QStringLiteral("CmdPreluareTOT"));
            probe.stop();
            QVERIFY(probes > 0);
            QCOMPARE(faults, QStringList());
            QCOMPARE(d.f.remaining(stock), QStringLiteral("91"));
            const QStringList shown = test::shownTexts();
            QVERIFY2(shown.size() >= 2 && shown.at(shown.size() - 2).startsWith(QStringLiteral("PRELUARE TERMINATA")),
                     qPrintable(shown.join(QLatin1Char('|'))));
            QVERIFY2(shown.last().startsWith(QStringLiteral("OPERARE AUTOMATA FINALIZATA\r\nLivrari inchise: 2\r\n")),
                     qPrintable(shown.last()));
            QVERIFY(d.window->close());
        });
    }
};

// The windows need a full QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestPackageWindows)
#include "tst_packagewindows.moc"
