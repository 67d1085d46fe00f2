/*
 * Tests the buttons of the two discharge registers by opening a register, making a chosen
 * declaration's row current, pressing a command and reading the window that results. Helpers turn
 * box contents, report requests and picker lists into plain text, so each check is one comparison.
 * All windows live in the shared WindowRegistry, which is filled once before the tests; results
 * are found there by name after the click. Scripted message answers and open windows are shared
 * state as well, and are reset after each data row.
 */
#include "DischargeRequestFixture.h"
#include "DischargeWindows.h"

#include "support/Click.h"
#include "support/DischargeFixture.h"
#include "support/ShippedData.h"
#include "support/ShownTexts.h"

#include "core/DisplayFormat.h"
#include "discharge/DischargeRegistration.h"
#include "discharge/DischargeRequestWindows.h"
#include "discharge/Frm_DVOT_Termene.h"
#include "discharge/Frm_Lista_DVE.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/ReportRegistration.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

using namespace tarvix;
using tarvix::test::DischargeFixture;
using tarvix::ui::WindowRegistry;

namespace {

// Finds the row by scanning what the register currently shows, so the index fits the displayed
// order. The first exact match wins, and -1 means that the number is not shown.
int commandRow(const DischargeRegisterWindow* window, const QString& number)
{
    const db::ResultSet& rows = window->view().shown();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, QStringLiteral("DV_Numar")).toString() == number)
            return r;
    return -1;
}

// Opens the deadlines register for 2024 and makes the given declaration current, since the
// commands work on the current row. An empty number leaves the current row as the window set it.
// The result is null if the opened window is of another type, so callers verify it before use.
Frm_DVOT_Termene* dvotRegisterAt(const QString& number)
{
    auto* dvot = qobject_cast<Frm_DVOT_Termene*>(
        WindowRegistry::instance().open(DischargeDeadlinesRequest{true, discharge::DischargeSelection{2024, 0, {}}}));
    if (dvot && !number.isEmpty())
        dvot->list()->setCurrentCell(commandRow(dvot, number), 0);
    return dvot;
}

// The counterpart for the closing register, with the same handling of an empty number and the same
// null result; its request carries no selection.
Frm_Lista_DVE* dveRegisterAt(const QString& number)
{
    auto* dve = qobject_cast<Frm_Lista_DVE*>(WindowRegistry::instance().open(ClosingRegisterRequest{}));
    if (dve && !number.isEmpty())
        dve->list()->setCurrentCell(commandRow(dve, number), 0);
    return dve;
}

// The texts of the named boxes of a window, joined by " | ".
QString commandBoxes(const QWidget* window, const QStringList& names)
{
    // Tries a single-line box first, then a multi-line one. An unknown name puts a marker with
    // that name into the joined text, so a failed comparison says which box is absent.
    QStringList texts;
    for (const QString& name : names) {
        if (const auto* line = window->findChild<QLineEdit*>(name))
            texts << line->text();
        else if (const auto* plain = window->findChild<QPlainTextEdit*>(name))
            texts << plain->toPlainText();
        else
            texts << QStringLiteral("<missing %1>").arg(name);
    }
    return texts.join(QStringLiteral(" | "));
}

// Builds the expected date with the application's own formatter, so the comparisons don't fix a
// particular date layout.
QString dateShown(int y, int m, int d)
{
    return DisplayFormat::shortDate(QDate(y, m, d));
}

// "number: parameters" of the request the report window took; "-" without a window.
QString pickedRequestText()
{
    // Looks up a report window that is already open and doesn't create one, so "-" shows that the
    // command did not lead to a report.
    const auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
    if (!report)
        return QStringLiteral("-");
    QStringList values;
    // Null parameters become "<>" so that they stay visible in the list, and dates are written in
    // ISO form to be independent of display settings. A declaration with an unset last parameter
    // reads "DV-D1, 2024-02-05, ROBV0300, <>".
    for (const QVariant& v : report->request().parameters)
        values.append(v.isNull()                           ? QStringLiteral("<>")
                      : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                       : v.toString());
    return QString::number(report->request().number) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

QStringList pickerReports(const QWidget* picker)
{
    const QAbstractItemModel* rows = picker->findChild<ui::LookupCombo*>(QStringLiteral("Combo_Reports"))->list();
    QStringList names;
    // A combo without a model gives an empty list, because the null check is part of the loop
    // condition.
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        names.append(rows->index(r, 0).data().toString());
    return names;
}

} // namespace

// The commands of the two discharge registers that open other windows, pressed on the worked
// firm: each window opens filled for the register's current row.
class TestRegisterCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WindowRegistry& windows = WindowRegistry::instance();
        registerDischarge(windows, db::ProcedureRegistry::instance());
        registerDischargeRequests(windows, db::ProcedureRegistry::instance());
        // The report window and the catalogue are needed as well, because the sheet and picker
        // commands end in Frm_Report with a numbered report.
        reports::registerReportWindows(windows);
        reports::registerAllReports();
    }
    void cleanup()
    {
        // Qt Test runs cleanup even after a failed check, so a Yes left unused by one row cannot
        // answer a question in the next.
        ui::MessageBox::installScript({});
        test::closeDischargeWindows();
    }

    // "Cerere Lichidare": a discharged DVOT opens at once, one with goods remaining after the
    // question answered Yes; the boxes hold the row's declaration, guarantee, term and kind.
    void liquidationRequestOfTheCurrentRow_data()
    {
        test::addEngineRows();
    }
    void liquidationRequestOfTheCurrentRow()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QStringList names{"Txt_DVOT_Nr", "Txt_DVOT_Data", "Txt_Cod_Vama", "Txt_Garantie",
                                "Txt_PA_Termen", "Txt_Fel", "Txt_Regim"};
        Frm_DVOT_Termene* dvot = dvotRegisterAt(QStringLiteral("DV-D1"));
        QVERIFY(dvot);
        ui::MessageBox::clearLog();
        test::click(dvot, QStringLiteral("Cmd_Cerere_DVOT"));
        QWidget* request = WindowRegistry::instance().find(QStringLiteral("Frm_Cerere_DVOT_Lichidare"));
        QVERIFY(request);
        // No question may appear for DV-D1, which is fully discharged; this is the contrast to
        // DV-D2 below.
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(commandBoxes(request, names), QStringList({"DV-D1", dateShown(2024, 2, 5), "ROBV0300", "154.98",
                                                     dateShown(2024, 8, 5), "IM5", "5100"})
                                            .join(QStringLiteral(" | ")));

        // The request window from the first press is still open. The second press must refill it,
        // as the same pointer is read again for DV-D2.
        dvot->list()->setCurrentCell(commandRow(dvot, QStringLiteral("DV-D2")), 0);
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled.
        ui::MessageBox::installScript({{ui::MessageBox::Answer::Yes, QString()}});
        test::click(dvot, QStringLiteral("Cmd_Cerere_DVOT"));
        QCOMPARE(test::shownTexts(), QStringList{"NU ESTE LICHIDAT\r\nCONTINUATI ?"});
        QCOMPARE(commandBoxes(request, names), QStringList({"DV-D2", dateShown(2024, 2, 5), "ROBV0300", "61.99",
                                                     dateShown(2024, 7, 1), "IM5", "5100"})
                                            .join(QStringLiteral(" | ")));
    }

    // "Decont Arad" and "Fisa Arad" of the current DVOT: the statement with the declaration and
    // its term (05.02.2024 to 05.08.2024: "6 Luni"), the consumption sheet as catalogue report 99997 on the declaration.
    void statementAndSheetOfTheCurrentRow_data() { test::addEngineRows(); }
    void statementAndSheetOfTheCurrentRow()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // Prepared ahead of the "Fisa Arad" press below, which runs the sheet from this fixture's
        // installation folder.
        test::DischargeRequestFixture::installSheetTemplateIn(f.installation.path());
        Frm_DVOT_Termene* dvot = dvotRegisterAt(QStringLiteral("DV-D1"));
        QVERIFY(dvot);
        test::click(dvot, QStringLiteral("CmdDecontArad"));
        QWidget* statement = WindowRegistry::instance().find(QStringLiteral("Frm_Decont_Arad"));
        QVERIFY(statement);
        QCOMPARE(commandBoxes(statement, {"Txt_DVOT_Nr", "Txt_DVOT_Data", "Txt_Cod_Vama", "Txt_PA_Termen"}),
                 QStringList({"DV-D1", dateShown(2024, 2, 5), "ROBV0300", "6 Luni"}).join(QStringLiteral(" | ")));

        test::click(dvot, QStringLiteral("CmdFisaArad"));
        // The request text pins the report number and the order of its parameters; the fourth one
        // is passed as null.
        QCOMPARE(pickedRequestText(), QStringLiteral("99997: DV-D1, 2024-02-05, ROBV0300, <>"));
    }

    // "Cerere Vama": the DVE's request with the guarantee its closings released (92.99 of DVE-A,
    // the amount paragraph ticked); a DVE that released none gets "0".
    void customsRequestOfTheCurrentRow_data() { test::addEngineRows(); }
    void customsRequestOfTheCurrentRow()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        Frm_Lista_DVE* dve = dveRegisterAt(QStringLiteral("DVE-A"));
        QVERIFY(dve);
        test::click(dve, QStringLiteral("Cmd_Cerere_DVE"));
        QWidget* request = WindowRegistry::instance().find(QStringLiteral("Frm_Cerere_DVE"));
        QVERIFY(request);
        const QStringList names{"Txt_DVE_Nr", "Txt_DVE_Data", "Txt_Cod_Vama", "Txt_Garantie", "Txt_Lista_DVE"};
        // The amount agrees with the share taken: DVE-A closed 60 of DV-D1's 100, and 154.98 * 60
        // / 100 = 92.988, shown as 92.99.
        QCOMPARE(commandBoxes(request, names),
                 QStringList({"DVE-A", dateShown(2024, 3, 2), "ROBV0300", "92.99",
                              "DVOT DV-D1 / " + dateShown(2024, 2, 5)})
                     .join(QStringLiteral(" | ")));
        QVERIFY(request->findChild<QCheckBox*>(QStringLiteral("Chk_Afiseaza_Sume"))->isChecked());
    }

    // "Rapoarte" of both registers: the picker lists its catalogue reports and runs the chosen
    // one on the register's row current at that moment (number, date, customs office).
    void registerPickers_data() { test::addEngineRows(); }
    void registerPickers()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        test::useShippedDefinitions();
        Frm_Lista_DVE* dve = dveRegisterAt(QStringLiteral("DVE-A"));
        QVERIFY(dve);
        test::click(dve, QStringLiteral("CmdRapoarte"));
        QWidget* picker = WindowRegistry::instance().find(QStringLiteral("Frm_Deblocari_DVE_Report"));
        QVERIFY(picker);
        QCOMPARE(pickerReports(picker), (QStringList{"Iesiri_DVE", "Consum_DVE"}));
        auto* list = picker->findChild<ui::LookupCombo*>(QStringLiteral("Combo_Reports"));
        list->setEditText(QStringLiteral("Consum_DVE"));
        // The name is set as edited text, so it must first pass the combo's own check before the
        // report command is pressed.
        QVERIFY(list->checkText());
        // The row is moved from DVE-A to DVE-B while the picker is already open. The request below
        // must name DVE-B, which fails if the picker keeps the row it was opened on.
        dve->list()->setCurrentCell(commandRow(dve, QStringLiteral("DVE-B")), 0);
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(pickedRequestText(), QStringLiteral("10580: DVE-B, 2024-03-06, ROBV0300"));

        // The DVOT picker prints the closings that discharged the declaration: DV-D1's two.
        Frm_DVOT_Termene* dvot = dvotRegisterAt(QStringLiteral("DV-D1"));
        QVERIFY(dvot);
        test::click(dvot, QStringLiteral("CmdRapoarte"));
        QWidget* dvotPicker = WindowRegistry::instance().find(QStringLiteral("Frm_Deblocari_Report"));
        QVERIFY(dvotPicker);
        QCOMPARE(pickerReports(dvotPicker), QStringList{"DVOT_Operatii_Inchidere"});
        auto* dvotList = dvotPicker->findChild<ui::LookupCombo*>(QStringLiteral("Combo_Reports"));
        dvotList->setEditText(QStringLiteral("DVOT_Operatii_Inchidere"));
        QVERIFY(dvotList->checkText());
        test::click(dvotPicker, QStringLiteral("Cmd_Report"));
        // The same report window now holds the newer request, 10610 in place of 10580.
        QCOMPARE(pickedRequestText(), QStringLiteral("10610: DV-D1, 2024-02-05, ROBV0300"));
        bool missing = false;
        const QString printed = test::printedReportText(&missing);
        // Just the printed text depends on the external tool. The picker lists and requests have
        // been checked by now, so a machine without it skips the remainder only.
        if (missing)
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/install-deps installs it");
        // Collapses each run of spaces and line breaks into one space, so column gaps in the
        // extracted text don't matter while the order of the values still does.
        const QString lines = printed.simplified();
        // Quantities are printed with the locale's decimal sign, so the expected text takes it
        // from QLocale instead of assuming a point.
        const QString point = QLocale().decimalPoint();
        // The two closings add up to the whole declaration, 60 + 40 = 100. On a mismatch the
        // message holds the expected line followed by the full printed text.
        for (const QString& expected : {QStringLiteral("OPERATIUNILE DE INCHIDERE ALE DVOT-ULUI"),
                                        "DVE-A 02.03.2024 ROBV0300 LIV-A 01.03.2024 60" + point + "000",
                                        "DVE-B 06.03.2024 ROBV0300 LIV-B 05.03.2024 40" + point + "000"})
            QVERIFY2(lines.contains(expected), qPrintable(expected + u'\n' + printed));
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRegisterCommands)
#include "tst_registercommands.moc"
