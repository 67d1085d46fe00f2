/*
 * Drives the windows around closing a delivery as a user would: consumption lines, need against
 * stock, and the waste dialog. Each test prepares a delivery in a test database, opens its window
 * by handing a request to the window registry, finds the controls by object name, and types or
 * confirms. The outcome is read from the controls, the stock and the log of shown messages. The
 * registry and the message box script are shared by the whole process, so the fixture struct
 * clears both when a test ends.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/Frm_Consum.h"
#include "deliveries/Frm_Deseuri_Optiune.h"
#include "deliveries/Frm_Iesiri_Necesar_Stoc.h"
#include "deliveries/logic/ConsumptionLineRecords.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using ui::MessageBox;
using CL = tarvix::deliveries::ConsumptionLineRecords;

namespace {

// LIV-1 with 10 of MAT-1 in stock and a need of 2 of it, closed, so that one consumption row
// of 2 exists.
struct ClosedDelivery {
    // Prepares stock, need and filter but does not close the delivery; a test that needs the
    // consumption row calls close() itself. The answers are the replies the message box gives in
    // place of a user, so a test that triggers a question passes one.
    explicit ClosedDelivery(db::Engine engine, QList<MessageBox::ScriptedAnswer> answers = {}) : f(engine)
    {
        MessageBox::installScript(answers);
        // The key of the stock row is kept so that tests can follow its remaining quantity.
        line = f.addStock(QStringLiteral("IMP-9"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MAT-1"),
                          QStringLiteral("10"));
        f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("2"), QStringLiteral("0"));
        f.makeFilter();
    }
    // The order matters. Windows are closed while the database in f is still alive, since members
    // are destroyed only after this body. The script goes last, so that it is still in place for a
    // message shown during closing.
    ~ClosedDelivery()
    {
        ui::WindowRegistry::instance().closeAll();
        // Objects released with deleteLater wait for an event loop, and none runs between here and
        // the end of the struct. Delivering those events now destroys them before the database
        // they may still refer to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    // Gives only success or failure; the message of a refused closing is dropped.
    bool close() const
    {
        return deliveries::closeDelivery(f.firm, test::DeliveryFixture::deliveryKey(), true).Succeeded;
    }

    test::ConsumptionFixture f;
    db::EntryLineKey line;
};

} // namespace

class TestClosedDeliveryWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The registry must know the closing windows before a request can
    // open one.
    void initTestCase() { registerClosingWindows(ui::WindowRegistry::instance()); }

    // A consumption row corrected by hand moves its stock row by the difference; a negative
    // quantity is refused; a deleted row gives its quantity back. The stock stays whole.
    void consumptionLines_data() { test::addEngineRows(); }
    // Follows one stock row of 10. Closing takes 2 and leaves 8; correcting the row to 1.5 gives
    // back 0.5, so 8.5; deleting it gives back the rest, so 10. The name column refuses typing
    // outright, while -1 is accepted by the cell and stopped only when the edit is committed,
    // which is why the next value can simply be typed over it.
    void consumptionLines()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ClosedDelivery d(engine, {{MessageBox::Answer::Yes, QString()}});
            QVERIFY(d.close());
            QCOMPARE(d.f.remaining(d.line), QStringLiteral("8"));
            auto* window = qobject_cast<Frm_Consum*>(ui::WindowRegistry::instance().open(
                deliveries::ConsumptionLinesRequest{test::DeliveryFixture::deliveryKey()}));
            QVERIFY(window);
            auto* grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridConsum"));
            QCOMPARE(grid->recordCount(), 1);
            QVERIFY(!test::enterIntoCell(*grid, 0, CL::ConsumDenumire, QStringLiteral("x")));
            QVERIFY(test::enterIntoCell(*grid, 0, CL::ConsumCantitate, QStringLiteral("-1")));
            QVERIFY(!grid->commitEdits());
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Cantitate nu poate fi negativa"));
            QVERIFY(test::enterIntoCell(*grid, 0, CL::ConsumCantitate, QStringLiteral("1.5")));
            QVERIFY(grid->commitEdits());
            QCOMPARE(d.f.remaining(d.line), QStringLiteral("8.5"));
            QCOMPARE(d.f.quantityAnomalies(), 0);
            grid->setCurrentCell(0, CL::ConsumCantitate);
            grid->deleteCurrentRow();
            QCOMPARE(d.f.remaining(d.line), QStringLiteral("10"));
            QCOMPARE(d.f.quantityAnomalies(), 0);
        });
    }

    // The need against the stock: a material whose stock covers its need is cyan; a heading
    // click asks first and orders by that column only on Yes.
    void needAgainstStock_data() { test::addEngineRows(); }
    // The delivery stays open here, and its need of 2 is covered by the stock of 10. The expected
    // colour has blue in its high byte: FF blue, FF green and 80 red make a light cyan. The
    // question asked before sorting quotes the caption of the clicked column, here column 9.
    void needAgainstStock()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ClosedDelivery d(engine, {{MessageBox::Answer::Yes, QString()}});
            auto* window = qobject_cast<Frm_Iesiri_Necesar_Stoc*>(ui::WindowRegistry::instance().open(
                deliveries::NeedAgainstStockRequest{test::DeliveryFixture::deliveryKey()}));
            QVERIFY(window);
            auto* grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridStocDisponibil"));
            QCOMPARE(grid->recordCount(), 1);
            QCOMPARE(grid->caption(9), QStringLiteral("Total Necesar"));
            QCOMPARE(grid->events().rowStyle(0)->backColor.value(), quint32(0x00FFFF80));
            window->sortByColumn(9);
            QCOMPARE(test::shownTexts(), QStringList{"Sortez datele dupa coloana : Total Necesar ?"});
            QCOMPARE(grid->recordCount(), 1);
        });
    }

    // The waste dialog offers "Deseu_" and the delivery's number; every missing input is named;
    // a key that exists is refused.
    void wasteDialog_data() { test::addEngineRows(); }
    // Only the number is cleared by hand; the operation kind and the date start empty, so one
    // confirm reports all three. The log is then emptied so that the second comparison sees only
    // the duplicate message. The kind is inserted before the dialog opens, and checkText looks up
    // the typed code and fills in regime 4051. The refused key, LIV-1 of 20.03.2024, is the
    // fixture's own delivery.
    void wasteDialog()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ClosedDelivery d(engine);
            d.f.common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE, Operatiune, Regim, "
                                           "OP_VAMALA) VALUES ('IM4-D', 'Deseuri', 'IM', '4051', 1)"));
            auto* dialog = qobject_cast<Frm_Deseuri_Optiune*>(ui::WindowRegistry::instance().open(
                deliveries::WasteDeliveryRequest{test::DeliveryFixture::deliveryKey()}));
            QVERIFY(dialog);
            auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("GEN_TXT_DocumentNumar"));
            QCOMPARE(number->text(), QStringLiteral("Deseu_LIV-1"));
            number->clear();
            QVERIFY(!dialog->confirm());
            QCOMPARE(
                test::shownTexts(),
                (QStringList{"Fel Op  -  Obligatoriu de completat !", "Document Data  -  Obligatoriu de completat !",
                             "Document Numar  -  Obligatoriu de completat !"}));
            MessageBox::clearLog();
            auto* kind = dialog->findChild<ui::LookupCombo*>(QStringLiteral("OP_Combo_Fel_Intrare"));
            kind->setEditText(QStringLiteral("IM4-D"));
            QVERIFY(kind->checkText());
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("OP_TXT_Regim"))->text(), QStringLiteral("4051"));
            number->setText(QStringLiteral("LIV-1"));
            dialog->findChild<QLineEdit*>(QStringLiteral("GEN_TXT_DocumentData"))
                ->setText(QStringLiteral("20.03.2024"));
            QVERIFY(!dialog->confirm());
            QCOMPARE(test::shownTexts(),
                     QStringList{"Exista deja iesirea: LIV-1 din: 20.03.2024\n\rNU SE POATE SA EXISTE DUPLICATE"});
        });
    }
};

// Widgets need a full application object, which this main creates.
QTEST_MAIN(TestClosedDeliveryWindows)
#include "tst_closeddeliverywindows.moc"
