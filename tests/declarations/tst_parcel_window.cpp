/*
 * Drives the parcel window from the two discharge registers and checks what it lists, which
 * messages appear and what ends up stored. A register test opens its register on a given
 * declaration, queues the work to be done in the parcel window, and then clicks the register's
 * button; the queued work fills a ParcelWindowSeen that the test compares after the click. The
 * copy test needs no window and calls the command directly. The window registry, the message log
 * and the application state are shared by the whole process, so tests that judge messages clear
 * the log just before acting.
 */
#include "ParcelFirm.h"

#include "support/Click.h"
#include "support/TempInstallation.h"

#include "core/DisplayFormat.h"
#include "database/procedures/ProcedureRegistry.h"
#include "declarations/DeclarationsRegistration.h"
#include "declarations/ParcelCopyCommand.h"
#include "declarations/logic/ParcelFile.h"
#include "discharge/DischargeRegistration.h"
#include "discharge/Frm_DVOT_Termene.h"
#include "discharge/Frm_Lista_DVE.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"
#include "session/AppState.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::test::parcel::ParcelFirm;
using tarvix::ui::WindowRegistry;

namespace {

// Returns null only when the window did not open or has another type. An unknown number leaves the
// register's current row as it was and still returns the window, so a caller's QVERIFY proves the
// opening, not the selection. With duplicate numbers the last matching row wins, because the loop
// does not stop at a match.
DischargeRegisterWindow* parcelRegisterAt(bool dvot, const QString& number)
{
    const discharge::DischargeSelection year{2024, 0, {}};
    // The two branches yield unrelated pointer types, so one is cast to the common base to give
    // the conditional a single type. A failed qobject_cast stays null through the conversion.
    DischargeRegisterWindow* window =
        dvot ? static_cast<DischargeRegisterWindow*>(qobject_cast<Frm_DVOT_Termene*>(
                   WindowRegistry::instance().open(DischargeDeadlinesRequest{true, year})))
             : qobject_cast<Frm_Lista_DVE*>(WindowRegistry::instance().open(ClosingRegisterRequest{year}));
    if (!window)
        return nullptr;
    // The row index in the shown result set is used directly as the grid row, so both must keep
    // the same order.
    const db::ResultSet& rows = window->view().shown();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, QStringLiteral("DV_Numar")).toString() == number)
            window->list()->setCurrentCell(r, 0);
    return window;
}

// What the parcel window showed while open: its title label and, after each of `buttons`
// clicked in turn, the numbers its list holds and the dates as the list shows them; then
// "Renunta".
struct ParcelWindowSeen {
    QString title;
    QStringList lists;
    QStringList dates;
};
// Must be called before the click that opens the window: the zero timer fires at the next turn of
// the event loop, and the tests read `seen` straight after that click. `buttons` is captured by
// value because this function returns before the lambda runs; `seen` is a plain pointer, so the
// caller's object must outlive the callback.
void workParcelWindow(const QStringList& buttons, ParcelWindowSeen* seen)
{
    QTimer::singleShot(0, [buttons, seen] {
        QWidget* window = WindowRegistry::instance().find(QStringLiteral("Frm_Colet"));
        // Without a window `seen` stays empty, and the caller's comparison of the title fails
        // instead of a null pointer being used here.
        if (!window)
            return;
        seen->title = window->findChild<QLabel*>(QStringLiteral("Lbl_Mesaj"))->text();
        auto* list = window->findChild<ui::DataGrid*>(QStringLiteral("ListaColet"));
        for (const QString& button : buttons) {
            test::click(window, button);
            // Fresh lists for each button make every entry a full snapshot after that click, not a
            // running total.
            QStringList numbers;
            QStringList dates;
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                numbers << list->model()->index(r, 0).data().toString();
                dates << list->cellText(r, 1);
            }
            // One string per click: rows A and B give "A,B", and an empty list still adds an empty
            // string, so the number of entries matches the number of clicks.
            seen->lists << numbers.join(QLatin1Char(','));
            seen->dates << dates.join(QLatin1Char(','));
        }
        // dvotIntoParcel afterwards expects Frm_Colet to be unloaded, which depends on this
        // closing click.
        test::click(window, QStringLiteral("CmdRenunta"));
    });
}

// Flattens each logged box to "title: text", so a single comparison covers the number of messages,
// their order, titles and texts.
QStringList shownMessages()
{
    QStringList texts;
    for (const ui::MessageBox::Shown& shown : ui::MessageBox::log())
        texts << shown.title + QStringLiteral(": ") + shown.text;
    return texts;
}

} // namespace

// "Colet V.Rovev" of the two discharge registers: the parcel window for the selected declaration,
// its two commands and its list, through the real controls.
class TestParcelWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The registers and the parcel window are opened through the registry, so both
        // registrations have to come before the first test.
        registerDischarge(WindowRegistry::instance(), db::ProcedureRegistry::instance());
        registerDeclarations(WindowRegistry::instance(), db::ProcedureRegistry::instance());
    }

    void dvotIntoParcel_data() { tarvix::test::addEngineRows(); }
    void dvotIntoParcel()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        DischargeRegisterWindow* dvot = parcelRegisterAt(true, QStringLiteral("DV-P100"));
        QVERIFY(dvot);
        ParcelWindowSeen seen;
        ui::MessageBox::clearLog();
        // The same command runs twice on the same declaration: the first click transfers it, the
        // second must find it already there and leave the list unchanged.
        workParcelWindow({QStringLiteral("CmdAdd"), QStringLiteral("CmdAdd")}, &seen);
        test::click(dvot, QStringLiteral("CmdColetRovev"));
        QCOMPARE(seen.title, QStringLiteral("Lista DVOT-urilor din Colet"));
        // Both snapshots hold a single number. The list carries DV-P10, while the register and the
        // duplicate message use DV-P100.
        QCOMPARE(seen.lists, (QStringList{QStringLiteral("DV-P10"), QStringLiteral("DV-P10")}));
        // The date in the user's form, as on the register, whatever engine the firm is on.
        const QString date = DisplayFormat::shortDate(QDate(2024, 3, 7));
        QCOMPARE(seen.dates, (QStringList{date, date}));
        QCOMPARE(shownMessages(), (QStringList{QStringLiteral("MESAJ: Pozitii transferate : 2"),
                                           QStringLiteral("MESAJ: Exista deja in colet : DV-P100 din: ")
                                               + DisplayFormat::shortDate(QDate(2024, 3, 7))}));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Colet")));
        // The register's row: the guarantee is not refunded on discharge, so the declaration is old.
        const db::Database parcel = declarations::openParcel();
        // Joining the two columns with a bar lets one scalar query check both: a flag of 1 and a
        // total of 45 read as "1|45".
        QCOMPARE(parcel.scalar(QStringLiteral("SELECT \"vechi\" || '|' || \"Total garantie\" FROM \"Colet Importuri Antet\"")).toString(),
                 QStringLiteral("1|45"));
    }

    void dveIntoParcel_data() { tarvix::test::addEngineRows(); }
    void dveIntoParcel()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        // The second pass proves the replacement: after DVE-A, the list must show DVE-B alone and
        // not "DVE-A,DVE-B".
        for (const QString& number : {QStringLiteral("DVE-A"), QStringLiteral("DVE-B")}) {
            DischargeRegisterWindow* dve = parcelRegisterAt(false, number);
            QVERIFY(dve);
            ParcelWindowSeen seen;
            workParcelWindow({QStringLiteral("CmdDeleteAdd")}, &seen);
            test::click(dve, QStringLiteral("CmdColetRovev"));
            QCOMPARE(seen.title, QStringLiteral("Lista Op de inchidere din Colet"));
            QCOMPARE(seen.lists, QStringList{number});
        }
    }

    // A parcel that cannot be opened is reported once and the window does not open.
    void unreadableParcel()
    {
        const ParcelFirm f(db::Engine::Sqlite);
        QVERIFY(QDir().mkpath(declarations::parcelPath())); // a folder where the file should be
        DischargeRegisterWindow* dvot = parcelRegisterAt(true, QStringLiteral("DV-P100"));
        QVERIFY(dvot);
        ui::MessageBox::clearLog();
        // No window work is queued here, since this click must end in a message and not in an open
        // window.
        test::click(dvot, QStringLiteral("CmdColetRovev"));
        const QStringList shown = shownMessages();
        // The count is checked first because QCOMPARE leaves the test on failure, and first() on
        // an empty list would be invalid.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("EROARE: EROARE : ")), qPrintable(shown.first()));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Colet")));
    }

    // The menu's copy: its messages, "Copiere Reusita" only when the copy was made.
    void copyCommand_data()
    {
        QTest::addColumn<bool>("destinationChosen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no destination") << false << QStringList{"EROARE: Floppy A:  nu este disponibil"};
        QTest::newRow("destination") << true << QStringList{"MESAJ: Copiere Reusita"};
    }
    void copyCommand()
    {
        QFETCH(bool, destinationChosen);
        QFETCH(QStringList, shown);
        const test::TempInstallation installation;
        // The connection is closed before the copy, so this test does not hold the parcel open
        // while its file is being copied.
        declarations::openParcel().close();
        QTemporaryDir medium;
        AppState::instance().ParcelDestination = destinationChosen ? medium.path() : QString();
        ui::MessageBox::clearLog();
        QCOMPARE(copyParcelToDestination(), destinationChosen);
        // The destination lives in process-wide state and the temporary directory is deleted when
        // this function ends, so it is cleared to keep a dead path from reaching the next row.
        AppState::instance().ParcelDestination.clear();
        QCOMPARE(shownMessages(), shown);
        // The same flag is the expected return value and the expected presence of the file, so a
        // reported success without a file fails, as does a file left after a refusal.
        QCOMPARE(QFileInfo::exists(medium.filePath(declarations::parcel::kFileName)), destinationChosen);
    }
};

QTEST_MAIN(TestParcelWindow)
#include "tst_parcel_window.moc"
