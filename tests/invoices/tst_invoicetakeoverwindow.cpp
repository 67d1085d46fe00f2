/*
 * The take-over window is worked here as a user would: opened through the registry, deliveries
 * ticked, a mode and the waste box set, the button clicked. The outcome is then read from two
 * sides, the log of message boxes and the invoice's lines in the database. The window class must
 * be registered before anything is opened, the invoice created before the window loads its list,
 * and the answers to questions scripted before the click that asks them. Closed windows are
 * deleted only when the deferred deletes are sent by hand.
 */
#include "InvoiceLinesFixture.h"

#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "core/AppPaths.h"
#include "database/RecordSet.h"
#include "invoices/Frm_Fact_Exp_Preluare.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::InvoiceLinesFixture;
using tarvix::test::TestServer;
using ui::MessageBox;

namespace {

// The worked invoice's take-over window over a data folder holding the shipped modes list.
struct TakeOverDesk {
    // The fixture's installation gets the shipped modes list.
    TakeOverDesk(db::Engine engine, const QString& shippedModes) : f(engine)
    {
        // The member f is already built at this point, so the path is asked for once the fixture's
        // installation is in place.
        const QString modes = AppPaths::systemPath(QStringLiteral("ComboBox/Frm_Fact_Exp_Preluare.CMB_ModCalcul.txt"));
        // QFile::copy creates no folders, so the target folder has to exist first.
        QDir().mkpath(QFileInfo(modes).absolutePath());
        QFile::copy(shippedModes, modes);
        MessageBox::installScript();
        // Set for each desk because the setting is application-wide and the expected values have
        // two decimals.
        AppState::instance().CurrencyRoundingDecimals = 2;
    }
    // Windows are closed and deleted in the body, while the fixture they work on still exists;
    // members are destroyed only afterwards. The script goes last, so a message raised during
    // closing is still caught by it.
    ~TakeOverDesk()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    // False when the registry gives no window of this type. The callers then print the texts shown
    // so far, which may tell why.
    bool open()
    {
        window = qobject_cast<invoices::Frm_Fact_Exp_Preluare*>(
            ui::WindowRegistry::instance().open(invoices::ExportInvoiceTakeOverRequest{InvoiceLinesFixture::invoiceKey()}));
        return window;
    }
    // This and the next two accessors dereference the found control at once, so they may be called
    // only while the window is open.
    ui::DataGrid& list() const { return *window->findChild<ui::DataGrid*>(QStringLiteral("Lista_Exp_Iesiri")); }
    QComboBox& modes() const { return *window->findChild<QComboBox*>(QStringLiteral("CMB_ModCalcul")); }
    QCheckBox& waste() const { return *window->findChild<QCheckBox*>(QStringLiteral("Consum_Brut")); }
    // Column 4 is the tick "Se va Prelua". Row 0 is LIV-1 and row 1 is LIV-2.
    void tick(int row) const { test::toggleCell(list(), row, 4); }

    InvoiceLinesFixture f;
    // Becomes null by itself when the window is deleted, which lets the tests ask whether it is
    // gone.
    QPointer<invoices::Frm_Fact_Exp_Preluare> window;
};

} // namespace

class TestInvoiceTakeOverWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QFINDTESTDATA gives an empty path when the file is not found; the check below then fails
        // and Qt Test runs none of the tests.
        m_shipped = QFINDTESTDATA("../../data/System/ComboBox/Frm_Fact_Exp_Preluare.CMB_ModCalcul.txt");
        QVERIFY(!m_shipped.isEmpty());
        ui::WindowRegistry::instance().registerWindow<invoices::Frm_Fact_Exp_Preluare>();
    }

    // The window opens on the closed deliveries, unticked, the shipped modes and waste ticked;
    // "OK" without a tick says so, writes nothing and keeps the window.
    void nothingTicked_data() { test::addEngineRows(); }
    void nothingTicked()
    {
        TARVIX_ENGINE();
        TakeOverDesk desk(engine, m_shipped);
        TARVIX_DB(desk.f.makeWorkedInvoice());
        QVERIFY2(desk.open(), qPrintable(test::shownTexts().join(" | ")));
        QCOMPARE(desk.window->windowTitle(), QStringLiteral("Facturi Export - Preluare Iesiri"));
        QCOMPARE(desk.window->deliveries()->rowCount(), 2);
        QCOMPARE(desk.modes().count(), 3);
        // An entry's index is one less than its code: index 2 is mode 3. The tests below choose
        // modes by index.
        QCOMPARE(desk.modes().itemText(2), QStringLiteral("3 - Manopera + Materiale"));
        QVERIFY(desk.waste().isChecked());
        test::click(desk.window, QStringLiteral("CmdPreluare"));
        QCOMPARE(test::shownTexts(), QStringList{"Nu sa selectat nici o iesire"});
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("Mesaj"));
        // The pointer is tested first, as it would be null if the click had deleted the window.
        QVERIFY(desk.window && desk.window->isVisible());
        QCOMPARE(desk.f.invoiceColumn("Pozitia"), QStringList());
    }

    // The list shows every column whole inside its edge, the tick "Se va Prelua" included, each
    // heading whole on its two lines.
    void columnsInsideTheList_data() { test::addEngineRows(); }
    void columnsInsideTheList()
    {
        TARVIX_ENGINE();
        TakeOverDesk desk(engine, m_shipped);
        TARVIX_DB(desk.f.makeWorkedInvoice());
        QVERIFY2(desk.open(), qPrintable(test::shownTexts().join(" | ")));
        // Column and header sizes are measured only once the window is really on screen and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(desk.window));
        const ui::DataGrid& list = desk.list();
        const QHeaderView* header = list.horizontalHeader();
        QCOMPARE(list.caption(4), QStringLiteral("Se va Prelua"));
        QStringList cut;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // A column at 400 px that is 90 px wide ends at 490 and would be cut in a viewport of
            // 480.
            const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
            // Measures the heading wrapped into its section less 8 px, with 1000 px of height so
            // that the wrapping is not limited downwards.
            const QRect heading = header->fontMetrics().boundingRect(QRect(0, 0, header->sectionSize(column) - 8, 1000),
                                                                     Qt::TextWordWrap, list.caption(column));
            // Wrapping breaks only between words, so one word too long for the section shows as
            // excess width, and too many lines show as excess height.
            if (right > list.viewport()->width() || heading.width() > header->sectionSize(column) - 8
                || heading.height() > header->height())
                cut << QStringLiteral("%1 (%2 to %3 of %4 px, heading %5x%6 in %7)")
                           .arg(list.caption(column)).arg(header->sectionViewportPosition(column)).arg(right)
                           .arg(list.viewport()->width()).arg(heading.width()).arg(heading.height())
                           .arg(header->height());
        }
        // Failing after the loop reports all cut columns together with their measures.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Two deliveries ticked, mode 3 without waste: the worked invoice's values, the count, and
    // the window gone. Taken over again, the existing lines are replaced only on Yes.
    void takeOverAndReplace_data() { test::addEngineRows(); }
    void takeOverAndReplace()
    {
        TARVIX_ENGINE();
        TakeOverDesk desk(engine, m_shipped);
        TARVIX_DB(desk.f.makeWorkedInvoice());
        QVERIFY2(desk.open(), qPrintable(test::shownTexts().join(" | ")));
        desk.tick(0);
        desk.tick(1);
        desk.modes().setCurrentIndex(2);
        // The box starts ticked, so one click turns waste off.
        desk.waste().click();
        test::click(desk.window, QStringLiteral("CmdPreluare"));
        QCOMPARE(test::shownTexts(), QStringList{"Au fost transferate : 4  pozitii"});
        // In mode 1 each delivery's lines are worth 72 and 55, so mode 3 without waste adds 10 and
        // 9.09 to one pair, 4 and 4.55 to the other.
        QCOMPARE(desk.f.invoiceColumn("Valoare"), (QStringList{"82", "64.09", "76", "59.55"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window that is hidden but not yet deleted also counts as closed.
        QVERIFY(!desk.window || !desk.window->isVisible());

        // No: nothing written, the window closes; Yes: LIV-2 alone in mode 1.
        for (MessageBox::Answer answer : {MessageBox::Answer::No, MessageBox::Answer::Yes}) {
            // Each round gets its own single answer and an empty log, so that first() below is
            // this round's question.
            MessageBox::installScript({{answer, QString()}});
            MessageBox::clearLog();
            QVERIFY2(desk.open(), qPrintable(test::shownTexts().join(" | ")));
            // LIV-2 is still offered in row 1 although it already stands on this invoice.
            desk.tick(1);
            desk.modes().setCurrentIndex(0);
            test::click(desk.window, QStringLiteral("CmdPreluare"));
            QCOMPARE(MessageBox::log().first().text,
                     QStringLiteral("Exista deja inregistrari pt aceasta factura\r\nACESTEA VOR FI STERSE\r\nCONTINUATI ?"));
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("RASPUNDETI"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!desk.window || !desk.window->isVisible());
        }
        // The log was cleared for the Yes round, so this count belongs to it alone.
        QCOMPARE(test::shownTexts().last(), QStringLiteral("Au fost transferate : 2  pozitii"));
        // Two lines and not six: the four old ones were replaced, not added to.
        QCOMPARE(desk.f.invoiceColumn("Valoare"), (QStringList{"72", "55"}));
        QCOMPARE(desk.f.invoiceColumn("Iesire_Numar"), (QStringList{"LIV-2", "LIV-2"}));
    }

    // A take-over whose valuation fails (the invoice's rate emptied, the USD entry needs it):
    // the error is shown, no count follows, the invoice keeps its lines and the window stays.
    void failedValuation_data() { test::addEngineRows(); }
    void failedValuation()
    {
        TARVIX_ENGINE();
        TakeOverDesk desk(engine, m_shipped);
        TARVIX_DB({
            desk.f.makeWorkedInvoice();
            invoices::TakeOverChoice choice;
            choice.invoice = InvoiceLinesFixture::invoiceKey();
            choice.deliveries = {InvoiceLinesFixture::deliveryKey()};
            choice.modeCode = QStringLiteral("1");
            invoices::takeOverDeliveries(desk.f.firm, choice);
            desk.f.firm.exec(QStringLiteral("UPDATE Factura_Export_Antet SET Curs_Schimb = NULL"));
        });
        // The rate was emptied only after LIV-1 had been taken over, so the invoice has valued
        // lines to lose when the next take-over fails.
        QVERIFY2(desk.open(), qPrintable(test::shownTexts().join(" | ")));
        desk.tick(1);
        desk.modes().setCurrentIndex(1);
        // Yes lets the take-over go past the question, so the failure comes after the replacement
        // was agreed to.
        MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        MessageBox::clearLog();
        test::click(desk.window, QStringLiteral("CmdPreluare"));
        const QStringList shown = test::shownTexts();
        // The question and the error; a count of transferred lines would be a third text.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.last().contains(QStringLiteral("curs de schimb")), qPrintable(shown.last()));
        QCOMPARE(desk.f.invoiceColumn("Valoare"), (QStringList{"72", "55"}));
        // The values cannot prove this alone, since LIV-2 is also worth 72 and 55 in mode 1. The
        // delivery number shows that the old lines are back, or were never removed.
        QCOMPARE(desk.f.invoiceColumn("Iesire_Numar"), (QStringList{"LIV-1", "LIV-1"}));
        QVERIFY(desk.window && desk.window->isVisible());
    }

private:
    // Found once in initTestCase and copied by each desk into its own installation.
    QString m_shipped;
};

// Creates a QApplication, which the widgets of these tests need.
QTEST_MAIN(TestInvoiceTakeOverWindow)
#include "tst_invoicetakeoverwindow.moc"
