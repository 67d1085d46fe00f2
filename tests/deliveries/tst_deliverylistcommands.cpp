/*
 * Clicks the editor, delete and reopen commands of the delivery list and compares the messages,
 * the database rows and what the list then shows. The editor commands reach a recording window
 * registered under the editor's name, which stores each request in a static list, while another
 * log notes the windows that close. Both logs outlive a single test row, so the test that counts
 * their entries empties them first. Answers to questions are written as letters in the data rows,
 * turned into a script after the list has opened, and reset after each row.
 */
#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/DeliveryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "deliveries/logic/DeliveryEditorRequest.h"
#include "support/RecordingWindow.h"
#include "widgets/MessageBox.h"

#include <QLocale>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

using Answers = QList<MessageBox::ScriptedAnswer>;

// The date of LIV-1 as the messages print it, formatted by DisplayFormat so that expected texts do
// not fix a date format.
QString liv1Date()
{
    return tarvix::DisplayFormat::shortDate(QDate(2024, 3, 20));
}

// Returns the raw QVariant, so a caller can tell a NULL column from an empty text or a zero.
QVariant headerField(const test::DeliveryFixture& f, const QString& field)
{
    const db::SqlCondition where = test::DeliveryFixture::deliveryKey().condition();
    return f.firm.scalar(QStringLiteral("SELECT %1 FROM Iesiri_Antet").arg(field) + where.where(), where.params);
}

// Turns letters into answers in the order the questions come: "YN" gives Yes, then No. A letter
// other than Y or N becomes Cancel, and an empty string gives an empty script.
Answers answersOf(const QString& letters)
{
    Answers answers;
    for (const QChar c : letters)
        answers << MessageBox::ScriptedAnswer{
            c == u'Y' ? MessageBox::Answer::Yes : (c == u'N' ? MessageBox::Answer::No : MessageBox::Answer::Cancel),
            QString()};
    return answers;
}

// Stands in for the delivery editor: keeps the requests the list hands it.
class ListEditorStandIn : public test::RecordingWindow {
public:
    using Request = deliveries::DeliveryEditorRequest;
    // The name is what the list's commands look up, so registering this class puts it in the real
    // editor's place.
    ListEditorStandIn() : test::RecordingWindow(QStringLiteral("Frm_Iesiri")) { }
    void apply(const Request& request) { received() << request; }
    // Static, because the registry creates the window from its type and the test holds no instance
    // of it. The requests are stored as copies and stay readable after the window that received
    // them has closed.
    static QList<Request>& received()
    {
        static QList<Request> requests;
        return requests;
    }
};

} // namespace

// The delete and reopen commands of the delivery list and their refusals.
class TestDeliveryListCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDeliveryListWindows(WindowRegistry::instance()); }
    // Qt Test calls this after each data row, also after a failed one, so answers a row left
    // unused cannot serve the next.
    void cleanup() { MessageBox::installScript(); }

    // "Adauga", "Modificare" and "Vizualizare" close every other window (an open editor
    // included) and hand the editor its mode and the selected delivery's key; a closed
    // delivery is modified in its own mode after a warning.
    void editorCommands_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("validat");
        QTest::addColumn<int>("mode");
        // True where the closed-delivery warning must come before the editor opens.
        QTest::addColumn<bool>("warned");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " add") << engine << "CmdAdauga" << 0 << int(EditorMode::Add) << false;
            QTest::newRow(name + " modify open") << engine << "CmdModificare" << 0 << int(EditorMode::Modify) << false;
            // The same button gives ModifyClosed in place of Modify once Validat is 1. This is the
            // only row with a message; viewing a closed delivery is silent.
            QTest::newRow(name + " modify closed")
                << engine << "CmdModificare" << 1 << int(EditorMode::ModifyClosed) << true;
            QTest::newRow(name + " view closed") << engine << "CmdVizualizare" << 1 << int(EditorMode::View) << false;
        }
    }
    void editorCommands()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, validat);
        QFETCH(int, mode);
        QFETCH(bool, warned);
        test::DeliveryFixture f(engine);
        f.setDeliveryValidated(validat);
        // Has to come before the click, since the command opens whatever is registered as
        // Frm_Iesiri at that moment.
        WindowRegistry::instance().registerWindow<ListEditorStandIn>();
        ListEditorStandIn::received().clear();
        test::closedLog().clear();
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        // An unrelated window, opened after the list, whose closing shows that the command clears
        // the others away.
        WindowRegistry::instance().adopt(new test::RecordingWindow(QStringLiteral("Frm_Altceva")));
        test::click(list, command);

        QCOMPARE(test::closedLog(), QStringList{"Frm_Altceva"});
        QCOMPARE(ListEditorStandIn::received().size(), 1);
        const deliveries::DeliveryEditorRequest& request = ListEditorStandIn::received().first();
        QCOMPARE(int(request.mode), mode);
        // For Add the key must be the default one, even though the list stands on a delivery;
        // otherwise the editor would receive an existing delivery's key.
        QCOMPARE(request.key, mode == int(EditorMode::Add) ? db::DeliveryKey{} : test::DeliveryFixture::deliveryKey());
        QCOMPARE(test::shownTexts(),
                 warned ? QStringList{QStringLiteral("Acest document : LIV-1 / ") + liv1Date()
                                      + QStringLiteral("\r\nEste VALIDAT, nu se pot sterge inregistrari")}
                        : QStringList{});
        QCOMPARE(int(list->lastEditorMode()), mode);

        // Opened again, the editor loads afresh: the open one closes first.
        test::click(list, command);
        // Frm_Altceva is already gone, so the second click adds exactly one entry, the editor. The
        // request count going from 1 to 2 shows that the new editor was given its request again.
        QCOMPARE(test::closedLog(), (QStringList{"Frm_Altceva", "Frm_Iesiri"}));
        QCOMPARE(ListEditorStandIn::received().size(), 2);
    }

    // After "Vizualizare" the list does not read its rows again when it is activated; after
    // "Modificare" it does.
    void activationAfterEditor_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        // How many deliveries the list shows at the end: 1 is the fixture's own, 2 includes the
        // one added while the editor was active.
        QTest::addColumn<int>("rows");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " view") << engine << "CmdVizualizare" << 1;
            QTest::newRow(name + " modify") << engine << "CmdModificare" << 2;
        }
    }
    void activationAfterEditor()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, rows);
        test::DeliveryFixture f(engine);
        WindowRegistry::instance().registerWindow<ListEditorStandIn>();
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        // Activation arrives asynchronously from the window system. Each change is awaited, so
        // that the list really loses and regains it; without that, its activation handling might
        // not run before the rows are counted.
        QVERIFY(QTest::qWaitForWindowActive(list));
        test::click(list, command);
        QWidget* editor = WindowRegistry::instance().find(QStringLiteral("Frm_Iesiri"));
        QVERIFY(editor);
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // Written directly to the database behind the list's back, so LIV-5 can appear only if the
        // list reads its rows again when it becomes active.
        test::addListedDelivery(
            f.firm, {QStringLiteral("LIV-5"), QDate(2025, 2, 1), QStringLiteral("M1"), QStringLiteral("MA")}, 0);
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QCOMPARE(test::deliveryNumbersShown(list).size(), rows);
    }

    // "Sterge": only Yes deletes, with the lines; a closed delivery is refused before the
    // question; one whose consumption exists is refused by the database and stays.
    void deleteDelivery_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("state"); // open, closed, consumed
        QTest::addColumn<QString>("answers");
        // Decides the expected header, line and list contents; only an open delivery answered with
        // Yes has it true.
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("refusal"); // shown after the question (or instead of it when closed)
        const QString consumed = QStringLiteral("NU SE POATE STERGE\r\nDin aceast document s-a consumat");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " yes") << engine << "open"
                                         << "Y" << true << "";
            QTest::newRow(name + " no") << engine << "open"
                                        << "N" << false << "";
            QTest::newRow(name + " cancel") << engine << "open"
                                            << "C" << false << "";
            // No answer is scripted because the refusal takes the place of the question. The %1 is
            // filled with the date in the test body.
            QTest::newRow(name + " closed")
                << engine << "closed"
                << "" << false << "Acest document : LIV-1 / %1\r\nEste VALIDAT, nu se poate modifica";
            // Yes is answered and the delivery still stays: this refusal comes after the question,
            // from the database.
            QTest::newRow(name + " consumed") << engine << "consumed"
                                              << "Y" << false << consumed;
        }
    }
    void deleteDelivery()
    {
        TARVIX_ENGINE();
        QFETCH(QString, state);
        QFETCH(QString, answers);
        QFETCH(bool, deleted);
        QFETCH(QString, refusal);
        test::DeliveryFixture f(engine);
        // A delivery whose number differs by an apostrophe is never touched.
        test::addListedDelivery(
            f.firm, {QStringLiteral("LIV-1'"), QDate(2024, 3, 20), QStringLiteral("M1"), QStringLiteral("MA")}, 0);
        if (state == QLatin1String("closed"))
            f.setDeliveryValidated(1);
        if (state == QLatin1String("consumed"))
            f.markConsumed();
        // Two deliveries differing by an apostrophe are listed, so the row is selected by its
        // exact number and not left to the sort order.
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
        MessageBox::installScript(answersOf(answers));
        test::click(list, QStringLiteral("CmdSterge"));

        // Texts are expected in the order shown: question, then refusal. "consumed" gives two, an
        // open delivery gives the question alone, and "closed" gives the refusal alone.
        QStringList expected;
        if (state != QLatin1String("closed"))
            expected << QStringLiteral("STERGETI ACEST DOCUMENT?\r\nLIV-1 - ") + liv1Date();
        // The consumed text has no %1; arg then leaves it unchanged and only prints a Qt warning.
        if (!refusal.isEmpty())
            expected << refusal.arg(liv1Date());
        QCOMPARE(test::shownTexts(), expected);
        // For a closed delivery the first logged message is the refusal, so there is no question
        // whose title, buttons and default could be checked.
        if (state != QLatin1String("closed")) {
            const MessageBox::Shown& question = MessageBox::log().first();
            QCOMPARE(question.title, QStringLiteral("MESAJ"));
            QCOMPARE(question.buttons, MessageBox::Buttons::YesNoCancel);
            QCOMPARE(question.defaultAnswer, std::optional(MessageBox::Answer::No));
        }
        // The fixture's delivery has one header and two lines, and both must go or stay together.
        // The counts leave out LIV-1', which is why zero is expected although that delivery is
        // still listed below.
        QCOMPARE(f.deliveryHeaders(), deleted ? 0 : 1);
        QCOMPARE(f.deliveryLines(), deleted ? 0 : 2);
        QCOMPARE(test::deliveryNumbersShown(list).contains(QStringLiteral("LIV-1")), !deleted);
        QVERIFY(test::deliveryNumbersShown(list).contains(QStringLiteral("LIV-1'")));
    }

    // "Deschide" reopens a closed delivery after its question: Validat 0, no filter condition.
    // An open delivery is left alone without a word; No or Cancel to the first question change
    // nothing. The list reads its rows again: the row is no longer blue.
    void reopenDelivery_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("validat");
        QTest::addColumn<QString>("answers");
        // How many questions must be shown. The second, about the material need, comes only after
        // Yes to the first.
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("reopened");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " open") << engine << 0 << "" << 0 << false;
            QTest::newRow(name + " no") << engine << 1 << "N" << 1 << false;
            QTest::newRow(name + " cancel") << engine << 1 << "C" << 1 << false;
            // Keeping or dropping the need does not affect the reopening, so this row and the next
            // expect the same header values.
            QTest::newRow(name + " yes, keep need") << engine << 1 << "YN" << 2 << true;
            QTest::newRow(name + " yes, drop need") << engine << 1 << "YY" << 2 << true;
        }
    }
    void reopenDelivery()
    {
        TARVIX_ENGINE();
        QFETCH(int, validat);
        QFETCH(QString, answers);
        QFETCH(int, questions);
        QFETCH(bool, reopened);
        test::DeliveryFixture f(engine);
        f.setDeliveryValidated(validat);
        // Gives the header a filter condition before the list opens, so that its change to NULL
        // can be seen after reopening, and its survival when nothing is reopened.
        f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Filtru_Consum = ?"),
                    {QStringLiteral("Cod_MA_PF = 'MAT-1'")});
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        MessageBox::installScript(answersOf(answers));
        test::click(list, QStringLiteral("CmdDeschide"));

        const QList<MessageBox::Shown>& log = MessageBox::log();
        // Comes before the indexed reads below: a failed QCOMPARE leaves the function, so log[0]
        // and log[1] are reached only when they exist.
        QCOMPARE(log.size(), questions);
        if (questions > 0) {
            QCOMPARE(log[0].text,
                     QStringLiteral("ATENTIE !!!\r\nDeschiderea unei iesiri presupune adaugarea consumurilor.\r\n"
                                    "SE VOR MODIFICA STOCURILE !!!\r\nContinuati ?"));
            QCOMPARE(log[0].title, QStringLiteral("DESCHIDERE IESIRE"));
            // The defaults differ: No for the question that changes stock, Yes for the one about
            // the need.
            QCOMPARE(log[0].defaultAnswer, std::optional(MessageBox::Answer::No));
        }
        if (questions > 1) {
            QCOMPARE(log[1].text, QStringLiteral("Sterg si Necesarul de materiale ?"));
            QCOMPARE(log[1].title, QStringLiteral("Raspundeti"));
            QCOMPARE(log[1].defaultAnswer, std::optional(MessageBox::Answer::Yes));
        }
        // Closed and answered "YN", Validat goes from 1 to 0; answered "N" it stays 1; an open
        // delivery stays at 0.
        QCOMPARE(headerField(f, QStringLiteral("Validat")).toInt(), reopened ? 0 : validat);
        QCOMPARE(headerField(f, QStringLiteral("Filtru_Consum")).isNull(), reopened);
        // Read from the list, not the database, so it also fails if the header changed but the
        // rows were not read again.
        QCOMPARE(list->selectedDelivery()->Validat, !reopened && validat != 0);
        // Row 0 is the fixture's single delivery. The value 0x00FF0000 is blue here because blue
        // sits in the high colour byte, as in a Windows COLORREF and unlike Qt's red-first order.
        QCOMPARE(*test::deliveryGrid(list)->events().rowStyle(0)->foreColor,
                 quint32(!reopened && validat ? 0x00FF0000 : 0));
    }

    // Without a selected delivery the commands on one delivery ask for one.
    void commandsNeedSelection_data() { test::addEngineRows(); }
    void commandsNeedSelection()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        // Removes every header before the list opens, which leaves it no row to stand on.
        f.firm.exec(QStringLiteral("DELETE FROM Iesiri_Antet"));
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(list);
        // The order matters for the mode check below: delete and reopen run after "Vizualizare"
        // and must leave the mode it set alone.
        for (const char* command : {"CmdModificare", "CmdVizualizare", "CmdSterge", "CmdDeschide"})
            test::click(list, QString::fromLatin1(command));
        // One message for each of the four clicks, so no command may stay silent or report twice.
        QCOMPARE(test::shownTexts(), QStringList(4, QStringLiteral("Selectati un document")));
        // "Vizualizare" set its mode before it found no delivery.
        QCOMPARE(list->lastEditorMode(), EditorMode::View);
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
    }
};

// In a program built with Qt Widgets this creates a QApplication, which the windows and the
// activation waits above need.
QTEST_MAIN(TestDeliveryListCommands)
#include "tst_deliverylistcommands.moc"
