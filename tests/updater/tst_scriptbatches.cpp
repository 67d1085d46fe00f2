/*
 * Checks two functions that work on a script's text alone, so no server or package is needed.
 * scriptBatches cuts a script at its GO lines, and transactionControlRefusal returns an empty
 * string for a script that may run or a message naming the line that stops it. Each test is fed by
 * its _data function, and line numbers count from the start of the whole script, GO and comment
 * lines included.
 */
#include "updater/logic/ScriptBatches.h"

#include <QTest>

using namespace tarvix::updater;

// A package script read as the server's command-line tool reads it: batches at "GO" lines, and
// no statement of its own that would end the transaction it runs in.
class TestScriptBatches : public QObject {
    Q_OBJECT

private slots:
    void batches_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("batches"); // first line, runs, the text's first line
        QTest::newRow("no separator") << "CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (1);\n"
                                      << QStringList{"1 1 CREATE TABLE T (A INTEGER);"};
        QTest::newRow("GO in any case, blanks, a count")
            << "CREATE TABLE T (A INTEGER);\n  go  \nINSERT INTO T VALUES (1);\r\nGo 3\n\nGO\n"
            << QStringList{"1 1 CREATE TABLE T (A INTEGER);", "3 3 INSERT INTO T VALUES (1);"};
        QTest::newRow("GO within a line is text") << "SELECT 'GO' AS GO;\n" << QStringList{"1 1 SELECT 'GO' AS GO;"};
        QTest::newRow("only comments between separators")
            << "-- nothing\nGO\nSELECT 1;\n" << QStringList{"3 1 SELECT 1;"};
    }
    void batches()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, batches);
        QStringList found;
        for (const ScriptBatch& b : scriptBatches(script))
            found << QStringLiteral("%1 %2 %3").arg(b.firstLine).arg(b.repeat).arg(b.text.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(found, batches);
    }

    void transactionControl_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("refusal"); // the start of it, empty when the script may run
        QTest::newRow("plain statements") << "CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (1);\n" << QString();
        QTest::newRow("its own COMMIT") << "CREATE TABLE T (A INTEGER);\nCOMMIT;\nBEGIN;\nCREATE TABLE U (A INTEGER);\n"
                                        << "linia 2: \"COMMIT\"";
        QTest::newRow("BEGIN TRANSACTION after a GO") << "SELECT 1;\nGO\n-- a note\nbegin transaction;\n"
                                                      << "linia 4: \"begin transaction\"";
        QTest::newRow("SAVEPOINT") << "SAVEPOINT s1;\n" << "linia 1: \"SAVEPOINT s1\"";
        QTest::newRow("ROLLBACK") << "SELECT 1;\n  rollback;\n" << "linia 2: \"rollback\"";
        QTest::newRow("END") << "END;\n" << "linia 1: \"END\"";
        // BEGIN and END are also words of trigger and function bodies, where they control no
        // transaction. This row and the next guard against refusing such scripts.
        QTest::newRow("a trigger's BEGIN and END")
            << "CREATE TRIGGER Tr AFTER INSERT ON T FOR EACH ROW\nBEGIN\n  UPDATE T SET A = 1;\nEND;\n" << QString();
        QTest::newRow("a function's BEGIN and END")
            << "CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;\n"
            << QString();
        QTest::newRow("a column named Begin_Data") << "INSERT INTO T (Begin_Data) VALUES (1);\n" << QString();
    }
    void transactionControl()
    {
        QFETCH(QString, script);
        QFETCH(QString, refusal);
        const QString found = transactionControlRefusal(script);
        // Only the start is compared, so the wording after the quoted statement may change freely.
        if (refusal.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.startsWith(refusal), qPrintable(found));
    }
};

QTEST_MAIN(TestScriptBatches)
#include "tst_scriptbatches.moc"
