/*
 * Drives the two register period dialogs as a user would: a menu item or the window registry shows
 * a dialog, dates go into its boxes, a button is clicked, and then the report window or the
 * recorded message texts are checked. Windows are found by name in the single WindowRegistry
 * instance, so tests share it and close what they opened where a later row could meet it. The
 * window classes have to be registered before a test asks for a window. Tests that print also
 * build PeriodDialogFixture first, which supplies the register rows and registers the reports.
 */
#include "core/DisplayFormat.h"
#include "ReportFixture.h"
#include "support/ShippedData.h"

#include "support/Click.h"
#include "support/RecordingWindow.h"
#include "support/RegisterFixture.h"
#include "support/ShownTexts.h"

#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainWindowRegistration.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/BuiltInReports.h"
#include "reports/logic/ReportRegistration.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

using namespace tarvix;
using tarvix::ui::WindowRegistry;

namespace {

QWidget* periodDialog(const char* name)
{
    // Gives null when no window of that name is open, which the tests use to tell an open dialog
    // from a closed one.
    return WindowRegistry::instance().find(QString::fromLatin1(name));
}

QLineEdit* periodBox(const QWidget* dialog, const char* name)
{
    // Searches the whole widget tree under the dialog by object name. Callers use the result
    // unchecked, so the dialog must not be null and the name must match exactly.
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

reports::Frm_Report* registerReportWindow()
{
    // The cast gives null when no such window is open and also when the name belongs to a window
    // of another class; refusedPeriods takes null as proof that no report was opened.
    return qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
}

QStringList registerTextsShown()
{
    const reports::Frm_Report* report = registerReportWindow();
    // No window or no layout yields an empty list, so a later contains() check fails in the
    // ordinary way instead of following a null pointer.
    return report && report->layout() ? test::layoutTexts(report->layout()->pages()) : QStringList();
}

// The firm with the register fixture's rows, the shipped definitions and the reports registered.
struct PeriodDialogFixture : test::RegisterFixture {
    // The base fixture is constructed first, so the register rows exist before the reports are
    // registered. One fixture is built for each engine row, so both calls in the body must bear
    // being repeated within a run.
    explicit PeriodDialogFixture(db::Engine engine) : RegisterFixture(engine)
    {
        reports::registerAllReports();
        test::useShippedDefinitions();
    }
};

} // namespace

// The period dialogs of the two registers, through their boxes and buttons, and the menu items
// that open them.
class TestRegisterPeriodDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls this once, before the first test; the tests below then ask the registry
        // for windows by name alone.
        registerMainWindow(WindowRegistry::instance());
        reports::registerReportWindows(WindowRegistry::instance());
    }

    // Each item closes every other window but the main one and shows its dialog, modeless:
    // the end box holds today's date, the start box nothing.
    void menuOpensTheDialog_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        // The item is the object name of a QAction in the main window, not its visible label. The
        // button is only checked to exist, which tells the two dialogs apart beyond their shared
        // title.
        QTest::newRow("Ambalaje") << "Ambalaje"
                                  << "Frm_Selectie_Ambalaje"
                                  << "Cmd_OK";
        QTest::newRow("UE > Bunuri Primite") << "UE_Bunuri_Primite"
                                             << "Frm_Selectie_Raport_UE"
                                             << "Cmd_BunuriPrimite";
    }
    void menuOpensTheDialog()
    {
        QFETCH(QString, item);
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        test::TempInstallation installation;
        auto* main = WindowRegistry::instance().load<Frm_Meniu_Principal>(QStringLiteral("Frm_Meniu_Principal"));
        QVERIFY(main);
        auto* other = new test::RecordingWindow(QStringLiteral("Frm_Alta"));
        // Adopting puts the window under the registry's care, so the menu item has another window
        // to close.
        WindowRegistry::instance().adopt(other);
        other->show();
        // The log is shared, so closings recorded earlier would otherwise spoil the exact
        // comparison below.
        test::closedLog().clear();
        // The checks follow with no wait, so the menu item must have closed and shown its windows
        // by the time trigger() returns.
        main->findChild<QAction*>(item)->trigger();
        QCOMPARE(test::closedLog(), QStringList{"Frm_Alta"});
        QWidget* shown = WindowRegistry::instance().find(dialog);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::NonModal);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Selectie perioada raport"));
        QVERIFY(shown->findChild<QWidget*>(button));
        QCOMPARE(periodBox(shown, "TXT_DataInceput")->text(), QString());
        QCOMPARE(periodBox(shown, "TXT_DataSfarsit")->text(),
                 tarvix::DisplayFormat::shortDate(QDate::currentDate()));
        // The registry outlives the row; a dialog left open here would still be found by the next
        // one.
        WindowRegistry::instance().closeAll();
    }

    // Missing and unreadable dates: the messages, the end's first, and no report window.
    void refusedPeriods_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << QStringList{"Data sfarsit  -  Obligatoriu de completat !",
                                                   "Data de inceput  -  Obligatoriu de completat !"};
        // One blank counts as an empty box and gives the "Obligatoriu de completat" text, while
        // two blanks count as something typed that is no date. The texts are thus not simply
        // trimmed before the emptiness check.
        QTest::newRow("start a single blank")
            << " "
            << "30.04.2024" << QStringList{"Data de inceput  -  Obligatoriu de completat !"};
        QTest::newRow("start two blanks: no date")
            << "  "
            << "30.04.2024" << QStringList{"Data de inceput : data nu este valida"};
        // The text has the right shape, but February 2024 ends on the 29th, so the calendar has to
        // be checked and not just the pattern.
        QTest::newRow("no such day") << "31.02.2024"
                                     << "30.04.2024" << QStringList{"Data de inceput : data nu este valida"};
        QTest::newRow("both unreadable") << "ieri"
                                         << "maine"
                                         << QStringList{"Data sfarsit : data nu este valida",
                                                        "Data de inceput : data nu este valida"};
    }
    void refusedPeriods()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, messages);
        test::TempInstallation installation;
        QWidget* dialog = WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Ambalaje"));
        QVERIFY(dialog);
        periodBox(dialog, "TXT_DataInceput")->setText(start);
        periodBox(dialog, "TXT_DataSfarsit")->setText(end);
        test::click(dialog, QStringLiteral("Cmd_OK"));
        // The whole list is compared, so an extra message, a missing one or another order fails.
        // With a good end date only the start's message may appear.
        QCOMPARE(test::shownTexts(), messages);
        QVERIFY(!registerReportWindow());
        // The dialog stays, with the texts as typed.
        QCOMPARE(periodDialog("Frm_Selectie_Ambalaje"), dialog);
        QCOMPARE(periodBox(dialog, "TXT_DataInceput")->text(), start);
        WindowRegistry::instance().closeAll();
    }

    // OK opens the report window, modeless, with the register of the period as typed; a second
    // period while it is open builds it again.
    void printsTheRegister_data() { test::addEngineRows(); }
    void printsTheRegister()
    {
        TARVIX_ENGINE();
        PeriodDialogFixture f(engine);
        QWidget* dialog = WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Raport_UE"));
        periodBox(dialog, "TXT_DataInceput")->setText(QStringLiteral("01.04.2024"));
        periodBox(dialog, "TXT_DataSfarsit")->setText(QStringLiteral("30.04.2024"));
        test::click(dialog, QStringLiteral("Cmd_BunuriPrimite"));
        QCOMPARE(test::shownTexts(), QStringList());
        reports::Frm_Report* report = registerReportWindow();
        QVERIFY(report && report->isVisible());
        QCOMPARE(report->windowModality(), Qt::NonModal);
        // A window can be visible and still hold a failure text, so visibility alone does not show
        // that the register was built.
        QCOMPARE(report->failureText(), QString());
        QStringList texts = registerTextsShown();
        QVERIFY2(texts.contains(QStringLiteral("Perioada selectata : 01.04.2024  -  30.04.2024")),
                 qPrintable(texts.join(QStringLiteral(" | "))));
        // AMB-1 belongs to April and IMP-1 to March. Checking that one is present and the other
        // absent, and the reverse after the second click, shows that the rows follow the period
        // and not just the heading.
        QVERIFY(texts.contains(QStringLiteral("AMB-1")) && !texts.contains(QStringLiteral("IMP-1")));

        periodBox(dialog, "TXT_DataInceput")->setText(QStringLiteral("01.03.2024"));
        periodBox(dialog, "TXT_DataSfarsit")->setText(QStringLiteral("31.03.2024"));
        test::click(dialog, QStringLiteral("Cmd_BunuriPrimite"));
        // The same pointer as before: the open window is reused and only its contents are built
        // again.
        QCOMPARE(registerReportWindow(), report);
        // The earlier list is a copy of the April texts, so it has to be read again after the
        // second click.
        texts = registerTextsShown();
        QVERIFY(texts.contains(QStringLiteral("Perioada selectata : 01.03.2024  -  31.03.2024")));
        QVERIFY(texts.contains(QStringLiteral("IMP-1")) && !texts.contains(QStringLiteral("AMB-1")));
        // The dialog stays open behind the report.
        QVERIFY(periodDialog("Frm_Selectie_Raport_UE"));
    }

    // Where no locale is set (C) the end box offers today's date as dd.MM.yyyy, and the printed
    // period line reads so too, not "17 Dec 2026".
    void periodWithoutLocale_data() { test::addEngineRows(); }
    void periodWithoutLocale()
    {
        TARVIX_ENGINE();
        // A default-constructed QLocale holds the current default, so it must be taken before the
        // next line changes it.
        const QLocale previous;
        // Set before the dialog is shown, because the end box gets its date when the dialog opens.
        QLocale::setDefault(QLocale::c());
        PeriodDialogFixture f(engine);
        QWidget* dialog = WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Raport_UE"));
        // A fixed pattern instead of DisplayFormat, so the expected text does not come from the
        // formatting being tested.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(periodBox(dialog, "TXT_DataSfarsit")->text(), today);
        periodBox(dialog, "TXT_DataInceput")->setText(QStringLiteral("01.04.2024"));
        test::click(dialog, QStringLiteral("Cmd_BunuriPrimite"));
        const QStringList texts = registerTextsShown();
        // Put back before the last check, since a failing QVERIFY2 leaves the function at once and
        // later tests would run under the C locale.
        QLocale::setDefault(previous);
        QVERIFY2(texts.contains(QStringLiteral("Perioada selectata : 01.04.2024  -  ") + today),
                 qPrintable(texts.join(QStringLiteral(" | "))));
    }

    // The two registers export to two files, each named after its report, not both to
    // "Raport_<day>".
    void registersExportToTwoFiles_data() { test::addEngineRows(); }
    void registersExportToTwoFiles()
    {
        TARVIX_ENGINE();
        PeriodDialogFixture f(engine);
        QStringList written;
        // The order matters: the paths are collected in it, and the checks at the end expect
        // Ambalaje at 0 and Bunuri_Primite at 1.
        const QList<std::pair<const char*, const char*>> registers{{"Frm_Selectie_Ambalaje", "Cmd_OK"},
                                                                   {"Frm_Selectie_Raport_UE", "Cmd_BunuriPrimite"}};
        for (const auto& [name, button] : registers) {
            QWidget* dialog = WindowRegistry::instance().show(QString::fromLatin1(name));
            periodBox(dialog, "TXT_DataInceput")->setText(QStringLiteral("01.03.2024"));
            periodBox(dialog, "TXT_DataSfarsit")->setText(QStringLiteral("30.04.2024"));
            test::click(dialog, QString::fromLatin1(button));
            reports::Frm_Report* report = registerReportWindow();
            QVERIFY(report);
            // "DESCHID FISIERUL ?" answered No: nothing is opened.
            ui::MessageBox::installScript({{ui::MessageBox::Answer::No, {}}});
            // The answer has to be installed before this, as the question is asked while the
            // export runs. One message is expected in the second round too, so the message log
            // must start empty each time.
            report->findChild<QAction*>(QStringLiteral("ExportaPDF"))->trigger();
            QCOMPARE(ui::MessageBox::log().size(), 1);
            // The second line of the message is the path of the written file. If there is no
            // second line, value(1) gives an empty string and the file name check below fails.
            written << ui::MessageBox::log().first().text.split(QStringLiteral("\r\n")).value(1);
        }
        const QString day = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        // For 1 April 2024 the name would be Ambalaje_01.04.2024.Pdf.
        QCOMPARE(QFileInfo(written.value(0)).fileName(), QStringLiteral("Ambalaje_") + day + QStringLiteral(".Pdf"));
        QCOMPARE(QFileInfo(written.value(1)).fileName(), QStringLiteral("Bunuri_Primite_") + day + QStringLiteral(".Pdf"));
        // Both files must exist at the end, so the second export has not replaced the first.
        QVERIFY(QFileInfo::exists(written.value(0)) && QFileInfo::exists(written.value(1)));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestRegisterPeriodDialog)
#include "tst_registerperioddialog.moc"
