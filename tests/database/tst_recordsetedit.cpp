/*
 * Exercises editing through a record set: changing, adding, deleting and cancelling rows, refusals
 * by event handlers, conflicts between two connections, and the numbers that database errors are
 * given. A test opens a set over the article fixture, moves to a row, calls setValue() and then
 * update(), and compares the set with what stored() or a count reads from the table. setValue()
 * changes only the set; the table changes at update() or when the current row is left with an edit
 * pending. Failures are expected as exceptions carrying a number, while a handler's refusal comes
 * back as false.
 */
#include "support/RecordSetFixture.h"

#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"
#include "database/SqlErrorText.h"
#include "database/TransactionGuard.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// One row of the fixture table as the database holds it now.
ResultSet stored(const Database& db, int id)
{
    // The column numbers here are those of this SELECT: 0 Cod, 1 Denumire, 2 Grupa, 3 Pret. They
    // differ from those of the record set, where Cod is 1 and Denumire is 2. An id that is gone
    // gives a result with no rows, which the tests use to prove a delete.
    return db.query(QStringLiteral("SELECT Cod, Denumire, Grupa, Pret FROM RS_Articole WHERE Id = ?"), {id});
}

// Runs the step and turns its outcome into one number that QCOMPARE can check: 0 when nothing is
// thrown, otherwise the number of the RecordSetDataError. Exceptions of unrelated types are not
// caught and reach the test.
int errorNumber(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RecordSetDataError& e) {
        // The native code has to be the same number written as text. A mismatch gives -2, which no
        // test expects, so it fails the comparison and cannot be mistaken for a real error number.
        if (e.nativeCode() != QString::number(e.number()))
            return -2;
        return e.number();
    }
    // Reached only when the step threw nothing, so a write that wrongly succeeds is reported as 0
    // instead of the expected number.
    return 0;
}

} // namespace

// The slots with a _data twin run once for each row that twin adds. Each test that needs a
// database builds its own ArticleDatabase, so the Ids, counts and prices it expects do not depend
// on the tests before it.
class TestRecordSetEdit : public QObject {
    Q_OBJECT

private slots:
    void updateWritesTheChangedRow_data() { test::addEngineAndModeRows(); }
    // Follows one row through two edits. The first changes two columns and must leave Cod as it
    // was; the price goes in as the text "3.75" and is read back as a number. The second is never
    // written by an explicit update(): moveNext() writes it and then goes from Id 2 to Id 3.
    void updateWritesTheChangedRow()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(paged, true);
            QVERIFY(rs->moveTo(1)); // Id 2: a Null date, a decimal
            QVERIFY(rs->setValue(QStringLiteral("Denumire"), QStringLiteral("Mere roşii")));
            QVERIFY(rs->setValue(QStringLiteral("Pret"), QStringLiteral("3.75")));
            QVERIFY(rs->isEditing());
            QCOMPARE(rs->rowState(1), RecordSetRow::State::Edited);
            QCOMPARE(stored(db, 2).value(0, 1).toString(), QStringLiteral("Mere")); // nothing written yet

            QVERIFY(rs->update());
            QVERIFY(!rs->isEditing());
            const ResultSet row = stored(db, 2);
            QCOMPARE(row.value(0, 1).toString(), QStringLiteral("Mere roşii"));
            QCOMPARE(row.value(0, 3).toDouble(), 3.75);
            QCOMPARE(row.value(0, 0).toString(), QStringLiteral("a02"));
            QCOMPARE(rs->value(QStringLiteral("Pret")).toDouble(), 3.75);
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 2);

            // The row can be changed again: its new values are now the ones checked.
            QVERIFY(rs->setValue(QStringLiteral("Denumire"), QStringLiteral("Mere")));
            QVERIFY(rs->moveNext()); // leaving the row writes it
            QCOMPARE(stored(db, 2).value(0, 1).toString(), QStringLiteral("Mere"));
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 3);

            // Rows whose read values are hard to match again (a long decimal, accents, dates)
            // are not taken for changed ones.
            for (int position : {2, 5}) {
                // Positions count from 0, so these are Ids 3 and 6. Both must be written, which
                // gives the count of 2 after the loop.
                QVERIFY(rs->moveTo(position));
                // Only Nota is edited, yet update() also compares the other values read. If a date
                // or decimal did not match its stored form, the write would fail as RowChanged
                // although nobody else had touched the row.
                QVERIFY(rs->setValue(QStringLiteral("Nota"), QStringLiteral("verificat")));
                QVERIFY(rs->update());
            }
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole WHERE Nota = ?"),
                               {QStringLiteral("verificat")}).toInt(), 2);
        });
    }

    void conflictWithAnotherUser_data() { test::addEngineRows(); }
    // Both sets must be opened before either one writes, so that each holds the same old values.
    // The two users change different columns of Id 1, price and name, and the second is still
    // refused: the check covers the row as read, not just the edited column. Afterwards the row
    // has the price 9 and its old name, and no transaction is left open. The edit is cancelled
    // before moving on, since leaving a row would try to write it again.
    void conflictWithAnotherUser()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& first = articles.db;
            const Database second = articles.anotherConnection();
            auto mine = articles.open(false, true);
            auto theirs = RecordSet::open(second, test::articleOptions(false, true));

            // The other user changes the price of row 1 and writes it first.
            QVERIFY(theirs->setValue(QStringLiteral("Pret"), 9));
            QVERIFY(theirs->update());

            // My change of the same row was read before theirs: refused, nothing written.
            QVERIFY(mine->setValue(QStringLiteral("Denumire"), QStringLiteral("altceva")));
            try {
                // The exception is caught here and not through errorNumber(), because its message
                // is needed below to build the text shown to the user.
                mine->update();
                QFAIL("the second writer's update went through");
            } catch (const RecordSetDataError& e) {
                QCOMPARE(e.nativeCode(), QStringLiteral("16934"));
                QCOMPARE(e.number(), int(RecordSetDataError::RowChanged));
                // Only the beginning of the text is compared: the number, then the first words of
                // the description.
                const QString text = SqlErrorText(first, e.number(), QStringLiteral("TDBGrid"), e.message());
                QVERIFY2(text.startsWith(QStringLiteral("Eroare nr: 16934\r\nDescriere Eroare: Inregistrarea a fost "
                                                        "modificata")), qPrintable(text));
            }
            QVERIFY(mine->isEditing()); // the edit stays for the user to cancel or retry
            const ResultSet row = stored(first, 1);
            QCOMPARE(row.value(0, 1).toString(), QStringLiteral("mere"));
            QCOMPARE(row.value(0, 3).toDouble(), 9.0);
            QCOMPARE(first.transactionDepth(), 0);

            // A row deleted by the other user cannot be deleted or changed either.
            mine->cancelUpdate();
            QVERIFY(mine->moveTo(2));
            QVERIFY(theirs->moveTo(2));
            QVERIFY(theirs->deleteCurrent());
            QCOMPARE(errorNumber([&] { mine->deleteCurrent(); }), int(RecordSetDataError::RowChanged));
            QCOMPARE(errorNumber([&] {
                         // The refused delete must have left the row in place and current. Had the
                         // set dropped it, this edit would land on Id 4 and succeed, and
                         // errorNumber() would return 0.
                         mine->setValue(QStringLiteral("Grupa"), 1);
                         mine->update();
                     }),
                     int(RecordSetDataError::RowChanged));
            QCOMPARE(first.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt(), 5);
        });
    }

    // The other user changes only the case of a text; my save, read before, must not undo
    // it: the check of the read values tells case apart although the column compares without.
    void caseOnlyChangeIsAConflict_data()
    {
        // Each pair differs in case alone. The second starts with a letter outside ASCII, so the
        // check is not proved for plain letters only.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("theirs");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QString n = TestServer::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "latin")) << e << QStringLiteral("abc srl") << QStringLiteral("ABC SRL");
            QTest::newRow(qPrintable(n + "romanian")) << e << QStringLiteral("ștefan") << QStringLiteral("ȘTEFAN");
        }
    }
    // The starting name is written before the sets are opened, so both read it. My first save
    // changes the name itself. The second puts the read name back and changes only the price, so
    // the name is no longer part of the edit, but it must still be compared. Both fail, and the
    // row keeps the other user's name and the price 1.5.
    void caseOnlyChangeIsAConflict()
    {
        TARVIX_ENGINE();
        QFETCH(QString, before);
        QFETCH(QString, theirs);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& first = articles.db;
            first.exec(QStringLiteral("UPDATE RS_Articole SET Denumire = ? WHERE Id = 1"), {before});
            const Database second = articles.anotherConnection();
            auto mine = articles.open(false, true);
            auto other = RecordSet::open(second, test::articleOptions(false, true));

            QVERIFY(other->setValue(QStringLiteral("Denumire"), theirs));
            QVERIFY(other->update());
            QCOMPARE(stored(first, 1).value(0, 1).toString(), theirs);

            QVERIFY(mine->setValue(QStringLiteral("Denumire"), before + QStringLiteral(" 2")));
            QCOMPARE(errorNumber([&] { mine->update(); }), int(RecordSetDataError::RowChanged));
            QVERIFY(mine->setValue(QStringLiteral("Denumire"), before));
            QVERIFY(mine->setValue(QStringLiteral("Pret"), 4));
            QCOMPARE(errorNumber([&] { mine->update(); }), int(RecordSetDataError::RowChanged));
            QCOMPARE(stored(first, 1).value(0, 1).toString(), theirs);
            QCOMPARE(stored(first, 1).value(0, 3).toDouble(), 1.5);
        });
    }

    void cancelRestoresTheRow_data() { test::addEngineAndModeRows(); }
    // While an edit is pending the set keeps two values for a cell: originalValue() still gives 29
    // February 2024 when value() would give the new date. Cancelling returns to the first, and a
    // Null must come back as Null, not as an empty text. For a new row the count goes from 6 to 7
    // and back, and the position from 6 to 5, the last row that remains.
    void cancelRestoresTheRow()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(paged, true);
            QVERIFY(rs->moveTo(3)); // Id 4: Null name
            QVERIFY(rs->setValue(QStringLiteral("Denumire"), QStringLiteral("prune")));
            QVERIFY(rs->setValue(QStringLiteral("Data_Intrare"), QDate(2025, 3, 1)));
            QCOMPARE(rs->originalValue(3, 4).toDate(), QDate(2024, 2, 29));
            rs->cancelUpdate();
            QVERIFY(!rs->isEditing());
            QVERIFY(DbValue::isNull(rs->value(QStringLiteral("Denumire"))));
            QCOMPARE(rs->value(QStringLiteral("Data_Intrare")).toDate(), QDate(2024, 2, 29));
            QVERIFY(DbValue::isNull(stored(db, 4).value(0, 1)));

            // A new row given up disappears.
            QVERIFY(rs->addNew());
            QCOMPARE(rs->rowCount(), 7);
            QCOMPARE(rs->position(), 6);
            rs->cancelUpdate();
            QCOMPARE(rs->rowCount(), 6);
            QCOMPARE(rs->position(), 5);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt(), 6);
        });
    }

    void refusedChangesLeaveTheDatabase_data() { test::addEngineAndModeRows(); }
    // A refused column change starts no edit at all, while a refused row change keeps the edit
    // pending until cancelUpdate(). The row handler is asked four times: by update(), by
    // moveNext(), by deleteCurrent() and by the update() of the new row. addNew() does not ask,
    // which is why Insert appears once. The after-change handler must stay silent throughout.
    void refusedChangesLeaveTheDatabase()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(paged, true);
            QList<RecordSetChange> asked;
            QList<RecordSetChange> done;
            rs->events().beforeColumnUpdate = [](RecordSet&, int column, const QVariant& value) {
                // Column 2 is Denumire, and only this one text is refused, so the later "permis"
                // gets past this handler and reaches the row handler.
                return !(column == 2 && value.toString() == QStringLiteral("interzis"));
            };
            rs->events().beforeRowChange = [&](RecordSet&, RecordSetChange change) {
                // Records the request before refusing it, so the list shows the order of the
                // questions even though no write takes place.
                asked << change;
                return false;
            };
            rs->events().afterRowChange = [&](RecordSet&, RecordSetChange change) { done << change; };

            QVERIFY(!rs->setValue(QStringLiteral("Denumire"), QStringLiteral("interzis")));
            QVERIFY(!rs->isEditing());
            QCOMPARE(rs->value(QStringLiteral("Denumire")).toString(), QStringLiteral("mere"));

            QVERIFY(rs->setValue(QStringLiteral("Denumire"), QStringLiteral("permis")));
            QVERIFY(!rs->update());
            QVERIFY(!rs->moveNext()); // leaving needs the write, which is refused
            QCOMPARE(rs->position(), 0);
            QVERIFY(rs->isEditing());
            rs->cancelUpdate();
            QVERIFY(!rs->deleteCurrent());
            QVERIFY(rs->addNew());
            QVERIFY(rs->setValue(QStringLiteral("Cod"), QStringLiteral("N01")));
            QVERIFY(!rs->update());
            rs->cancelUpdate();

            QCOMPARE(asked, (QList<RecordSetChange>{RecordSetChange::Update, RecordSetChange::Update,
                                                    RecordSetChange::Delete, RecordSetChange::Insert}));
            QVERIFY(done.isEmpty());
            QCOMPARE(stored(db, 1).value(0, 1).toString(), QStringLiteral("mere"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt(), 6);
        });
    }

    void insertReadsBackKeyAndDefaults_data() { test::addEngineAndModeRows(); }
    // Sets only Cod and the date, so Id 7 and Grupa 2 can come only from the database; update()
    // has to read the written row back. The date goes in as text and must return as a QDate. The
    // delete at position 2 removes Id 3, and Id 4 moves up into that position and becomes current.
    void insertReadsBackKeyAndDefaults()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(paged, true);
            QList<RecordSetChange> done;
            rs->events().afterRowChange = [&](RecordSet&, RecordSetChange change) { done << change; };
            QVERIFY(rs->addNew());
            QCOMPARE(rs->rowState(rs->position()), RecordSetRow::State::Added);
            QVERIFY(rs->setValue(QStringLiteral("Cod"), QStringLiteral("D01")));
            QVERIFY(rs->setValue(QStringLiteral("Data_Intrare"), QStringLiteral("2025-02-03")));
            QVERIFY(rs->update());

            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 7);   // identity
            QCOMPARE(rs->value(QStringLiteral("Grupa")).toInt(), 2); // default
            QCOMPARE(rs->value(QStringLiteral("Data_Intrare")), QVariant(QDate(2025, 2, 3)));
            QCOMPARE(rs->value(QStringLiteral("Cod")).toString(), QStringLiteral("D01"));
            QCOMPARE(rs->rowCount(), 7);
            QCOMPARE(stored(db, 7).value(0, 0).toString(), QStringLiteral("D01"));

            // Deleted by key; the next row becomes current.
            QVERIFY(rs->moveTo(2));
            QVERIFY(rs->deleteCurrent());
            QCOMPARE(rs->rowCount(), 6);
            QCOMPARE(rs->value(QStringLiteral("Id")).toInt(), 4);
            QCOMPARE(stored(db, 3).rowCount(), 0);
            QCOMPARE(done, (QList<RecordSetChange>{RecordSetChange::Insert, RecordSetChange::Delete}));
        });
    }

    void clonesShareLoadedRows_data() { test::addEngineRows(); }
    // A clone shares the rows but has its own position: it stands at 0 although the original was
    // at 5 when copied. Deleting Id 1 through the original therefore takes the clone's current row
    // away, and Id 2 takes its place. The row added later appears in both sets at position 5.
    void clonesShareLoadedRows()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            auto rs = articles.open(false, true);
            QVERIFY(rs->moveTo(5));
            auto copy = rs->clone();
            QVERIFY(rs->setValue(QStringLiteral("Denumire"), QStringLiteral("gutui")));
            QVERIFY(rs->update());
            QCOMPARE(copy->value(5, 2).toString(), QStringLiteral("gutui"));
            QVERIFY(rs->moveTo(0));
            QVERIFY(rs->deleteCurrent());
            QCOMPARE(test::idsOf(*copy), (QList<int>{2, 3, 4, 5, 6}));
            QCOMPARE(copy->position(), 0); // its row went: the next one is current
            QVERIFY(rs->addNew());
            QVERIFY(rs->setValue(QStringLiteral("Cod"), QStringLiteral("F01")));
            QVERIFY(rs->update());
            QCOMPARE(copy->rowCount(), 6);
            QCOMPARE(copy->value(5, 1).toString(), QStringLiteral("F01"));
            QCOMPARE(rs->position(), 5);
        });
    }

    void writesJoinAnOpenTransaction_data() { test::addEngineRows(); }
    // update() succeeds inside the guard but must not commit by itself. When the scope ends
    // uncommitted, the price goes from 5 back to 1.5; any other value would mean that the write
    // had escaped the caller's transaction.
    void writesJoinAnOpenTransaction()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(false, true);
            {
                TransactionGuard outer(db);
                QVERIFY(rs->setValue(QStringLiteral("Pret"), 5));
                QVERIFY(rs->update());
                // no commit: the caller's transaction decides
            }
            QCOMPARE(stored(db, 1).value(0, 3).toDouble(), 1.5);
        });
    }

    // Each case breaks one rule with one value. "b01" differs from an existing code only in case,
    // 3 is an Id already in use, the Nota text has eleven characters, and February has no 31st
    // day. Text that is not a number and text that is not a date share the number 245.
    void dataErrorsCarryTheCommonNumbers_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        const struct {
            const char* name;
            const char* column;
            QVariant value;
            int number;
        } cases[] = {
            {"unique code", "Cod", QStringLiteral("b01"), 2601}, // unique without regard to case
            {"primary key", "Id", 3, 2627},
            {"not null", "Cod", QVariant(), 515},
            {"foreign key", "Grupa", 99, 547},
            {"too long", "Nota", QStringLiteral("unsprezece!"), 8152},
            {"not a number", "Grupa", QStringLiteral("abc"), 245},
            {"not a date", "Data_Intrare", QStringLiteral("31.02.2024"), 245},
        };
        // Seven cases on two engines give fourteen rows, and the expected number is the same for
        // both engines. That is the point of the table: callers need not know which database
        // reported the error.
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(e)), c.name)
                    << e << QString::fromLatin1(c.column) << c.value << c.number;
    }
    // Tries the bad value on an existing row and then on a new one, expecting the same number from
    // both. After the failures no transaction may be open, and the table must still have six rows
    // with "A01" as the first code.
    void dataErrorsCarryTheCommonNumbers()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(false, true);
            QVERIFY(rs->moveTo(0));
            QCOMPARE(errorNumber([&] {
                         // Both calls belong to the step because a bad value may be refused when
                         // it is set or only when it is written; the test accepts either.
                         rs->setValue(column, value);
                         rs->update();
                     }),
                     number);
            // The same through a new row.
            rs->cancelUpdate();
            QVERIFY(rs->addNew());
            QCOMPARE(errorNumber([&] {
                         // Gives the new row a valid code first. Without it, a case about another
                         // column could fail with 515 for the missing Cod and hide the error under
                         // test.
                         rs->setValue(QStringLiteral("Cod"), QStringLiteral("E01"));
                         // For the cases about Cod itself this replaces the valid code just set.
                         rs->setValue(column, value);
                         rs->update();
                     }),
                     number);
            QCOMPARE(db.transactionDepth(), 0);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt(), 6);
            QCOMPARE(stored(db, 1).value(0, 0).toString(), QStringLiteral("A01"));
        });
    }

    // Pairs a driver's code and message with the number expected from them; 0 stands for an error
    // that has no common number.
    void driverErrorsMapToNumbers_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("number");
        const auto pg = Engine::Postgres;
        const auto lite = Engine::Sqlite;
        // Both kinds of duplicate arrive as 23505 with the same wording, and just the constraint
        // name in the message differs. So t_pkey has to lead to 2627 and t_cod_key to 2601.
        QTest::newRow("pg primary key") << pg << "23505" << "duplicate key value violates unique constraint \"t_pkey\"" << 2627;
        QTest::newRow("pg unique") << pg << "23505" << "duplicate key value violates unique constraint \"t_cod_key\"" << 2601;
        QTest::newRow("pg foreign key") << pg << "23503" << "violates foreign key constraint" << 547;
        QTest::newRow("pg check") << pg << "23514" << "violates check constraint" << 547;
        QTest::newRow("pg not null") << pg << "23502" << "null value in column" << 515;
        QTest::newRow("pg too long") << pg << "22001" << "value too long for type character varying(5)" << 8152;
        QTest::newRow("pg bad text") << pg << "22P02" << "invalid input syntax for type integer" << 245;
        QTest::newRow("pg bad date") << pg << "22007" << "invalid input syntax for type date" << 245;
        QTest::newRow("pg other") << pg << "40001" << "could not serialize access" << 0;
        // Here the message starts alike for both kinds of duplicate, but the codes differ: 1555
        // for a primary key and 2067 for another unique column.
        QTest::newRow("sqlite primary key") << lite << "1555" << "UNIQUE constraint failed: t.Id" << 2627;
        QTest::newRow("sqlite unique") << lite << "2067" << "UNIQUE constraint failed: t.Cod" << 2601;
        QTest::newRow("sqlite foreign key") << lite << "787" << "FOREIGN KEY constraint failed" << 547;
        QTest::newRow("sqlite not null") << lite << "1299" << "NOT NULL constraint failed: t.Cod" << 515;
        // SQLite's extended codes carry the plain one in their low byte: 1299 is 5 * 256 + 19.
        // With 19 alone the kind of constraint is lost, so only the message can lead to 515.
        QTest::newRow("sqlite plain code") << lite << "19" << "NOT NULL constraint failed: t.Cod" << 515;
        QTest::newRow("sqlite mismatch") << lite << "20" << "datatype mismatch" << 245;
        // A locked database says nothing about the data in the row, so it gets no common number,
        // like the serialization failure above.
        QTest::newRow("sqlite busy") << lite << "5" << "database is locked" << 0;
    }
    // Needs no database: the driver error is built by hand from the row's message and code.
    // numberOf() gives the number alone, and raise() throws according to it.
    void driverErrorsMapToNumbers()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, number);
        const DbError driver(message, code);
        QCOMPARE(RecordSetDataError::numberOf(engine, driver), number);
        try {
            RecordSetDataError::raise(engine, driver);
        } catch (const RecordSetDataError& e) {
            // The number replaces the driver's code as the error's main identity, so the original
            // code has to stay readable through driverCode(), with the message unchanged.
            QCOMPARE(e.number(), number);
            QCOMPARE(e.driverCode(), code);
            QCOMPARE(e.message(), message);
        } catch (const DbError& e) {
            // Getting here is right only for the rows that expect 0.
            QCOMPARE(number, 0); // passed on unchanged
            QCOMPARE(e.nativeCode(), code);
        }
    }

    void readOnlySetsRefuseEdits_data() { test::addEngineRows(); }
    // Editing what the options do not allow throws std::logic_error, unlike a handler's refusal,
    // which returns false. The limit can cover the whole set or single columns: with only Denumire
    // listed, Pret is refused and Denumire accepted. Setting the value a cell already has is no
    // error, and update() still returns true.
    void readOnlySetsRefuseEdits()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto rs = articles.open(false);
            QVERIFY(!rs->isUpdatable());
            QVERIFY_THROWS_EXCEPTION(std::logic_error, rs->setValue(1, QStringLiteral("x")));
            QVERIFY_THROWS_EXCEPTION(std::logic_error, rs->addNew());
            RecordSetOptions some = test::articleOptions(false, true);
            some.updatableColumns = {QStringLiteral("Denumire")};
            auto partly = RecordSet::open(db, some);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, partly->setValue(QStringLiteral("Pret"), 1));
            QVERIFY(partly->setValue(QStringLiteral("Denumire"), QStringLiteral("mere")));
            QVERIFY(partly->update()); // the same value: nothing to write
        });
    }
};

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestRecordSetEdit)
#include "tst_recordsetedit.moc"
