#include "support/ShippedData.h"

#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "entries/EntryWindows.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/ReportPicker.h"
#include "reports/logic/ReportRegistration.h"
#include "widgets/CommandButton.h"
#include "widgets/LookupCombo.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace tarvix;
using tarvix::ui::WindowRegistry;

namespace {

QWidget* pickerWindow(const char* name)
{
    return WindowRegistry::instance().find(QString::fromLatin1(name));
}

ui::LookupCombo* reportList(const QWidget* picker)
{
    return picker->findChild<ui::LookupCombo*>(QStringLiteral("Combo_Reports"));
}

// The names the picker lists, in their order.
QStringList reportsListed(const QWidget* picker)
{
    const QAbstractItemModel* rows = reportList(picker)->list();
    QStringList names;
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        names.append(rows->index(r, 0).data().toString());
    return names;
}

// Chooses a report of the list as the user does.
void chooseReport(const QWidget* picker, const QString& name)
{
    ui::LookupCombo* list = reportList(picker);
    list->setEditText(name);
    QVERIFY(list->checkText());
}

bool runEnabled(const QWidget* picker)
{
    return picker->findChild<ui::CommandButton*>(QStringLiteral("Cmd_Report"))->isEnabled();
}

QString chosenId(const QWidget* picker)
{
    return picker->findChild<QLineEdit*>(QStringLiteral("Txt_REP_ID"))->text();
}

reports::Frm_Report* pickedReport()
{
    return qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
}

// "number: parameters" of the request the report window took; "-" without a window.
QString pickedRequest()
{
    const reports::Frm_Report* report = pickedReport();
    if (!report)
        return QStringLiteral("-");
    QStringList values;
    for (const QVariant& v : report->request().parameters)
        values.append(v.isNull()                           ? QStringLiteral("<>")
                          : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                           : v.toString());
    return QString::number(report->request().number) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

// The report window closes and the picker is the active window again.
void backToPicker(QWidget* picker)
{
    WindowRegistry::instance().unload(QStringLiteral("Frm_Report"));
    QApplication::setActiveWindow(picker);
    QTRY_VERIFY(picker->isActiveWindow());
}

} // namespace

// The entry and delivery report pickers through their lists' "Rapoarte" and their own controls.
class TestReportPickers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WindowRegistry& registry = WindowRegistry::instance();
        registerEntryWindows(registry);
        registerDeliveryListWindows(registry);
        reports::registerReportWindows(registry);
        reports::registerAllReports();
    }

    // The discharge registers' pickers: every report gets the row's declaration by field name
    // (number, date, customs office), whatever the order of the register's columns; nothing is
    // required and the chosen number is run as it is.
    void dischargePickerParameters_data()
    {
        QTest::addColumn<bool>("dve");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("DVOT register") << false << QStringList{"DV_Numar", "DV_Data", "Cod_Vama", "Op"};
        QTest::newRow("DVE register, columns moved") << true << QStringList{"Regim", "Cod_vama", "dv_data", "DV_Numar"};
    }
    void dischargePickerParameters()
    {
        QFETCH(bool, dve);
        QFETCH(QStringList, fields);
        const reports::ReportPickerRule rule = dve ? reports::dveReportPicker() : reports::dvotReportPicker();
        QCOMPARE(rule.window, dve ? QStringLiteral("Frm_Deblocari_DVE_Report") : QStringLiteral("Frm_Deblocari_Report"));
        QVERIFY(!rule.orderByName && !rule.filterByValidated);
        const QHash<QString, QVariant> values{{"dv_numar", QStringLiteral("DV-7")},
                                              {"dv_data", QDate(2024, 3, 6)},
                                              {"cod_vama", QStringLiteral("ROBV0300")},
                                              {"op", QStringLiteral("IM5")},
                                              {"regim", QStringLiteral("5100")}};
        reports::PickerRow row{fields, {}};
        for (const QString& field : fields)
            row.values.append(values.value(field.toLower()));
        const reports::PickerRun run = rule.run(10580, row);
        QCOMPARE(run.reportNumber, 10580);
        QCOMPARE(run.parameters, (QVariantList{QStringLiteral("DV-7"), QDate(2024, 3, 6), QStringLiteral("ROBV0300")}));
        QVERIFY(run.required.isEmpty());
    }

    void entryPicker_data() { test::addEngineRows(); }
    void entryPicker()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        test::useShippedDefinitions();
        test::addEntryListSample(f.firm);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list);

        // An import entry without declaration date and import kind: both said, no picker.
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-1")));
        test::click(list, QStringLiteral("CmdRapoarte"));
        QCOMPARE(test::shownTexts(),
                 (QStringList{"DV Data  -  Obligatoriu de completat !", "Fel Op  -  Obligatoriu de completat !"}));
        QVERIFY(!pickerWindow("Frm_Intrari_Report"));

        // A complete one opens the picker, modeless, with the entry picker's reports by number.
        ui::MessageBox::clearLog();
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-4")));
        test::click(list, QStringLiteral("CmdRapoarte"));
        QWidget* picker = pickerWindow("Frm_Intrari_Report");
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->windowModality(), Qt::NonModal);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Selectie Raport"));
        QCOMPARE(reportsListed(picker), (QStringList{"DV_Coduri", "DV_Documente", "Nota_Receptie"}));

        // No report chosen: nothing runs, and the user is told why.
        QCOMPARE(chosenId(picker), QString());
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(test::shownTexts(),
                 QStringList{"Alegeti raportul: numarul raportului lipseste sau nu este un numar."});
        ui::MessageBox::clearLog();
        QCOMPARE(pickedRequest(), QStringLiteral("-"));
        QVERIFY(runEnabled(picker));

        // 10004 chosen for a group that keeps its documents together runs 10002 on the group key.
        chooseReport(picker, QStringLiteral("DV_Documente"));
        QCOMPARE(chosenId(picker), QStringLiteral("10004"));
        QVERIFY(picker->findChild<QPlainTextEdit*>(QStringLiteral("Txt_description"))
                    ->toPlainText()
                    .contains(QStringLiteral("document dupa document")));
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(pickedRequest(), QStringLiteral("10002: ROCT, F1, IM4, 2023-01-12, EUR, CMR 1, 7"));
        QCOMPARE(pickedReport()->failureText(), QString());
        QVERIFY(!runEnabled(picker));

        // Back in the picker: the button again, another report, another row of the list.
        backToPicker(picker);
        QVERIFY(runEnabled(picker));
        chooseReport(picker, QStringLiteral("Nota_Receptie"));
        QCOMPARE(chosenId(picker), QStringLiteral("10590"));
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-2"))); // domestic: no checks
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(pickedRequest(), QStringLiteral("10590: IMP-2, 2024-05-02, M1, PF"));

        // The list gone: the picker says so and runs nothing.
        backToPicker(picker);
        WindowRegistry::instance().unload(QStringLiteral("Frm_Lista_Intrari"));
        QVERIFY(pickerWindow("Frm_Intrari_Report"));
        ui::MessageBox::clearLog();
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(test::shownTexts(), QStringList{"Selectati un document"});
        QCOMPARE(pickedRequest(), QStringLiteral("-"));
    }

    void deliveryPicker_data() { test::addEngineRows(); }
    void deliveryPicker()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        test::useShippedDefinitions();
        f.setDeliveryValidated(1);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(list && test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
        test::click(list, QStringLiteral("CmdRapoarte"));
        QWidget* picker = pickerWindow("Frm_Iesiri_Report");
        QVERIFY(picker && picker->isVisible());
        // A closed delivery: the reports with VALID 1, by name.
        QCOMPARE(reportsListed(picker), (QStringList{"Aviz_Iesire", "Consum_DVE", "Consum_Iesire", "Iesiri_DVE"}));

        // The export declaration's report on a delivery without one: both messages, date first.
        chooseReport(picker, QStringLiteral("Iesiri_DVE"));
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(test::shownTexts(),
                 (QStringList{"DVE Data  -  Obligatoriu de completat !", "DVE Numar  -  Obligatoriu de completat !"}));
        QCOMPARE(pickedRequest(), QStringLiteral("-"));
        QVERIFY(!runEnabled(picker));

        // The key by position, whatever order the columns have on screen, and an empty fifth value.
        backToPicker(picker);
        QHeaderView* header = test::deliveryGrid(list)->horizontalHeader();
        header->moveSection(header->visualIndex(0), 6);
        header->moveSection(header->visualIndex(2), 0);
        chooseReport(picker, QStringLiteral("Aviz_Iesire"));
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(pickedRequest(), QStringLiteral("10510: LIV-1, 2024-03-20, M1, MA, <>"));
        QCOMPARE(pickedReport()->failureText(), QString());

        // The list closes its picker with it.
        backToPicker(picker);
        QVERIFY(WindowRegistry::instance().unload(QStringLiteral("Frm_Lista_Iesiri")));
        QVERIFY(!pickerWindow("Frm_Iesiri_Report"));
    }

    // An open delivery's picker lists only the reports with VALID 0.
    void openDeliveryReports_data() { test::addEngineRows(); }
    void openDeliveryReports()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(list && test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
        test::click(list, QStringLiteral("CmdRapoarte"));
        QWidget* picker = pickerWindow("Frm_Iesiri_Report");
        QVERIFY(picker);
        QCOMPARE(reportsListed(picker), QStringList{"Aviz_Iesire"});
    }
};

QTEST_MAIN(TestReportPickers)
#include "tst_reportpickers.moc"
