/*
 * Checks the three forms of text that SqlErrorText gives: a number with its stored message, the
 * source with the caller's description, and one fixed text when the lookup itself cannot be made.
 * Each test creates a common database on its own TestServer, brings the connection into the state
 * it needs and compares the whole string, line breaks included.
 */
#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/SqlErrorText.h"
#include "database/procedures/ReturnProcedures.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

class TestSqlErrorText : public QObject {
    Q_OBJECT

private slots:
    void knownNumberGivesThreeLines_data() { test::addEngineRows(); }
    void knownNumberGivesThreeLines()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        Database common;
        TARVIX_DB(common = ts.createCommon());
        const QString expectedText =
            common.scalar(QStringLiteral("SELECT Mesaj FROM Mesaje_Erori WHERE Cod_Eroare = ?"), {2627}).toString();
        // The expected message is read from the database, so an empty one would let the comparison
        // below pass without proving anything.
        QVERIFY(!expectedText.isEmpty());
        QCOMPARE(SqlErrorText(common, 2627, QStringLiteral("TDBGrid"), QStringLiteral("Cheie duplicata")),
                 QStringLiteral("Eroare nr: 2627\r\nDescriere Eroare: ") + expectedText
                     + QStringLiteral("\r\nCheie duplicata"));
    }

    void unknownNumberGivesSourceAndDescription_data() { test::addEngineRows(); }
    void unknownNumberGivesSourceAndDescription()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        Database common;
        TARVIX_DB(common = ts.createCommon());
        // With no message stored for 7, the number is left out of the text and the source takes
        // its place.
        QCOMPARE(SqlErrorText(common, 7, QStringLiteral("TDBGrid"), QStringLiteral("Valoare gresita")),
                 QStringLiteral("Sursa Eroare:TDBGrid\r\nDescriere Eroare: Valoare gresita"));
    }

    void closedConnectionGivesUndeterminedError_data() { test::addEngineRows(); }
    void closedConnectionGivesUndeterminedError()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        Database common;
        TARVIX_DB(common = ts.createCommon());
        // Closes the connection underneath while the Database object lives on. The
        // default-constructed Database further down covers the other case, a connection that was
        // never opened.
        common.handle().close();
        QCOMPARE(SqlErrorText(common, 2627, QStringLiteral("TDBGrid"), QStringLiteral("x")),
                 QStringLiteral("EROARE NEDETERMINABILA"));
        QCOMPARE(SqlErrorText(Database(), 2627, QStringLiteral("TDBGrid"), QStringLiteral("x")),
                 QStringLiteral("EROARE NEDETERMINABILA"));
    }

    // A call that fails on the server (the messages table gone) is not a number without a
    // message: it is an undetermined error. The procedure itself still answers Null.
    void failedCallGivesUndeterminedError_data() { test::addEngineRows(); }
    void failedCallGivesUndeterminedError()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        Database common;
        TARVIX_DB(common = ts.createCommon());
        TARVIX_DB(common.exec(QStringLiteral("DROP TABLE Mesaje_Erori")));
        QCOMPARE(SqlErrorText(common, 2627, QStringLiteral("TDBGrid"), QStringLiteral("x")),
                 QStringLiteral("EROARE NEDETERMINABILA"));
        // Null looks the same as the answer for an unknown number, so this value alone does not
        // show that the call failed.
        QVERIFY(procedures::Return_Error(common, QStringLiteral("TDBGrid"), 2627).isNull());
    }
};

QTEST_GUILESS_MAIN(TestSqlErrorText)
#include "tst_sqlerrortext.moc"
