/*
 * Provokes database failures and checks the Romanian words the resulting DbError carries. The
 * first test takes an engine and a step name from its data rows, prepares a table with one row,
 * lets runStep() do the forbidden thing, then compares the message and looks at the table again.
 * The step name is the only link between the two, so the same spelling has to stand in the data
 * rows and in runStep(). The second test needs no server: it hands made-up driver errors to
 * DbError::fromDriver() and checks the words chosen for each code.
 */
#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "database/TypedTextError.h"

#include <QFile>
#include <QSqlError>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Compared with the whole message in the NUL rows, so a change of even one character in the
// program's wording has to be made here too.
const QString kNulRefused = QStringLiteral(
    "Un text contine un caracter nepermis (NUL), pe care baza de date nu il poate pastra. Stergeti-l si incercati din nou.");

// Four characters, with the NUL in third place. QChar(0) is appended on its own because it counts
// towards a QString's length like any other character. Code that stopped at the NUL would see a
// plausible "AB", so a text cut short instead of refused would show up as a missing exception.
QString withNul()
{
    return QStringLiteral("AB") + QChar(0) + QStringLiteral("C");
}

// The filter is there only when params is not empty, and it has one placeholder, so params holds
// either nothing or one value. Id is named as the key column and is also in the SELECT list, which
// the steps that write through the set rely on. The caller owns the set.
std::unique_ptr<RecordSet> openTexts(const Database& db, const QVariantList& params = {})
{
    RecordSetOptions o;
    o.sql = params.isEmpty() ? QStringLiteral("SELECT Id, Nume FROM DE_Texte")
                             : QStringLiteral("SELECT Id, Nume FROM DE_Texte WHERE Nume = ?");
    o.params = params;
    o.table = QStringLiteral("DE_Texte");
    o.keyColumns = {QStringLiteral("Id")};
    return RecordSet::open(db, o);
}

// Runs one way of reaching the database that must be refused.
void runStep(const TestServer& ts, const Database& db, const QString& step)
{
    // The steps that insert use Id 2, which is free, so that the bad value is the only reason for
    // refusal; the duplicate key steps use Id 1, which the test has already inserted. A name that
    // matches no branch does nothing, and the test then fails because no exception came.
    const QString insert = QStringLiteral("INSERT INTO DE_Texte (Id, Nume) VALUES (?, ?)");
    if (step == QLatin1String("NUL in a statement's value")) {
        db.exec(insert, {2, withNul()});
    } else if (step == QLatin1String("NUL in a prepared statement's value")) {
        db.prepare(insert).exec({2, withNul()});
    } else if (step == QLatin1String("NUL in a searched value")) {
        db.query(QStringLiteral("SELECT Id FROM DE_Texte WHERE Nume = ?"), {withNul()});
    } else if (step == QLatin1String("NUL in a record set's new row")) {
        auto rows = openTexts(db);
        rows->addNew();
        rows->setValue(QStringLiteral("Id"), 2);
        rows->setValue(QStringLiteral("Nume"), withNul());
        rows->update();
    } else if (step == QLatin1String("NUL in a record set's edit")) {
        auto rows = openTexts(db);
        // With no addNew() before it, the value goes to the row already read, the one with Id 1,
        // and not to a new one.
        rows->setValue(QStringLiteral("Nume"), withNul());
        rows->update();
    } else if (step == QLatin1String("NUL in a record set's query")) {
        openTexts(db, {withNul()});
    } else if (step == QLatin1String("the same key twice")) {
        db.exec(insert, {1, QStringLiteral("doi")});
    } else if (step == QLatin1String("a required value missing")) {
        // An empty QVariant is bound as NULL, which the NOT NULL on Nume refuses.
        db.exec(insert, {2, QVariant()});
    } else if (step == QLatin1String("a table that is not there")) {
        db.query(QStringLiteral("SELECT Id FROM DE_Lipsa"));
    } else if (step == QLatin1String("a record set's duplicate key")) {
        auto rows = openTexts(db);
        rows->addNew();
        rows->setValue(QStringLiteral("Id"), 1);
        rows->setValue(QStringLiteral("Nume"), QStringLiteral("doi"));
        rows->update();
    } else if (step == QLatin1String("a damaged firm file")) {
        // The firm has to exist by now; the test creates it in its setup for this step alone. Its
        // file is replaced by 8192 letters x, which lack the header SQLite expects at the start of
        // a database, so the refusal comes when the firm is opened or first read.
        QFile file(ts.server().sqliteFile(QStringLiteral("FIRMA_X")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
        // Closing writes out what QFile still buffers, so openFirm() meets the damaged content and
        // not an empty file, which SQLite would accept as a new database.
        file.close();
        ts.server().openFirm(QStringLiteral("FIRMA_X"), ts.credentials());
    }
}

} // namespace

// Every value bound to a statement, by any path (a statement, a prepared one, a record set's
// read and write), is refused when it is a text holding a NUL, before the driver sees it and on
// both engines; a failure the engine reports says in Romanian what failed, the driver's own text
// on the line below.
class TestDbError : public QObject {
    Q_OBJECT

private slots:
    void refusalsSpeakRomanian_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("driverText"); // the driver's own text follows on a second line
        // Shared by two rows: a duplicate key has to give the same words whether it comes from a
        // plain statement or from a record set.
        const QString unique = QStringLiteral("Exista deja o inregistrare cu aceeasi valoare (cheie unica).");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            // Adds one row named engine/step. With ten steps on both engines and one on SQLite
            // alone, the test runs 21 times.
            const auto row = [&](const char* step, const QString& firstLine, bool driverText) {
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(engine)), step)
                    << engine << QString::fromLatin1(step) << firstLine << driverText;
            };
            row("NUL in a statement's value", kNulRefused, false);
            row("NUL in a prepared statement's value", kNulRefused, false);
            row("NUL in a searched value", kNulRefused, false);
            row("NUL in a record set's new row", kNulRefused, false);
            row("NUL in a record set's edit", kNulRefused, false);
            row("NUL in a record set's query", kNulRefused, false);
            row("the same key twice", unique, true);
            row("a record set's duplicate key", unique, true);
            row("a required value missing", QStringLiteral("Lipseste o valoare obligatorie."), true);
            row("a table that is not there",
                QStringLiteral("Baza de date nu are un tabel, un camp sau o functie de care operatia are nevoie."), true);
            // Only SQLite keeps a firm in a file that the step can overwrite.
            if (engine == Engine::Sqlite)
                row("a damaged firm file",
                    QStringLiteral("Fisierul nu este o baza de date a programului sau este deteriorat."), true);
        }
    }
    void refusalsSpeakRomanian()
    {
        TARVIX_ENGINE();
        QFETCH(QString, step);
        QFETCH(QString, firstLine);
        QFETCH(bool, driverText);
        TestServer ts(engine);
        // Declared outside the setup block because the step and the closing checks use the same
        // connection.
        Database db;
        TARVIX_DB({
            db = ts.createCommon();
            if (step == QLatin1String("a damaged firm file"))
                ts.createFirm(QStringLiteral("FIRMA_X"));
            db.exec(QStringLiteral("CREATE TABLE DE_Texte (Id INTEGER NOT NULL PRIMARY KEY, Nume VARCHAR(20) NOT NULL)"));
            db.exec(QStringLiteral("INSERT INTO DE_Texte (Id, Nume) VALUES (1, 'unu')"));
        });
        // Stays empty unless a DbError is caught, which is how a step that was wrongly accepted is
        // noticed after the try block.
        QString shown;
        try {
            runStep(ts, db, step);
        } catch (const DbError& e) {
            shown = e.message();
            QCOMPARE(e.message().section(QStringLiteral("\r\n"), 0, 0), firstLine);
            if (driverText) {
                QVERIFY(!e.detail().isEmpty());
                // section() from field 1 takes everything after the first line break, so a driver
                // text of several lines is compared whole.
                QCOMPARE(e.message().section(QStringLiteral("\r\n"), 1), QStringLiteral("Mesajul serverului: ") + e.detail());
            } else {
                // Equality of the whole message also proves that no second line was added.
                QCOMPARE(e.message(), firstLine);
            }
        }
        QVERIFY2(!shown.isEmpty(), "the step was not refused");
        // Nothing was written, and the connection goes on working.
        QCOMPARE(db.query(QStringLiteral("SELECT Id, Nume FROM DE_Texte")).rowCount(), 1);
        // The count above would reveal an inserted row; only this reading would reveal that the
        // edit step had replaced the name in row 1.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Nume FROM DE_Texte WHERE Id = 1")).toString(), QStringLiteral("unu"));
    }

    // A failure the engine reports keeps its code, and the words follow the code's kind.
    void wordsFollowTheCode_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("words");
        QTest::newRow("postgres unique") << Engine::Postgres << "23505" << "duplicate key value"
                                         << "Exista deja o inregistrare cu aceeasi valoare (cheie unica).";
        // Shares its first two characters with 23505 yet expects the general integrity sentence,
        // so the beginning of the code is not enough to announce a duplicate.
        QTest::newRow("postgres other integrity") << Engine::Postgres << "23P01" << "conflicting key value"
                                                  << "Operatia incalca regulile de integritate ale datelor.";
        QTest::newRow("postgres rights") << Engine::Postgres << "42501" << "permission denied for table firme"
                                         << "Utilizatorul nu are dreptul sa faca aceasta operatie.";
        QTest::newRow("postgres unknown") << Engine::Postgres << "XX000" << "internal error"
                                          << "Operatia pe baza de date nu a reusit.";
        // SQLite's code 19 covers constraints of every kind; here only the driver's text says that
        // it was a unique one.
        QTest::newRow("sqlite plain constraint code") << Engine::Sqlite << "19" << "UNIQUE constraint failed: Firme.Nume"
                                                      << "Exista deja o inregistrare cu aceeasi valoare (cheie unica).";
        QTest::newRow("sqlite busy") << Engine::Sqlite << "5" << "database is locked"
                                     << "Datele sunt folosite de alt utilizator; incercati din nou.";
        QTest::newRow("sqlite not a database") << Engine::Sqlite << "26" << "file is not a database"
                                               << "Fisierul nu este o baza de date a programului sau este deteriorat.";
    }
    void wordsFollowTheCode()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, code);
        QFETCH(QString, driverText);
        QFETCH(QString, words);
        // The row's text is passed as QSqlError's second argument, the database text, and that is
        // the part expected back in detail().
        const DbError e = DbError::fromDriver(engine, QSqlError(QString(), driverText, QSqlError::StatementError, code));
        QCOMPARE(e.message(), words + QStringLiteral("\r\nMesajul serverului: ") + driverText);
        QCOMPARE(e.nativeCode(), code);
        QCOMPARE(e.detail(), driverText);
        QCOMPARE(QString::fromUtf8(e.what()), e.message());
    }
};

QTEST_MAIN(TestDbError)
#include "tst_dberror.moc"
