/*
 * Opens the invoice list's report picker on a fixed row, runs a report from it and compares the
 * request that reaches the report window. initTestCase fills the window, report and procedure
 * registries once, and the test relies on them when it opens and finds windows. Each engine row
 * builds its own fixture with one invoice taken over from two deliveries, drives the picker, then
 * reads the print rows straight from the database. Windows and the message script are shared by
 * the process, so the test closes and removes them at its end.
 */
#include "InvoiceLinesFixture.h"

#include "support/Click.h"
#include "support/ShippedData.h"
#include "support/ShownTexts.h"

#include "database/procedures/ProcedureRegistry.h"
#include "invoices/InvoiceLinesRegistration.h"
#include "invoices/logic/InvoiceLinesReport.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/ReportRegistration.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::InvoiceLinesFixture;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// "number: parameters" of the request the report window took; "-" without a window.
QString exportReportRequest()
{
    // The cast also gives null for a window of another type, so that case ends in "-" too.
    const auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
    if (!report)
        return QStringLiteral("-");
    QStringList values;
    for (const QVariant& v : report->request().parameters)
        values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
    return QString::number(report->request().number) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

} // namespace

class TestExportPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WindowRegistry& registry = WindowRegistry::instance();
        reports::registerReportWindows(registry);
        reports::registerAllReports();
        invoices::registerInvoiceLines(registry, db::ProcedureRegistry::instance());
    }

    // The picker of the invoice list lists the invoice printout and runs it on the invoice of
    // the list's current row (number and date by name, whatever the list's column order); the
    // report reads the invoice's lines and totals.
    void opensForSelectedInvoice_data() { test::addEngineRows(); }
    void opensForSelectedInvoice()
    {
        // Supplies the engine of the current data row, so it has to come before the fixture.
        TARVIX_ENGINE();
        InvoiceLinesFixture f(engine);
        ui::MessageBox::installScript();
        test::useShippedDefinitions();
        TARVIX_DB({
            f.makeWorkedInvoice();
            invoices::TakeOverChoice choice;
            choice.invoice = InvoiceLinesFixture::invoiceKey();
            choice.deliveries = {InvoiceLinesFixture::deliveryKey(), InvoiceLinesFixture::secondDelivery()};
            choice.modeCode = QStringLiteral("3");
            invoices::takeOverDeliveries(f.firm, choice);
        });
        // The row has a currency the report doesn't take and gives the date before the number; the
        // request must still read "FE-1, 2024-03-25".
        const reports::PickerRow current{{"Moneda", "document_data", "Document_Numar"},
                                         {QStringLiteral("EUR"), QDate(2024, 3, 25), QStringLiteral("FE-1")}};
        QWidget* picker = WindowRegistry::instance().open(
            invoices::ExportReportPickerRequest{[current] { return std::optional<reports::PickerRow>(current); }});
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Selectie Raport"));
        auto* list = picker->findChild<ui::LookupCombo*>(QStringLiteral("Combo_Reports"));
        list->setEditText(QStringLiteral("Factura_Export"));
        QVERIFY(list->checkText());
        test::click(picker, QStringLiteral("Cmd_Report"));
        QCOMPARE(exportReportRequest(), QStringLiteral("10620: FE-1, 2024-03-25"));
        const auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        // No null check is needed: without a report window the comparison above would have got "-"
        // and ended the test.
        QCOMPARE(report->failureText(), QString());
        QCOMPARE(test::shownTexts(), QStringList());

        db::ResultSet rows;
        TARVIX_DB(rows = invoices::invoicePrintRows(f.firm, InvoiceLinesFixture::invoiceKey()));
        QCOMPARE(rows.rowCount(), 4);
        // The value total is read from the last of the four rows and the quantity total from the
        // first.
        QCOMPARE(Decimal::fromVariant(rows.value(3, "Total_Valoare"))->toString(2), QStringLiteral("286.36"));
        QCOMPARE(Decimal::fromVariant(rows.value(0, "Total_Cantitate"))->toString(0), QStringLiteral("92"));
        QCOMPARE(rows.value(2, "Cod_MA_PF").toString(), QStringLiteral("PF-1"));
        WindowRegistry::instance().closeAll();
        // Runs the pending deleteLater calls now, while the fixture still exists, so that no
        // window outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::MessageBox::removeScript();
    }
};

QTEST_MAIN(TestExportPicker)
#include "tst_exportpicker.moc"
