/*
 * Drives the discharge registers through their real windows: requests go to the shared registry,
 * controls are found by object name, and results are read from the message label, the grid and the
 * log of shown messages. The helpers open the DVOT register, find a declaration's row, fill the
 * search boxes and answer the modal numbering dialog. Most tests use the worked firm of the
 * fixture, two an empty one. Windows and procedures are registered once before the first test, as
 * opening a window by request depends on it.
 */
#include "support/Click.h"
#include "support/DischargeFixture.h"
#include "support/ShownTexts.h"

#include "core/DisplayFormat.h"
#include "discharge/DischargeRegistration.h"
#include "discharge/Frm_DVNumar.h"
#include "discharge/Frm_DVOT_Termene.h"
#include "discharge/Frm_Lista_DVE.h"
#include "discharge/Frm_Selectie_Deblocari.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::test::DischargeFixture;
using tarvix::ui::WindowRegistry;

namespace {

// The true in the request selects the DVOT register, and month 0 means that no month was chosen.
// Any other kind of window makes the cast return null, which the callers can check.
Frm_DVOT_Termene* openDvotRegister(int year = 2024)
{
    return qobject_cast<Frm_DVOT_Termene*>(
        WindowRegistry::instance().open(DischargeDeadlinesRequest{true, discharge::DischargeSelection{year, 0, {}}}));
}

// The label carries the record count and the name of a quick filter, so one comparison covers
// both.
QString registerMessage(const QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("Lbl_Mesaj"))->text();
}

// The index refers to the rows as shown at this moment. Sorting, filtering or saving can move a
// declaration, so look it up again after each of these instead of keeping the number. Returns -1
// when the declaration is not shown.
int rowOf(const DischargeRegisterWindow* window, const QString& number)
{
    const db::ResultSet& rows = window->view().shown();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, QStringLiteral("DV_Numar")).toString() == number)
            return r;
    return -1;
}

// Only fills the boxes; nothing is searched or filtered until the matching button is clicked. The
// column is the position in the field list, 0 for the declaration number and 16 for the initial
// quantity.
void typeSearch(QWidget* window, int column, const QString& value)
{
    auto* field = window->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
    field->setCurrentIndex(column);
    window->findChild<QLineEdit*>(QStringLiteral("Txt_SearchValue"))->setText(value);
}

// Answers the modal numbering dialog once it shows: the registration typed, then OK.
void answerNumbering(const QString& number, const QString& date, const QString& button)
{
    // Must be queued before the click that opens the dialog, because that click does not return
    // while the modal dialog runs. The timer fires inside the dialog's own event loop. The texts
    // are captured by value, as this helper has ended by then.
    QTimer::singleShot(0, [number, date, button] {
        // If no dialog came up there is nothing to answer, and the caller's checks on the message
        // or the row tell the failure.
        auto* dialog = qobject_cast<Frm_DVNumar*>(WindowRegistry::instance().find(QStringLiteral("Frm_DVNumar")));
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("NrDV"))->setText(number);
        dialog->findChild<QLineEdit*>(QStringLiteral("DataDV"))->setText(date);
        test::click(dialog, button);
        // A refused entry leaves the dialog open. Without this the modal loop would never end and
        // the test would hang on the click.
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

// The DVOT register and the DVE register as the user works them: the selection, the worked
// firm's rows and colours, quick filters, search and filter, the printout's header, the
// registration of a discharged declaration and the financial information of a DVE.
class TestFrmDvotTermene : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The registries are shared by the whole program, so the
    // registration serves every test here.
    void initTestCase() { registerDischarge(WindowRegistry::instance(), db::ProcedureRegistry::instance()); }

    void selectionOpensTheRegister_data() { tarvix::test::addEngineRows(); }
    void selectionOpensTheRegister()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        auto* dialog = qobject_cast<Frm_Selectie_Deblocari*>(
            WindowRegistry::instance().open(DischargeSelectionRequest{true}));
        QVERIFY(dialog);
        auto* year = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        auto* month = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Luna"));
        auto* regime = dialog->findChild<QComboBox*>(QStringLiteral("ComboRegim"));
        QCOMPARE(year->itemText(0), QStringLiteral("2024"));
        QCOMPARE(regime->findText(QStringLiteral("5100")) >= 0, true);
        year->setCurrentIndex(0);
        // Setting an index by code does not emit activated, the signal of a user's choice, so the
        // test asks for the months itself.
        dialog->refillMonths();
        QCOMPARE(month->itemText(0), QStringLiteral("2"));
        month->setCurrentIndex(0);
        // A year emptied empties the months, so that no month of another year goes on.
        year->setCurrentIndex(-1);
        dialog->refillMonths();
        QCOMPARE(month->count(), 0);
        // The year is chosen again but the months are not refilled, so OK goes on without a month.
        // The register then gets month 0 and lists the whole year, all three declarations.
        year->setCurrentIndex(0);
        test::click(dialog, QStringLiteral("CmdOK"));
        auto* dvot = qobject_cast<Frm_DVOT_Termene*>(WindowRegistry::instance().find(QStringLiteral("Frm_DVOT_Termene")));
        QVERIFY(dvot);
        QCOMPARE(dvot->selection().year, 2024);
        QCOMPARE(dvot->selection().month, 0);
        QCOMPARE(registerMessage(dvot), QStringLiteral("Inregistrari: 3"));
        // The time the list took, a number however short.
        const QString took = dvot->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        // Either a point or a comma is accepted, since the decimal separator depends on the
        // locale, but two decimals are required.
        QVERIFY2(QRegularExpression(QStringLiteral("^Lista incarcata in : \\d+[.,]\\d\\d secunde$")).match(took).hasMatch(),
                 qPrintable(took));
    }

    void emptyFirmOffersThisYearAnd5100_data() { tarvix::test::addEngineRows(); }
    void emptyFirmOffersThisYearAnd5100()
    {
        TARVIX_ENGINE();
        // Databases without the worked declarations, so the lists have no years or regimes of
        // their own to offer and must fall back on defaults.
        const tarvix::test::FirmDatabases f(engine);
        auto* dialog = WindowRegistry::instance().open(DischargeSelectionRequest{false});
        auto* year = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        auto* regime = dialog->findChild<QComboBox*>(QStringLiteral("ComboRegim"));
        QCOMPARE(year->count(), 1);
        // The fallback comes from the system clock, so the expected year is computed rather than
        // written down.
        QCOMPARE(year->itemText(0), QString::number(QDate::currentDate().year()));
        QCOMPARE(regime->itemText(0), QStringLiteral("5100"));
    }

    // "Prelung. Termen" on a register that shows no declaration says why it opens nothing.
    void termExtensionWithoutARowSaysWhy_data() { tarvix::test::addEngineRows(); }
    void termExtensionWithoutARowSaysWhy()
    {
        TARVIX_ENGINE();
        const tarvix::test::FirmDatabases f(engine);
        auto* dialog = WindowRegistry::instance().open(DischargeSelectionRequest{true});
        QVERIFY(dialog);
        // OK opens the register even for a firm without declarations, which gives the empty grid
        // this test needs.
        test::click(dialog, QStringLiteral("CmdOK"));
        auto* dvot = qobject_cast<Frm_DVOT_Termene*>(WindowRegistry::instance().find(QStringLiteral("Frm_DVOT_Termene")));
        QVERIFY(dvot);
        // The log gathers messages until it is cleared. Clearing it here leaves only what the next
        // click shows.
        ui::MessageBox::clearLog();
        test::click(dvot, QStringLiteral("CmdTermen"));
        QCOMPARE(test::shownTexts(), QStringList{"Selectati un document"});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Prelungire_Termen")));
    }

    void rowsColoursAndFilters_data() { tarvix::test::addEngineRows(); }
    void rowsColoursAndFilters()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        Frm_DVOT_Termene* dvot = openDvotRegister();
        QVERIFY(dvot);
        ui::DataGrid* list = dvot->list();
        QCOMPARE(list->caption(17), QStringLiteral("Cantitate Ramasa"));
        QVERIFY(list->isFieldHidden(7));
        QCOMPARE(list->frozenColumnCount(), 2);
        // Every term of the worked firm has passed by now (red text); DV-D1 is discharged too
        // (red on green).
        const auto d1 = list->events().rowStyle(rowOf(dvot, "DV-D1"));
        // Colours are stored as blue, green, red from the high byte down: 0x0000FF00 is green and
        // 0x000000FF is red, not blue.
        QVERIFY(d1 && d1->backColor == 0x0000FF00u && d1->foreColor == 0x000000FFu);
        const auto d3 = list->events().rowStyle(rowOf(dvot, "DV-D3"));
        // A passed term alone turns the text red. DV-D3 is still open, so no background may be
        // set.
        QVERIFY(d3 && d3->foreColor == 0x000000FFu && !d3->backColor);

        // The quick filter asks a question, and the scripted Yes must be in place before the
        // filter starts, or nothing would answer it. The script is emptied afterwards so that it
        // cannot reach a later message.
        ui::MessageBox::installScript({{ui::MessageBox::Answer::Yes, QString()}});
        auto* quick = dvot->findChild<QComboBox*>(QStringLiteral("ComboAlteRapoarte"));
        // Emitted by hand, because changing the index by code would not count as a user's choice.
        emit quick->activated(0);
        ui::MessageBox::installScript({});
        // Of the three declarations DV-D1 is discharged, which leaves two.
        QCOMPARE(registerMessage(dvot), QStringLiteral("DVOT Nelichidate  -  Inregistrari: 2"));

        // A filter replaces the quick filter: text begins with, a number equals.
        typeSearch(dvot, 0, QStringLiteral("DV-D"));
        test::click(dvot, QStringLiteral("CmdFilter"));
        QCOMPARE(registerMessage(dvot), QStringLiteral("Inregistrari: 3"));
        // The value 4 tells the two rules apart: as text it would match the 40 that follows by its
        // beginning, as a number it equals no quantity here, so no row remains.
        typeSearch(dvot, 16, QStringLiteral("4"));
        test::click(dvot, QStringLiteral("CmdFilter"));
        QCOMPARE(registerMessage(dvot), QStringLiteral("Inregistrari: 0"));
        typeSearch(dvot, 16, QStringLiteral("40"));
        test::click(dvot, QStringLiteral("CmdFilter"));
        QCOMPARE(registerMessage(dvot), QStringLiteral("Inregistrari: 1"));
        // The header repeats the filter in force and its count. The date is passed in, so the text
        // does not depend on the day of the run.
        QVERIFY(dvot->printHeader(QDate(2024, 6, 15))
                    .endsWith(QStringLiteral("   Filtru: [CantitateInitiala]=40  Inregistrari: 1")));
        // Drops the filter, so both the count and the header return to the full list.
        test::click(dvot, QStringLiteral("CmdToate"));
        QCOMPARE(registerMessage(dvot), QStringLiteral("Inregistrari: 3"));
        QCOMPARE(dvot->printHeader(QDate(2024, 6, 15)),
                 QStringLiteral("Lista DVOT-uri  la data de :   ") + DisplayFormat::shortDate(QDate(2024, 6, 15))
                     + QStringLiteral("  Inregistrari: 3"));
        // A search finds the first row that begins with the text; a blank value is refused.
        typeSearch(dvot, 0, QStringLiteral("DV-D3"));
        test::click(dvot, QStringLiteral("CmdCautare"));
        // A search moves the current row and leaves the list whole, so the position is compared
        // with the one in the shown rows.
        QCOMPARE(list->currentRecord(), rowOf(dvot, "DV-D3"));
        ui::MessageBox::clearLog();
        typeSearch(dvot, 0, QStringLiteral(" "));
        test::click(dvot, QStringLiteral("CmdCautare"));
        QCOMPARE(test::shownTexts(), QStringList{"Expresie de cautare  -  Obligatoriu de completat !"});
        // A heading click sorts ascending, the second one descending.
        dvot->sortByColumn(15);
        QCOMPARE(dvot->view().shown().value(0, QStringLiteral("DV_Numar")).toString(), QStringLiteral("DV-D3"));
        // The register remembers the last sorted column, so the same call now reverses the order:
        // DV-D3 led the ascending list and DV-D1 leads this one.
        dvot->sortByColumn(15);
        QCOMPARE(dvot->view().shown().value(0, QStringLiteral("DV_Numar")).toString(), QStringLiteral("DV-D1"));
    }

    void registrationOfADischargedDeclaration_data() { tarvix::test::addEngineRows(); }
    void registrationOfADischargedDeclaration()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        Frm_DVOT_Termene* dvot = openDvotRegister();
        // The button acts on the current row. DV-D2 is not discharged, so the refusal comes before
        // any dialog opens, and no answer has to be queued.
        dvot->list()->setCurrentCell(rowOf(dvot, "DV-D2"), 0);
        test::click(dvot, QStringLiteral("CmdNrInregBV"));
        QCOMPARE(test::shownTexts().last(), QStringLiteral("Acest DVOT nu este Lichidat"));
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_DVNumar")));

        dvot->list()->setCurrentCell(rowOf(dvot, "DV-D1"), 0);
        // A date the user cannot mean is refused naming its box; the dialog stays open.
        answerNumbering(QStringLiteral("BV-1"), QStringLiteral("31.02.2024"), QStringLiteral("Cmd_OK_Nr_Inreg_Vama"));
        // Returns only after the queued answer has typed the impossible date, clicked OK and
        // closed the dialog that stayed open.
        test::click(dvot, QStringLiteral("CmdNrInregBV"));
        QCOMPARE(test::shownTexts().last(), QStringLiteral("Data Inreg BV : data nu este valida"));
        // The date is written in the display format, the form in which the dialog reads it back.
        answerNumbering(QStringLiteral("BV-1"), DisplayFormat::shortDate(QDate(2024, 6, 1)),
                        QStringLiteral("Cmd_OK_Nr_Inreg_Vama"));
        test::click(dvot, QStringLiteral("CmdNrInregBV"));
        // Looked up again, because saving may have rebuilt the list and moved the row. The values
        // are read from the open register, so it must show the new registration without being
        // reopened.
        const int row = rowOf(dvot, "DV-D1");
        QCOMPARE(dvot->view().shown().value(row, QStringLiteral("Numar_Inreg_BV")).toString(), QStringLiteral("BV-1"));
        QCOMPARE(dvot->view().shown().value(row, QStringLiteral("Data_Inreg_BV")).toDate(), QDate(2024, 6, 1));
    }

    void closingRegisterInformation_data() { tarvix::test::addEngineRows(); }
    void closingRegisterInformation()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        auto* dve = qobject_cast<Frm_Lista_DVE*>(WindowRegistry::instance().open(ClosingRegisterRequest{}));
        QVERIFY(dve);
        QCOMPARE(registerMessage(dve), QStringLiteral("Inregistrari: 2"));
        dve->list()->setCurrentCell(0, 0);
        dve->showFinancialInfo(false);
        // Amounts in the text follow the default locale, so the expected ones are joined with its
        // decimal sign.
        const QString point = QLocale().decimalPoint();
        // Quantities and amounts appear without padding: 1.5 rather than 1.50, and a plain 0 for
        // nothing consumed.
        QCOMPARE(dve->financialText(),
                 QStringList({QStringLiteral("DVE: DVE-A din: ") + DisplayFormat::shortDate(QDate(2024, 3, 2)),
                              "Cantitate consumata: 60", "Deseuri consumate: 0",
                              "Garantie consumata: 92" + point + "99", "Plata consumata: 1" + point + "5",
                              "Evidentiere consumata: 0"})
                     .join(QStringLiteral("\r\n")));
    }
};

// The moc include belongs after the class, since Q_OBJECT is used in a source file here.
QTEST_MAIN(TestFrmDvotTermene)
#include "tst_frm_dvot_termene.moc"
