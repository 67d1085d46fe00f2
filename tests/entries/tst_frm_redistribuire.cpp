/*
 * Drives the redistribution window through its widgets on SQLite and PostgreSQL and checks three
 * outcomes: a total spread over the entry's lines, a total not accepted, and a window that refuses
 * to open. Every test builds an EntryFixture, opens the window through WindowRegistry with a
 * RedistributionRequest, then compares the messages shown, whether the window is still loaded and
 * the Net column in the database. The window class has to be registered before the first open.
 */
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/Locales.h"
#include "support/ShownTexts.h"

#include "entries/Frm_Redistribuire.h"
#include "entries/logic/RedistributionRequest.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::EntryFixture;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// The name isLoaded() is asked about. It has to match the registry's own name for the window, or
// the checks that the window is gone could pass without proving anything.
const QString kWindowName = QStringLiteral("Frm_Redistribuire");
// The fixture's Net column before any redistribution; finding it unchanged proves that a refused
// or ignored request wrote nothing.
const QStringList kNetBefore = {"2500", "20", "30"};

// Opens the window on the fixture's entry as the editor does; nullptr when it refused.
QPointer<Frm_Redistribuire> openRedistribution(bool viewOnly = false)
{
    // A refused open gives null, and qobject_cast passes null through. QPointer also turns null if
    // the window is destroyed when it closes.
    return qobject_cast<Frm_Redistribuire*>(
        WindowRegistry::instance().open(RedistributionRequest{EntryFixture::entryKey(), viewOnly}));
}

// Types the total, picks the basis and presses "Redistribuie".
void redistributeFrom(Frm_Redistribuire* window, const QString& total, bool byValue)
{
    // Callers check the window for null first, since it is dereferenced here at once.
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("TXT_Greutate"));
    QVERIFY(box);
    // Typing adds to what the box holds, so it is emptied first; staysOpen() later expects exactly
    // the typed text. An empty total sends no keys and leaves the box empty.
    box->clear();
    QTest::keyClicks(box, total);
    // By quantity needs no click, because Option1 is already checked when the window opens.
    if (byValue)
        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("Option2")), Qt::LeftButton);
    // A successful run closes the window, so nothing here touches it after the click.
    test::click(window, QStringLiteral("CMD_Redistribuie"));
}

} // namespace

class TestFrmRedistribuire : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, whose opens go through this registration.
    void initTestCase() { WindowRegistry::instance().registerWindow<Frm_Redistribuire>(); }

    // The typed total goes to the saved entry's lines, by quantity unless "by value" is chosen,
    // read in the user's notation; the user is told to refresh and the window closes.
    void redistributes_data()
    {
        // Column names and types must match the QFETCH lines in the test, and columns have to
        // exist before rows are added.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("romanian");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("byValue");
        QTest::addColumn<QStringList>("net");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            // The parts add up to the typed total: 12.932 + 0.052 + 0.016 = 13. They don't follow
            // the old Net values, as the line that had 20 gets more than the one that had 30.
            QTest::addRow("%s by quantity", qPrintable(name))
                << engine << false << "13" << false << QStringList{"12.932", "0.052", "0.016"};
            // The same lines split differently by value, again without a rounding remainder:
            // 18.518 + 4.63 + 1.852 = 25.
            QTest::addRow("%s by value", qPrintable(name))
                << engine << false << "25" << true << QStringList{"18.518", "4.63", "1.852"};
            // With the Romanian locale "12,5" must be read as 12.5, and the parts sum to that:
            // 12.435 + 0.05 + 0.015.
            QTest::addRow("%s decimal comma", qPrintable(name))
                << engine << true << "12,5" << false << QStringList{"12.435", "0.05", "0.015"};
        }
    }
    void redistributes()
    {
        TARVIX_ENGINE();
        QFETCH(bool, romanian);
        QFETCH(QString, total);
        QFETCH(bool, byValue);
        QFETCH(QStringList, net);
        // The locale is set before typing so that the total is read in that notation. Closing is
        // checked through the registry, not through the window pointer.
        TARVIX_DB({
            EntryFixture f(engine);
            QPointer<Frm_Redistribuire> window = openRedistribution();
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Redistribuire"));
            QVERIFY(window->isModal());
            QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
            if (romanian)
                window->setLocale(test::kRomanian);
            redistributeFrom(window, total, byValue);
            QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Apasati butonul REFRESH")});
            QCOMPARE(MessageBox::log().at(0).title, MessageBox::programTitle());
            QVERIFY(!WindowRegistry::instance().isLoaded(kWindowName));
            QCOMPARE(f.column(QStringLiteral("Net")), net);
        });
    }

    // Nothing happens, silently, for an empty or blank total or one that is no number; a total
    // the database refuses is reported and the window stays open for another try.
    void staysOpen_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("shown"); // the start of the message, empty for none
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s empty", qPrintable(name)) << engine << ""
                                                        << "";
            QTest::addRow("%s blank", qPrintable(name)) << engine << " "
                                                        << "";
            // A leading number is not enough: the whole text has to be numeric, so this must not
            // be taken as 12.
            QTest::addRow("%s no number", qPrintable(name)) << engine << "12 kg"
                                                            << "";
            // This one does parse as a number, so it gets as far as the database; only the start
            // of the resulting message is compared.
            QTest::addRow("%s negative", qPrintable(name)) << engine << "-5"
                                                           << "Eroare: ";
        }
    }
    void staysOpen()
    {
        TARVIX_ENGINE();
        QFETCH(QString, total);
        QFETCH(QString, shown);
        // Besides the message, the typed text must survive so the user can correct it.
        TARVIX_DB({
            EntryFixture f(engine);
            QPointer<Frm_Redistribuire> window = openRedistribution();
            QVERIFY(window);
            redistributeFrom(window, total, false);
            const QStringList texts = test::shownTexts();
            if (shown.isEmpty())
                QVERIFY2(texts.isEmpty(), qPrintable(texts.join('|')));
            else
                QVERIFY2(texts.size() == 1 && texts.at(0).startsWith(shown), qPrintable(texts.join('|')));
            QVERIFY(WindowRegistry::instance().isLoaded(kWindowName));
            QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("TXT_Greutate"))->text(), total);
            QCOMPARE(f.column(QStringLiteral("Net")), kNetBefore);
        });
    }

    // Refused before it shows: an entry opened to view, a validated entry (its flag -1, as older
    // data wrote it), an entry that is not saved under the key the editor hands over.
    void refuses_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<int>("validated");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            // Each row breaks one condition and keeps the others good, so the message shows which
            // check refused.
            QTest::addRow("%s view mode", qPrintable(name)) << engine << true << 0 << "IMP-1"
                                                            << "Doar Vizualizare";
            // The flag counts as set at -1, so a comparison with 1 alone would let this entry
            // through.
            QTest::addRow("%s validated", qPrintable(name)) << engine << false << -1 << "IMP-1"
                                                            << "Intrarea este validata si nu se mai poate modifica.";
            // Only the document number differs from the fixture's key, which is enough for the
            // entry not to be found.
            QTest::addRow("%s not saved", qPrintable(name))
                << engine << false << 0 << "IMP-2"
                << "Salvati intrarea (Retine Modificari) inainte de redistribuire.";
        }
    }
    void refuses()
    {
        TARVIX_ENGINE();
        QFETCH(bool, viewOnly);
        QFETCH(int, validated);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        // The flag is written before the open because the refusal is decided there. Exactly one
        // message is expected, under titleMessage() and not the programTitle() used after a
        // redistribution.
        TARVIX_DB({
            EntryFixture f(engine);
            f.setValidated(validated);
            db::EntryKey key = EntryFixture::entryKey();
            key.Document_Numar = number;
            QVERIFY(!WindowRegistry::instance().open(RedistributionRequest{key, viewOnly}));
            QCOMPARE(test::shownTexts(), QStringList{shown});
            QCOMPARE(MessageBox::log().at(0).title, MessageBox::titleMessage());
            QVERIFY(!WindowRegistry::instance().isLoaded(kWindowName));
            QCOMPARE(f.column(QStringLiteral("Net")), kNetBefore);
        });
    }
};

// Supplies main() with the QApplication that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFrmRedistribuire)
#include "tst_frm_redistribuire.moc"
