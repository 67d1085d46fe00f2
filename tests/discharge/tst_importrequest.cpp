/*
 * Follows an import request from the entry list to the printed report. The test selects an entry,
 * opens the request from the list's button, compares the boxes filled in, then prints once with an
 * impossible date and once with a valid one. It ends with the second button of the same list,
 * which must refuse. Windows are found through the shared registry, so they are closed after every
 * data row.
 */
#include "DischargeRequestFixture.h"
#include "DischargeWindows.h"

#include "support/Click.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using test::DischargeRequestFixture;
using ui::WindowRegistry;

namespace {

// A box that does not exist gives a marker text instead of a crash, so the comparison of all boxes
// shows which one it was.
QString importBox(const QWidget* window, const char* name)
{
    const auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
    return box ? box->text() : QStringLiteral("<missing>");
}

} // namespace

class TestImportRequest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { test::closeDischargeWindows(); }

    // The entry list's "Cerere IMP" fills the import request from the selected entry and the
    // common database's office name; a registration date that is no date is refused naming its
    // box; printing stores nothing. "Adm TMP" for an entry under 5100 is not needed.
    void importRequestFromTheEntryList_data() { test::addEngineRows(); }
    void importRequestFromTheEntryList()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine, false);
        // The entry list belongs to another module, so its windows are registered here before the
        // list is opened.
        registerEntryWindows(WindowRegistry::instance());
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list && test::selectEntryRow(list, QStringLiteral("DVOT-A")));
        test::click(list, QStringLiteral("Cmd_CerereIMP"));
        QWidget* w = WindowRegistry::instance().find(QStringLiteral("Frm_Cerere_IMP"));
        QVERIFY(w && w->isVisible());
        // All boxes are compared at once, in the order of the names. The two for the letter stay
        // empty, as this entry brings none.
        QCOMPARE((QStringList{importBox(w, "Txt_Vama"), importBox(w, "Txt_Cod_Vama"), importBox(w, "Txt_DVOT_Nr"),
                              importBox(w, "Txt_DVOT_Data"), importBox(w, "Txt_PA_Termen"), importBox(w, "Txt_SG_Nr"),
                              importBox(w, "Txt_SG_Data"), importBox(w, "Txt_Fel"), importBox(w, "Txt_Regim")}),
                 (QStringList{"BIROUL VAMAL BRASOV", "ROBV0300", "DV-DVOT-A", "01.02.2024", "31.12.2024", "", "",
                              "IM5", "5100"}));

        w->findChild<QLineEdit*>(QStringLiteral("Txt_Numar_Inreg"))->setText(QStringLiteral("44"));
        // 2024 is a leap year: 30 February is refused here, while 29 February is accepted below.
        // The refusal must come before any report window opens.
        w->findChild<QLineEdit*>(QStringLiteral("Txt_Data_Inreg"))->setText(QStringLiteral("30.02.2024"));
        ui::MessageBox::clearLog();
        test::click(w, QStringLiteral("CmdPrintRaport"));
        QCOMPARE(test::shownTexts(), QStringList{"Data inreg : data nu este valida"});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Report")));
        w->findChild<QLineEdit*>(QStringLiteral("Txt_Data_Inreg"))->setText(QStringLiteral("29.02.2024"));
        test::click(w, QStringLiteral("CmdPrintRaport"));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Report")));
        // A single empty registration shows that the number 44 and its date went to the report
        // only.
        QCOMPARE(f.registrations(QStringLiteral("Magazie_Antet"), f.dvot()), QStringList{QString()});
        bool skipped = false;
        const QString printed = test::printedReportText(&skipped);
        // Without the tool that reads the PDF only this content check is left out, so the checks
        // after it still run.
        if (!skipped)
            for (const char* expected : {"BIROUL VAMAL BRASOV", "44", "29.02.2024", "31.12.2024", "IM5", "5100"})
                QVERIFY2(printed.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + printed));

        ui::MessageBox::clearLog();
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        QCOMPARE(test::shownTexts(), QStringList{"NU ESTE NECESAR"});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("FRM_Cerere_ATMP")));
    }
};

// The test opens real windows, so main must create a Qt application, which this macro does.
QTEST_MAIN(TestImportRequest)
#include "tst_importrequest.moc"
