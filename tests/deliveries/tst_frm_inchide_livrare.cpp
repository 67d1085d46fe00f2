/*
 * Drives a delivery's closing console through button clicks and compares its log, its visible
 * buttons, the message boxes and the stored consumption with fixed expectations. A ClosingConsole
 * owns the database fixture and the window: a test may prepare stock, need and filter, opens the
 * console, clicks CmdOK to check the delivery and then, in the tests that close, CmdInchide. The
 * check has to come first, because CmdOK is the button a fresh console offers and the closing
 * buttons appear after it. Expected log lines are matched as whole strings, so dots, spaces and
 * Romanian wording in the console's texts are part of what is tested.
 */
#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/Frm_Iesiri_Necesar_Stoc.h"
#include "deliveries/Frm_Inchide_Livrare.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using ui::MessageBox;

namespace {

// The console's separator line. Log lines are compared whole, so the count of 76 must match what
// the console writes.
const QString kStars = QString(76, u'*');
// Logged when the filter matches 0 records. The tests look for its presence with a count of 0 and
// for its absence with a count of 1.
const QString kNoneAdmitted =
    QStringLiteral("ATENTIE NU EXISTA INREGISTRARI CARE SATISFAC CONDITIA // NU SE POATE CONSUMA");

// The consumption fixture's delivery LIV-1 in a closing console.
struct ClosingConsole {
    // The fixture is built in the initializer list, so it exists before the message box script is
    // installed.
    explicit ClosingConsole(db::Engine engine) : f(engine) { MessageBox::installScript(); }
    // The order matters: the windows are closed first, then deletions they may have deferred are
    // carried out at once, and the script is removed last. Members are destroyed after this body
    // has run, so windows deleted here go while the fixture f still exists. Without the explicit
    // sendPostedEvents a deferred deletion would wait for an event loop and could run after the
    // fixture is gone.
    ~ClosingConsole()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    // Returns true when the registry gave a window of the expected type, as the QPointer converts
    // to bool; a null or foreign window gives false. Only the key of the delivery is set here, the
    // other selection fields keep their defaults, so what a test writes with setHeader does not
    // reach the console through this request.
    bool open()
    {
        deliveries::SelectedDelivery delivery;
        delivery.key = test::DeliveryFixture::deliveryKey();
        console = qobject_cast<Frm_Inchide_Livrare*>(
            ui::WindowRegistry::instance().open(deliveries::ClosingConsoleRequest{delivery}));
        return console;
    }
    // Names the visible buttons in the fixed order of the list below, so results can be compared
    // as whole lists. isVisibleTo asks whether a button would show if the console were shown,
    // which keeps the answer independent of the console's own visibility. The six names must exist
    // in the console, since the result of findChild is used directly. A new button has to be added
    // to the list to be noticed by the tests.
    QStringList visibleButtons() const
    {
        QStringList names;
        for (const char* name :
             {"CmdFiltruAntet", "CmdNecesar", "CmdOK", "CmdPFFaraNecesar", "CmdInchide", "CmdTransfAltRegim"})
            if (console->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(console))
                names << QString::fromLatin1(name);
        return names;
    }
    // Stock of MAT-1 (under the kind given) and a need of PF-1 for it, with the delivery's filter.
    void prepare(const QString& kind = test::DeliveryFixture::activeProcessingKind()) const
    {
        // The kind decides whether the filter admits this stock. With the default the check counts
        // 1 record in checkAndClose; with temporaryAdmissionKind it counts 0 in nothingToConsume.
        f.addStock(QStringLiteral("IMP-9"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MAT-1"),
                   QStringLiteral("10"), kind);
        f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("2"), QStringLiteral("0"));
        f.makeFilter();
    }
    // Changes the fixture delivery's header row directly in the database, behind the console's
    // back. The assignments are pasted into the SQL as they stand, so text values need their own
    // quotes, as in "Cod_Magazie_destinatie = 'M9'"; just the key values of the condition are
    // bound as parameters.
    void setHeader(const QString& assignments) const
    {
        const db::SqlCondition where = test::DeliveryFixture::deliveryKey().condition();
        f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET ") + assignments + where.where(), where.params);
    }

    // Declared before console and therefore destroyed after it.
    test::ConsumptionFixture f;
    // Becomes null by itself when the window is deleted, so it cannot dangle after a close.
    QPointer<Frm_Inchide_Livrare> console;
};

} // namespace

// The tests share no console: each one builds its own ClosingConsole, so the log and the message
// boxes can be compared from a known start.
class TestFrmInchideLivrare : public QObject {
    Q_OBJECT

private slots:
    // The console is opened through the registry, so its window type must be registered before the
    // first test runs.
    void initTestCase() { registerClosingWindows(ui::WindowRegistry::instance()); }

    // The check of a delivery without filter and need makes both and warns of the products
    // without need (PF-2 has no technological sheet); the closing buttons appear.
    void checkMakesFilterAndNeed_data() { test::addEngineRows(); }
    // Leaves out prepare(), so the check finds neither filter nor need. PF-1 gets a sheet with one
    // line for MAT-1, from which a need can be made. No stock is added here and the new filter
    // matches 0 records. The log is compared from the opening prompt to the closing one, which
    // also fixes the order: filter first, then need, then the products without need.
    void checkMakesFilterAndNeed()
    {
        // Brings in the name engine, from which the ClosingConsole below is built.
        TARVIX_ENGINE();
        // The whole body is a macro argument, and braces do not protect commas from the
        // preprocessor. Lists with several items inside QCOMPARE therefore stand in an extra pair
        // of parentheses; keep them when editing.
        TARVIX_DB({
            ClosingConsole c(engine);
            c.f.firm.exec(QStringLiteral("INSERT INTO Fisa_PF_Antet (Cod_PF, Nr_Unitati_Pe_Fisa, Consum_Brut) "
                                         "VALUES ('PF-1', 1, 0)"));
            c.f.firm.exec(
                QStringLiteral("INSERT INTO Fisa_PF_Continut (Cod_PF, Cod_MA, Denumire_MA, Cantitate_Inclusa, "
                               "UM_MA, Rata, Consum_Unitar) VALUES ('PF-1', 'MAT-1', 'Otel', 1, 'KG', 100, 0)"));
            QVERIFY(c.open());
            QCOMPARE(c.visibleButtons(), QStringList{"CmdOK"});
            test::click(c.console, QStringLiteral("CmdOK"));
            QCOMPARE(c.console->logLines(),
                     (QStringList{"Pentru a porni procedura de inchidere apasati BUTONUL [Verifica si Inchide]. . . . ",
                                  kStars, "Se verifica daca exista setat FILTRU CONSUM . . . . . ",
                                  "NU EXISTA FILTRU CONSUM . . . . .", "Asteptati se genereaza FILTRU CONSUM . . . . .",
                                  "Nr de inregistrari care satisfac conditia : 0", kNoneAdmitted, kStars,
                                  "Se verifica daca exista generat NESARUL . . . . .",
                                  "NU EXISTA GENERAT NECESARUL . . . . .", "Asteptati se genereaza NECESARUL . . . . .",
                                  kStars, "ATENTIE EXISTA PRODUSE FARA NECESAR . . . . .", kStars,
                                  "Pentru a inchide Iesirea apasati BUTONUL [Inchide Iesire]. . . . "}));
            QCOMPARE(c.visibleButtons(),
                     (QStringList{"CmdFiltruAntet", "CmdNecesar", "CmdPFFaraNecesar", "CmdInchide"}));
            // Each caption shows whole, on the lines it has.
            for (QPushButton* b : c.console->findChildren<QPushButton*>()) {
                // A hidden button, such as CmdTransfAltRegim at this point, is not part of what
                // the user sees and is not measured.
                if (!b->isVisible())
                    continue;
                // The style works out the area left for the caption inside the button's frame, so
                // the check follows the style in use instead of assuming fixed margins.
                QStyleOptionButton option;
                option.initFrom(b);
                const QRect box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
                // Captions may hold line breaks while horizontalAdvance measures a single line, so
                // the width is checked line by line. The height is checked once for the whole
                // caption: two lines need twice the line spacing.
                const QStringList lines = b->text().split(QLatin1Char('\n'));
                for (const QString& line : lines)
                    QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(line) <= box.width(), qPrintable(line));
                QVERIFY2(QFontMetrics(b->font()).lineSpacing() * lines.size() <= box.height(), qPrintable(b->text()));
            }
            QVERIFY(test::shownTexts().isEmpty());
            // "Produse fara Necesar" lists them; its printout heads with the delivery's date in
            // the short form, never in ISO form.
            test::click(c.console, QStringLiteral("CmdPFFaraNecesar"));
            auto* products = qobject_cast<Frm_PF_Fara_Necesar*>(
                ui::WindowRegistry::instance().find(QStringLiteral("Frm_PF_Fara_Necesar")));
            QVERIFY(products);
            QVERIFY2(products->pageHeader().endsWith(QStringLiteral(" din: ")
                                                     + tarvix::DisplayFormat::shortDate(test::DeliveryFixture::deliveryKey().Document_Data)),
                     qPrintable(products->pageHeader()));
            products->close();
        });
    }

    // A delivery with filter and need: the check says so and makes nothing; the close consumes
    // and logs its time; no button is left.
    void checkAndClose_data() { test::addEngineRows(); }
    // The closing lines are picked from the end of the log, because the seconds in the last one
    // vary. With 12 lines, mid(9, 2) takes the two star lines at indexes 9 and 10, and last() is
    // the time line at index 11, of which the start and the end are checked. Validated and
    // consumption are then read through the fixture, so the close is proved in the data and not
    // just in the log.
    void checkAndClose()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ClosingConsole c(engine);
            c.prepare();
            QVERIFY(c.open());
            test::click(c.console, QStringLiteral("CmdOK"));
            QVERIFY(c.console->logLines().contains(QStringLiteral("OK EXISTA ... FILTRU CONSUM")));
            QVERIFY(c.console->logLines().contains(QStringLiteral("Nr de inregistrari care satisfac conditia : 1")));
            QVERIFY(!c.console->logLines().contains(kNoneAdmitted));
            QVERIFY(c.console->logLines().contains(QStringLiteral("OK EXISTA ... NECESAR")));
            test::click(c.console, QStringLiteral("CmdInchide"));
            const QStringList log = c.console->logLines();
            QCOMPARE(log.mid(log.size() - 3, 2), (QStringList{kStars, kStars}));
            QVERIFY2(log.last().startsWith(QStringLiteral("IESIRE INCHISA IN : ")), qPrintable(log.last()));
            QVERIFY(log.last().endsWith(QStringLiteral(" secunde")));
            QCOMPARE(c.f.validated(), 1);
            QCOMPARE(c.f.consumption().size(), 1);
            QCOMPARE(c.visibleButtons(), QStringList{});
            QCOMPARE(c.f.quantityAnomalies(), 0);
        });
    }

    // A delivery whose filter admits no stock (LIV-1 under 3151, its stock under 5300): the check
    // says so and the close says "Nimic de consumat" under "EROARE" with the critical icon,
    // instead of the closing's line; the delivery stays open and can be mended and closed from
    // the console.
    void nothingToConsume_data() { test::addEngineRows(); }
    // The log after the failed close must equal the log after the check plus two star lines, which
    // shows that no "IESIRE INCHISA IN" line was written. CmdInchide is still visible at the end,
    // so the close can be tried again. CmdPFFaraNecesar is absent here, unlike in
    // checkMakesFilterAndNeed, where the check itself made the need.
    void nothingToConsume()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ClosingConsole c(engine);
            c.prepare(test::DeliveryFixture::temporaryAdmissionKind());
            QVERIFY(c.open());
            test::click(c.console, QStringLiteral("CmdOK"));
            QVERIFY(c.console->logLines().contains(QStringLiteral("Nr de inregistrari care satisfac conditia : 0")));
            QVERIFY(c.console->logLines().contains(kNoneAdmitted));
            const QStringList checked = c.console->logLines();
            test::click(c.console, QStringLiteral("CmdInchide"));
            QCOMPARE(test::shownTexts(), QStringList{"Nimic de consumat"});
            QCOMPARE(MessageBox::log().first().title, MessageBox::titleError());
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            QCOMPARE(c.console->logLines(), checked + QStringList({kStars, kStars}));
            QCOMPARE(c.f.validated(), 0);
            QVERIFY(c.f.consumption().isEmpty());
            QCOMPARE(c.visibleButtons(), (QStringList{"CmdFiltruAntet", "CmdNecesar", "CmdInchide"}));
        });
    }

    // The console closes only the delivery it checked, and not again once it is closed; a
    // transfer without its destination closes nothing and names both missing fields.
    void closeRefusals_data()
    {
        // The rows need a header change and the expected messages besides the engine, so the
        // columns are set up here instead of by addEngineRows. Two engines with two cases each
        // make four rows.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("messages");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // One message box with a line break inside it, so the list holds a single string. The
            // date goes through shortDate to match the display format.
            QTest::newRow(e + " closed meanwhile")
                << engine << "Validat = 1"
                << QStringList{QStringLiteral("Acest document : LIV-1 / ")
                               + tarvix::DisplayFormat::shortDate(QDate(2024, 3, 20))
                               + QStringLiteral("\r\nEste VALIDAT, nu se poate inchide din nou")};
            // Two separate boxes are expected, one for each missing field, in this order.
            QTest::newRow(e + " transfer without destination")
                << engine << "Transf_Alt_Regim = 1"
                << QStringList{"Fel marfa destinatie  -  Obligatoriu de completat !",
                               "Cod magazie destinatie  -  Obligatoriu de completat !"};
        }
    }
    // The header changes between the check and the close, so a refusal proves that the console
    // does not rely on what it knew when it was opened.
    void closeRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, header);
        QFETCH(QStringList, messages);
        // The log and the buttons are saved after the check and compared after the refused close:
        // a refusal adds no log line, not even the stars, and takes no button away. The empty
        // consumption shows that it happened before stock was touched.
        TARVIX_DB({
            ClosingConsole c(engine);
            c.prepare();
            QVERIFY(c.open());
            test::click(c.console, QStringLiteral("CmdOK"));
            const QStringList checked = c.console->logLines();
            const QStringList buttons = c.visibleButtons();
            c.setHeader(header);
            test::click(c.console, QStringLiteral("CmdInchide"));
            QCOMPARE(test::shownTexts(), messages);
            QCOMPARE(c.console->logLines(), checked);
            QCOMPARE(c.visibleButtons(), buttons);
            QVERIFY(c.f.consumption().isEmpty());
        });
    }

    // A transfer that fails after a successful close (its destination warehouse M9 is not yet
    // known) is logged as an error and offered again; once M9 exists the console's button makes
    // the entry, once, and the closing stays as it was.
    void transferRetriedFromTheConsole_data() { test::addEngineRows(); }
    // The destination is complete this time, so the close goes ahead and it is the transfer after
    // it that fails. The entry expected in the end is keyed by the delivery's number and date plus
    // the destination warehouse M9 and kind MA from the header. Its count goes from 0 to 1 with
    // the retry, and it must have as many lines as the delivery.
    void transferRetriedFromTheConsole()
    {
        TARVIX_ENGINE();
        // The first failure stays in the log, so the log size is noted before the retry and just
        // the lines from mid(logged) onwards are searched for the error. The consumption saved
        // after the close must be unchanged after the retry, which shows that the button repeats
        // the transfer and does not consume again.
        TARVIX_DB({
            ClosingConsole c(engine);
            c.prepare();
            c.setHeader(QStringLiteral("Transf_Alt_Regim = 1, Cod_Magazie_destinatie = 'M9', "
                                       "Cod_Intrare_Destinatie = 'MA'"));
            QVERIFY(c.open());
            test::click(c.console, QStringLiteral("CmdOK"));
            test::click(c.console, QStringLiteral("CmdInchide"));
            QCOMPARE(c.f.validated(), 1);
            const QStringList closed = c.f.consumption();
            QCOMPARE(closed.size(), 1);
            QVERIFY(c.console->logLines().contains(
                QStringLiteral(" *************** EROARE LA TRANSFORMARE IN ALT REGIM SUSPENSIV ")));
            QCOMPARE(c.visibleButtons(), QStringList{"CmdTransfAltRegim"});
            const db::EntryKey entry{QStringLiteral("LIV-1"), QDate(2024, 3, 20), QStringLiteral("M9"),
                                     QStringLiteral("MA")};
            QCOMPARE(c.f.headerCount(entry), 0);

            c.f.firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES (?, ?)"),
                          {"M9", "Magazie regim"});
            const int logged = int(c.console->logLines().size());
            test::click(c.console, QStringLiteral("CmdTransfAltRegim"));
            QVERIFY(!c.console->logLines().mid(logged).contains(
                QStringLiteral(" *************** EROARE LA TRANSFORMARE IN ALT REGIM SUSPENSIV ")));
            QCOMPARE(c.f.headerCount(entry), 1);
            QCOMPARE(c.f.lineCount(entry), c.f.deliveryLines(test::DeliveryFixture::deliveryKey()));
            QCOMPARE(c.visibleButtons(), QStringList{});
            QCOMPARE(c.f.consumption(), closed);
            QCOMPARE(c.f.quantityAnomalies(), 0);
            QVERIFY(test::shownTexts().isEmpty());
        });
    }
};

// The test class is declared in this source file, so the moc output has to be included here for
// its slots to be found.
QTEST_MAIN(TestFrmInchideLivrare)
#include "tst_frm_inchide_livrare.moc"
