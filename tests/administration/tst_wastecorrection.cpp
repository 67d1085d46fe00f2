/*
 * Tests the correction started by a button on Form1, which takes waste back from consumption rows
 * until the negative remainder of a list row in Sheet3 is covered. The helpers insert rows
 * straight into both tables, runCorrection() presses the button, and wastes() and listRow() read
 * the outcome back as plain text. The tests cover one remainder spread over several rows, repeated
 * runs, a second connection committing in the middle of a run, and a table that cannot be read.
 */
#include "AdminFixture.h"
#include "support/TempInstallation.h"

#include "administration/AdministrationWindows.h"
#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using namespace tarvix;
using namespace tarvix::test;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// One date serves the consumption rows and the list row alike, so the two sides agree on it.
const QDate day(2008, 3, 14);

// The consumption rows of the firm schema, written here directly: a delivery key of their own
// (no such delivery is needed) and the stock row they name (no such entry line is needed either,
// so the stock stays as it is). They are read back in the order of their identity.
void addConsumption(const db::Database& firm, const QVariant& waste, const QString& material = QStringLiteral("MP1"),
                    const QString& document = QStringLiteral("F100"))
{
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Consum_Document_Numar, Consum_Document_Data, "
                             "Consum_Document_Pozitia, Consum_Cod_MA_PF, Consum_Cantitate_Rebuturi) "
                             "VALUES ('L1', ?, 'M1', 'MA', ?, ?, 2, ?, ?)"),
              {day, document, day, material, waste});
}

// Names document F100 and position 2, as addConsumption() does by default. The material is written
// "mp1" against "MP1" there, so the correction has to match it whatever the letter case.
void addListRow(const db::Database& firm, const QString& remainder, int marked = 0, const QVariant& date = day)
{
    firm.exec(QStringLiteral("INSERT INTO Sheet3 (Doc_Nr, Doc_Data, Poz_Doc, Cod_MA_PF, Ramasa, scazut, scazut_cant) "
                             "VALUES ('F100', ?, 2, 'mp1', ?, ?, 0)"),
              {date, remainder, marked});
}

// Makes values from both engines comparable as text: with six decimals, 3.000000 becomes "3" and
// 0.050000 becomes "0.05". Null gets a word of its own so that it cannot pass for zero, and it is
// caught before the conversion result is dereferenced.
QString number(const QVariant& v)
{
    if (db::DbValue::isNull(v))
        return QStringLiteral("null");
    return Decimal::fromVariant(v)->toString(6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Filters by material only, not by document, so a row of another document with the same material
// appears in the result too. Ordering by ID gives the rows in the order they were inserted.
QStringList wastes(const db::Database& firm, const QString& material = QStringLiteral("MP1"))
{
    const db::ResultSet rs = firm.query(QStringLiteral("SELECT Consum_Cantitate_Rebuturi FROM Iesiri_Consum "
                                                       "WHERE Consum_Cod_MA_PF = ? ORDER BY ID"),
                                        {material});
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i)
        out << number(rs.value(i, 0));
    return out;
}

// Returns the done mark first and the quantity taken back second, from the first list row; the
// tests here insert just one.
QStringList listRow(const db::Database& firm)
{
    const db::ResultSet rs = firm.query(QStringLiteral("SELECT scazut, scazut_cant FROM Sheet3 ORDER BY ID"));
    return {number(rs.value(0, 0)), number(rs.value(0, 1))};
}

// The tests read the tables directly after this returns, so they rely on the correction being
// finished when the click comes back.
void runCorrection()
{
    auto* w = WindowRegistry::instance().show(QStringLiteral("Form1"));
    QVERIFY(w);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
}

} // namespace

class TestWasteCorrection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAdministrationWindows(WindowRegistry::instance()); }

    void takesWasteBack_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("remainder");
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("marks"); // scazut, scazut_cant
        // A null that still carries the type Double, unlike a default QVariant, which has no type
        // at all.
        const QVariant null = QVariant(QMetaType(QMetaType::Double));
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString n = TestServer::engineName(e) + QLatin1Char(' ');
            // The one row holds more than is needed: 8 - 5 leaves 3, and the list row is marked
            // done with 5 taken.
            QTest::newRow(qPrintable(n + "one row covers")) << e << QStringLiteral("-5") << QVariantList{8}
                                                            << QStringList{"3"} << QStringList{"1", "5"};
            // The first row gives its 2 and drops to 0, the second gives the missing 3 of its 4
            // and keeps 1.
            QTest::newRow(qPrintable(n + "second row covers")) << e << QStringLiteral("-5") << QVariantList{2, 4}
                                                               << QStringList{"0", "1"} << QStringList{"1", "5"};
            // Only 1 + 2 = 3 of the 5 can be taken. The quantity is recorded, but the row stays
            // unmarked so that a later run can go on.
            QTest::newRow(qPrintable(n + "rows run out")) << e << QStringLiteral("-5") << QVariantList{1, 2}
                                                          << QStringList{"0", "0"} << QStringList{"0", "3"};
            // The boundary case: a row emptied to exactly 0 still counts as full cover.
            QTest::newRow(qPrintable(n + "exactly")) << e << QStringLiteral("-5") << QVariantList{5}
                                                     << QStringList{"0"} << QStringList{"1", "5"};
            QTest::newRow(qPrintable(n + "no consumption")) << e << QStringLiteral("-5") << QVariantList{}
                                                            << QStringList{} << QStringList{"0", "0"};
            // The null is skipped and stays null instead of turning into 0; the whole 5 comes from
            // the 6.
            QTest::newRow(qPrintable(n + "null waste passed over")) << e << QStringLiteral("-5") << QVariantList{null, 6}
                                                                    << QStringList{"null", "1"} << QStringList{"1", "5"};
            // Takes 0.1 and then 0.2 of the 0.25, leaving 0.05. The quantities are given as text,
            // so they do not pass through a binary double here.
            QTest::newRow(qPrintable(n + "decimals")) << e << QStringLiteral("-0.3") << QVariantList{QStringLiteral("0.1"), QStringLiteral("0.25")}
                                                      << QStringList{"0", "0.05"} << QStringList{"1", "0.3"};
            QTest::newRow(qPrintable(n + "remainder not negative")) << e << QStringLiteral("0") << QVariantList{4}
                                                                    << QStringList{"4"} << QStringList{"0", "0"};
        }
    }
    void takesWasteBack()
    {
        TARVIX_ENGINE();
        QFETCH(QString, remainder);
        QFETCH(QVariantList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, marks);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        TARVIX_DB({
            for (const QVariant& w : before)
                addConsumption(session.firm, w);
            addConsumption(session.firm, 9, QStringLiteral("MP2")); // another material: untouched
            addConsumption(session.firm, 9, QStringLiteral("MP1"), QStringLiteral("F200")); // another document
            addListRow(session.firm, remainder);
        });
        runCorrection();
        QCOMPARE(shownTexts(), QStringList());
        // The F200 row shares the material and was inserted after the others, so its untouched 9
        // comes last: "one row covers" expects 3 and then 9.
        QStringList expected = after;
        expected << QStringLiteral("9");
        QCOMPARE(wastes(session.firm), expected);
        QCOMPARE(wastes(session.firm, QStringLiteral("MP2")), QStringList{QStringLiteral("9")});
        QCOMPARE(listRow(session.firm), marks);
    }

    void markedRowsAndSecondRunsTakeNothingTwice_data() { addEngineRows(); }
    void markedRowsAndSecondRunsTakeNothingTwice()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        TARVIX_DB({
            addConsumption(session.firm, 1);
            addConsumption(session.firm, 2);
            // The time of day in the list's date is ignored.
            addListRow(session.firm, QStringLiteral("-5"), 0, QDateTime(day, QTime(15, 30)));
        });
        // The rows hold 1 + 2 = 3 against a need of 5, so 2 stay open and the list row is not
        // marked.
        runCorrection();
        QCOMPARE(listRow(session.firm), (QStringList{"0", "3"}));
        // A second run finds nothing more to take; new waste makes up only what is missing.
        runCorrection();
        QCOMPARE(listRow(session.firm), (QStringList{"0", "3"}));
        TARVIX_DB(addConsumption(session.firm, 10));
        // Only the open 2 are taken from the new 10, leaving 8. Starting again from the full 5
        // would leave 5 and take too much.
        runCorrection();
        QCOMPARE(wastes(session.firm), (QStringList{"0", "0", "8"}));
        QCOMPARE(listRow(session.firm), (QStringList{"1", "5"}));
        // A row marked as done is left alone.
        TARVIX_DB(addConsumption(session.firm, 7));
        runCorrection();
        QCOMPARE(wastes(session.firm), (QStringList{"0", "0", "8", "7"}));
    }

    // Another workstation saves a consumption row and commits while the correction runs: its
    // value is the one taken from, and the list row is marked by what was really taken back.
    void anotherWorkstationsSaveIsNotLost_data() { addEngineRows(); }
    void anotherWorkstationsSaveIsNotLost()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        TARVIX_DB({
            addConsumption(session.firm, 8);
            addListRow(session.firm, QStringLiteral("-5"));
        });
        // The first promise tells this thread that the other one holds its uncommitted update; the
        // second lets the other thread go on towards its commit.
        std::promise<void> held, go;
        QString otherError;
        std::thread other([&] {
            // A promise can be set only once. The flag lets the error path release the waiting
            // test when the update never happened, without setting it again when it did.
            bool signalled = false;
            try {
                // The other workstation needs a connection and a transaction of its own, both
                // opened inside its thread.
                const db::Database theirs = ts.server().openFirm(session.firmName, ts.credentials());
                db::TransactionGuard tx(theirs);
                theirs.exec(QStringLiteral("UPDATE Iesiri_Consum SET Consum_Cantitate_Rebuturi = 100"));
                held.set_value();
                signalled = true;
                go.get_future().wait();
                // The pause keeps the transaction open a little longer, so that the correction can
                // start before the commit.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                tx.commit();
            } catch (const db::DbError& e) {
                otherError = e.message();
                if (!signalled)
                    held.set_value();
            }
        });
        // Without this wait the correction could run before the other update exists, and there
        // would be no conflict to test.
        held.get_future().wait();
        go.set_value();
        runCorrection();
        // Joined before the error text is read: the other thread may write it until then, and
        // destroying a thread that was not joined would end the program.
        other.join();
        QCOMPARE(otherError, QString());
        QCOMPARE(shownTexts(), QStringList());
        // 100 - 5 = 95. Working from the value 8 seen before the other commit would have left 3
        // and lost the other save.
        QCOMPARE(wastes(session.firm), QStringList{QStringLiteral("95")});
        QCOMPARE(listRow(session.firm), (QStringList{"1", "5"}));
    }

    void failureIsReported_data() { addEngineRows(); }
    void failureIsReported()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        // The negative remainder gives the correction a reason to look for consumption rows.
        TARVIX_DB(addListRow(session.firm, QStringLiteral("-5")));
        // The consumption table moved away: the correction cannot read it.
        session.firm.exec(QStringLiteral("ALTER TABLE Iesiri_Consum RENAME TO Iesiri_Consum_Mutat"));
        runCorrection();
        // The failure is told once, with nothing else shown beside it.
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare: ")));
    }
};

QTEST_MAIN(TestWasteCorrection)
#include "tst_wastecorrection.moc"
