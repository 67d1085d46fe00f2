/*
 * Presses the SAD button on the entry list and on the delivery list and checks whether a
 * generation window opens, for which goods, or which message refuses it. Each test goes through
 * one list in a single firm, from rows that must be refused to a row that must open the window.
 * Windows are reached through the shared registry and messages through the shared log, so the
 * order of the steps matters: the checks that no window is loaded have to come before the click
 * that opens one.
 */
#include "DeclarationFirm.h"

#include "support/Click.h"
#include "support/DeliveryListProbe.h"
#include "support/DeliveryListRows.h"
#include "support/EntryListRows.h"

#include "declarations/DeclarationsRegistration.h"
#include "declarations/Frm_Genereaza_SAD.h"
#include "declarations/Frm_Genereaza_SAD_Export.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/DeliveryListWindows.h"
#include "entries/EntryWindows.h"
#include "entries/logic/DeclarationNumbering.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::ui::MessageBox;

// "Generare SAD" on the entry list and on the delivery list, through their buttons.
class TestSadOpeners : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The generation windows and the two lists that open them come from three separate
        // registrations, and the tests need all of them.
        registerDeclarations(ui::WindowRegistry::instance(), db::ProcedureRegistry::instance());
        registerEntryWindows(ui::WindowRegistry::instance());
        registerDeliveryListWindows(ui::WindowRegistry::instance());
    }
    // init and cleanup surround every data row, and cleanup also runs after a failed one, so a
    // script is not left installed for the next row.
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    // A domestic entry opens nothing; an import entry opens its group's window with the opener's
    // presets; once goods of its numbered declaration were consumed the renumbering box is
    // cleared and hidden.
    void entryList_data() { tarvix::test::addEngineRows(); }
    void entryList()
    {
        TARVIX_ENGINE();
        test::sad::ImportGroupFirm f(engine);
        test::ListedEntry domestic;
        // The provenance RO makes this the domestic entry, set beside the import entry IMP-1 in
        // the same firm.
        domestic.provenienta = QStringLiteral("RO");
        test::addListedEntry(f.firm, {QStringLiteral("RO-1"), QDate(2024, 3, 1), QStringLiteral("M1"), QStringLiteral("MA")},
                             domestic);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list);
        QVERIFY(test::selectEntryRow(list, QStringLiteral("RO-1")));
        test::click(list, QStringLiteral("CmdSAD"));
        QVERIFY(!ui::WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Genereaza_SAD")));
        // The refusal is silent: an empty log shows that the click neither opened the window nor
        // reported anything.
        QVERIFY(MessageBox::log().isEmpty());

        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-1")));
        test::click(list, QStringLiteral("CmdSAD"));
        // The registry is searched by name and the cast gives null for a window of another type,
        // so the next check covers absence, wrong type and visibility together.
        auto* window = qobject_cast<Frm_Genereaza_SAD*>(ui::WindowRegistry::instance().find(QStringLiteral("Frm_Genereaza_SAD")));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->request().group, test::DutyGroupFixture::group());
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("Doc_Precedent"))->text(), QStringLiteral("Z-952-CMR-7"));
        auto* renumber = window->findChild<QCheckBox*>(QStringLiteral("Reclaculeaza_Art"));
        // The starting state, ticked and shown, is asserted so that the later change can only come
        // from the steps in between.
        QVERIFY(renumber->isChecked() && !renumber->isHidden());

        // The declaration gets its number before goods are consumed, because the renumbering box
        // is withdrawn only for a numbered declaration whose goods were used.
        TARVIX_DB(entries::setDeclarationNumber(f.firm, f.group(), QStringLiteral("DV-100"), QDate(2024, 3, 20)));
        f.consume(1, Decimal(1));
        // The data changed behind the open list, so it is reloaded and the row selected again
        // before the second click.
        QVERIFY(list->requery());
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-1")));
        test::click(list, QStringLiteral("CmdSAD"));
        // `renumber` still points into the window opened by the first click, so this relies on the
        // second click updating that window and not replacing it.
        QVERIFY(!renumber->isChecked() && renumber->isHidden());
    }

    // The delivery list: no declaration, an open delivery, and a closed one that opens the window.
    void deliveryList_data() { tarvix::test::addEngineRows(); }
    void deliveryList()
    {
        TARVIX_ENGINE();
        test::sad::ClosedDeliveryFirm f(engine);
        test::addListSample(f.firm);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(list);
        // LIV-3 is the delivery with no declaration; the click must ask for a number and show it
        // as an error.
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-3")));
        test::click(list, QStringLiteral("CmdSAD"));
        QCOMPARE(MessageBox::log().last().text, QStringLiteral("Introduceti un numar fictiv de declaratie vamala"));
        QCOMPARE(MessageBox::log().last().icon, MessageBox::Icon::Error);

        // LIV-2 is the delivery still open, refused with a warning and not an error.
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-2")));
        test::click(list, QStringLiteral("CmdSAD"));
        // Only the two ends of the message are compared; what stands between the slash and the
        // line break is left unchecked.
        QVERIFY2(MessageBox::log().last().text.startsWith(QStringLiteral("Acest document : LIV-2 / ")),
                 qPrintable(MessageBox::log().last().text));
        QVERIFY(MessageBox::log().last().text.endsWith(QStringLiteral("\r\nNU Este VALIDAT, nu se poate genera fisier SAD")));
        QCOMPARE(MessageBox::log().last().icon, MessageBox::Icon::Warning);
        // One check covers both refusals, since a window opened by either click would still be
        // loaded here.
        QVERIFY(!ui::WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Genereaza_SAD_Export")));

        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
        test::click(list, QStringLiteral("CmdSAD"));
        auto* window = qobject_cast<Frm_Genereaza_SAD_Export*>(
            ui::WindowRegistry::instance().find(QStringLiteral("Frm_Genereaza_SAD_Export")));
        QVERIFY(window && window->isVisible());
        // Opening is not enough: the request must carry the declaration of the closed delivery,
        // which shows that the selected row reached the window.
        QCOMPARE(window->request().declaration, test::sad::ClosedDeliveryFirm::declaration());
    }
};

// These tests create real widgets and so need a full application object, which QTEST_GUILESS_MAIN
// would not provide.
QTEST_MAIN(TestSadOpeners)
#include "tst_sadopeners.moc"
