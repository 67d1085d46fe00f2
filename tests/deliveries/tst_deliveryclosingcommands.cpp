/*
 * Clicks the consumption commands of the delivery list against a seeded database and checks the
 * messages shown, the windows loaded and the rows written. Each test builds a ClosingListCommands
 * with its scripted answers, puts the delivery into the wanted state, opens the list and only then
 * clicks, because the list works from what it read. The data functions repeat each case for SQLite
 * and PostgreSQL. Window registrations last for the whole run, while open windows and the message
 * script belong to one helper object and end with it.
 */
#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/DeliveryListWindows.h"
#include "deliveries/Frm_Inchide_Livrare.h"
#include "lookup/LookupWindows.h"
#include "widgets/MessageBox.h"

#include <QLocale>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// The consumption fixture with the delivery list open on it, its messages answered by a script.
struct ClosingListCommands {
    // The script is in place before any window opens, so a question never waits for a user. Tests
    // that expect no question pass an empty list.
    ClosingListCommands(db::Engine engine, QList<MessageBox::ScriptedAnswer> answers) : f(engine)
    {
        MessageBox::installScript(answers);
    }
    // This body runs before the member f is destroyed, so the windows close while the database
    // they read is still there.
    ~ClosingListCommands()
    {
        WindowRegistry::instance().closeAll();
        // Objects released with deleteLater normally die only when control returns to the event
        // loop. Delivering the deferred deletes here, for all receivers, destroys them before the
        // fixture goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removed last, so a message raised while the windows close still meets the script.
        MessageBox::removeScript();
    }
    // Empties the message log once the list is open, so later checks see only what the clicked
    // command showed.
    Frm_Lista_Iesiri* openList() const
    {
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        MessageBox::clearLog();
        return list;
    }
    // Counts only rows of the fixture's delivery, since its key forms the WHERE clause. The table
    // name is concatenated because SQL cannot bind an identifier; the key values go in as
    // parameters.
    int count(const QString& table) const
    {
        const db::SqlCondition where = test::DeliveryFixture::deliveryKey().condition();
        return f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + where.where(), where.params).toInt();
    }
    // Reads one column of the delivery's header straight from the database, independent of what
    // the list shows.
    QVariant header(const QString& field) const
    {
        const db::SqlCondition where = test::DeliveryFixture::deliveryKey().condition();
        return f.firm.scalar(QStringLiteral("SELECT %1 FROM Iesiri_Antet").arg(field) + where.where(), where.params);
    }

    // Public, so a test can change the delivery, its stock or its need before it calls openList.
    test::ConsumptionFixture f;
};

// Builds the two-line text of a refusal: number and date, a CR LF, then the reason. The date goes
// through DisplayFormat, so the expected text follows the application's format. The waste command
// uses the same heading to refuse an open delivery.
QString closedText(const QString& reason)
{
    return QStringLiteral("Acest document : LIV-1 / ") + tarvix::DisplayFormat::shortDate(QDate(2024, 3, 20))
        + QStringLiteral("\r\n") + reason;
}

} // namespace

// The consumption commands of the delivery list: what each opens, and its refusals.
class TestDeliveryClosingCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. Closing all windows after a test leaves the
    // registrations in place, so they need no repeating.
    void initTestCase()
    {
        registerDeliveryListWindows(WindowRegistry::instance());
        registerClosingWindows(WindowRegistry::instance());
        lookup::registerLookupWindows(WindowRegistry::instance());
    }

    // A closed delivery is refused by the three preparation commands, and the waste command
    // refuses an open one; "Modifica Consum" on an open delivery does nothing at all.
    void refusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        // The state written to the delivery before the list opens: 1 is closed, 0 is open.
        QTest::addColumn<int>("validat");
        QTest::addColumn<QString>("message");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            // The engine's name starts each row name, which keeps the names distinct and tells
            // which database a failure came from.
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            const QString closed = closedText(QStringLiteral("Este VALIDAT, nu se poate modifica"));
            QTest::newRow(e + " filter, closed") << engine << "CmdFiltruAntet" << 1 << closed;
            QTest::newRow(e + " need, closed") << engine << "CmdNecesar" << 1 << closed;
            QTest::newRow(e + " console, closed") << engine << "CmdInchide" << 1 << closed;
            QTest::newRow(e + " waste, open")
                << engine << "Cmd_Deseuri_IM4" << 0
                << closedText(QStringLiteral("NU ESTE INCHIS, Nu se pot transforma deseurile in IM4"));
            // The empty text means that no message may appear at all; the test turns it into an
            // empty list, not a list holding one empty string.
            QTest::newRow(e + " consumption, open") << engine << "Cmd_Consum" << 0 << QString();
        }
    }
    void refusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, validat);
        QFETCH(QString, message);
        // The list must remain the only loaded window, and no filter rows may exist afterwards.
        // The filter command therefore has to refuse before it writes anything, not after.
        TARVIX_DB({
            ClosingListCommands c(engine, {});
            c.f.setDeliveryValidated(validat);
            Frm_Lista_Iesiri* list = c.openList();
            QVERIFY(list);
            test::click(list, command);
            QCOMPARE(test::shownTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
            QCOMPARE(WindowRegistry::instance().loadedNames(), QStringList{"Frm_Lista_Iesiri"});
            QCOMPARE(c.count(QStringLiteral("Iesiri_Filtru_Antet")), 0);
        });
    }

    // "Filtru Consum" makes the implicit rows and opens the editor, which writes the condition;
    // "Inchide Iesire" opens a console on the selected delivery.
    void filterAndConsole_data() { test::addEngineRows(); }
    void filterAndConsole()
    {
        TARVIX_ENGINE();
        // Both commands run on one list without a row being selected by the test, so the list must
        // already stand on the delivery when it opens. The second click must also close the filter
        // editor left by the first.
        TARVIX_DB({
            ClosingListCommands c(engine, {});
            Frm_Lista_Iesiri* list = c.openList();
            test::click(list, QStringLiteral("CmdFiltruAntet"));
            QVERIFY(c.count(QStringLiteral("Iesiri_Filtru_Antet")) > 0);
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Filtru_Iesiri_Antet")));
            QVERIFY(!c.header(QStringLiteral("Filtru_Consum")).toString().isEmpty());

            test::click(list, QStringLiteral("CmdInchide"));
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Filtru_Iesiri_Antet")));
            auto* console = qobject_cast<Frm_Inchide_Livrare*>(
                WindowRegistry::instance().find(QStringLiteral("Frm_Inchide_Livrare")));
            QVERIFY(console);
            QCOMPARE(console->key(), test::DeliveryFixture::deliveryKey());
            QVERIFY(test::shownTexts().isEmpty());
        });
    }

    // A delivery the console closes shows closed in the list at once.
    void closedDeliveryShownClosed_data() { test::addEngineRows(); }
    void closedDeliveryShownClosed()
    {
        TARVIX_ENGINE();
        // The button name CmdInchide occurs twice: on the list it opens the console, on the
        // console it is clicked after CmdOK. Validat is false before and true after on the same
        // list object, which the test neither reopens nor reselects, so the list has to refresh
        // itself and keep its selection on the same key.
        TARVIX_DB({
            ClosingListCommands c(engine, {});
            c.f.addStock(QStringLiteral("IMP-9"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MAT-1"),
                         QStringLiteral("10"));
            c.f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("2"), QStringLiteral("0"));
            Frm_Lista_Iesiri* list = c.openList();
            QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
            QVERIFY(!list->selectedDelivery()->Validat);
            test::click(list, QStringLiteral("CmdInchide"));
            auto* console = qobject_cast<Frm_Inchide_Livrare*>(
                WindowRegistry::instance().find(QStringLiteral("Frm_Inchide_Livrare")));
            QVERIFY(console);
            test::click(console, QStringLiteral("CmdOK"));
            test::click(console, QStringLiteral("CmdInchide"));
            QCOMPARE(c.header(QStringLiteral("Validat")).toInt(), 1);
            QVERIFY(list->selectedDelivery());
            QCOMPARE(list->selectedDelivery()->key, test::DeliveryFixture::deliveryKey());
            QVERIFY(list->selectedDelivery()->Validat);
            QVERIFY(test::shownTexts().isEmpty());
        });
    }

    // "Generare Necesar" makes the filter with its condition and the need without asking when
    // there is none; with a need it asks, No first, and only Yes makes it again; the need
    // editor opens every time.
    void materialNeed_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("needBefore");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("needRows");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // The Ok is never used: without a need no question is expected, but the script takes
            // an answer for every row.
            QTest::newRow(e + " no need") << engine << false << int(MessageBox::Answer::Ok) << 0;
            QTest::newRow(e + " need kept") << engine << true << int(MessageBox::Answer::No) << 1;
            // Zero rows show that the old need was removed. The row added beforehand would still
            // count as 1 if the new need were merely added to it.
            QTest::newRow(e + " need made again") << engine << true << int(MessageBox::Answer::Yes) << 0;
        }
    }
    void materialNeed()
    {
        TARVIX_ENGINE();
        QFETCH(bool, needBefore);
        QFETCH(int, answer);
        QFETCH(int, needRows);
        // The need has to exist before the click, as its presence decides whether the question
        // comes. With No the count stays 1, with Yes it falls to 0; the filter condition and the
        // need editor are expected in all three cases.
        TARVIX_DB({
            ClosingListCommands c(engine, {{MessageBox::Answer(answer), QString()}});
            if (needBefore)
                c.f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("2"), QStringLiteral("0"));
            Frm_Lista_Iesiri* list = c.openList();
            test::click(list, QStringLiteral("CmdNecesar"));
            QCOMPARE(test::shownTexts(),
                     needBefore ? QStringList{"Exista deja generat necesarul pentru aceasta iesire.\r\n"
                                              "Generez din nou necesarul ?"}
                                : QStringList{});
            QVERIFY(!c.header(QStringLiteral("Filtru_Consum")).toString().isEmpty());
            // Without technological sheets a need made again has no rows.
            QCOMPARE(c.count(QStringLiteral("Iesiri_Necesar")), needRows);
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Iesiri_Necesar")));
        });
    }

    // "Modifica Consum" on a closed delivery warns that the stock changes and opens the
    // consumption rows only on Yes.
    void consumptionLines_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("answer");
        // Whether Frm_Consum must be loaded after the answer.
        QTest::addColumn<bool>("opened");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            QTest::newRow(e + " yes") << engine << int(MessageBox::Answer::Yes) << true;
            QTest::newRow(e + " no") << engine << int(MessageBox::Answer::No) << false;
        }
    }
    void consumptionLines()
    {
        TARVIX_ENGINE();
        QFETCH(int, answer);
        QFETCH(bool, opened);
        // Both rows expect the same warning, so the answer alone decides whether the window opens.
        // The delivery is closed first, because on an open one this command stays silent.
        TARVIX_DB({
            ClosingListCommands c(engine, {{MessageBox::Answer(answer), QString()}});
            c.f.setDeliveryValidated(1);
            Frm_Lista_Iesiri* list = c.openList();
            test::click(list, QStringLiteral("Cmd_Consum"));
            QCOMPARE(test::shownTexts(),
                     QStringList{"ATENTIE !!!\r\nStergerea sau modificarea presupune MODIFICAREA "
                                 "STOCURILOR.\r\nContinuati ?"});
            QCOMPARE(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Consum")), opened);
        });
    }
};

// Generates main and runs the private slots. The moc output is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(TestDeliveryClosingCommands)
#include "tst_deliveryclosingcommands.moc"
