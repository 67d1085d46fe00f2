/*
 * Checks how a caught exception becomes the text of an error box, and what the guarding wrappers
 * return when the work they run throws. Errors are thrown for real and caught as std::exception,
 * so the text has to be picked by the exception's actual type. The boxes are read back from the
 * message box log, which the script installed around each test provides.
 */
#include "database/DbError.h"
#include "database/RecordSetDataError.h"
#include "widgets/Application.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"

#include <QTest>

#include <stdexcept>

using tarvix::db::DbError;
using tarvix::ui::MessageBox;

// Qt Test calls a slot once per row of the slot named with _data, and runs init() and cleanup()
// around each of those rows.
class TestShowError : public QObject {
    Q_OBJECT

private slots:
    // The size checks below count the boxes of one row, so the log has to start empty for each
    // row.
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    void errorsShowTheirTextUnderEroare_data()
    {
        // "kind" picks the exception type; "shown" is the whole box text, prefix included.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        // The text names no procedure before a colon, so it comes through unchanged, quotes and
        // underscores included.
        QTest::newRow("database error") << QStringLiteral("database") << QStringLiteral("relation \"hs_8_pref\" does not exist")
                                        << QString() << QStringLiteral("relation \"hs_8_pref\" does not exist");
        // The prefix brings its own line break; showError() puts nothing between it and the
        // error's text.
        QTest::newRow("with a prefix") << QStringLiteral("database") << QStringLiteral("permission denied")
                                       << QStringLiteral("Eroare la creare user\r\n")
                                       << QStringLiteral("Eroare la creare user\r\npermission denied");
        QTest::newRow("other error, accents") << QStringLiteral("other") << QStringLiteral("câmp necunoscut: Ţară")
                                              << QString() << QStringLiteral("câmp necunoscut: Ţară");
        // The procedure that raised an error is no word of the user's.
        QTest::newRow("procedure named") << QStringLiteral("database")
                                         << QStringLiteral("SG_Inlocuire: lipseste numarul sau data scrisorii.")
                                         << QString() << QStringLiteral("Lipseste numarul sau data scrisorii.");
        // The name is cut from the error's text before the prefix goes in front, so the colon in
        // "Eroare:" survives. The first letter left over becomes a capital: "data nu" turns into
        // "Data nu".
        QTest::newRow("procedure named, other error") << QStringLiteral("other")
                                                      << QStringLiteral("IMP_Tarif_Vamal: data nu este valida.")
                                                      << QStringLiteral("Eroare:\r\n")
                                                      << QStringLiteral("Eroare:\r\nData nu este valida.");
    }
    void errorsShowTheirTextUnderEroare()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        // Kept as a lambda because it runs twice: once under the catch below and once inside
        // guarded().
        const auto fail = [&] {
            if (kind == QLatin1String("database"))
                throw DbError(text, QStringLiteral("42P01"));
            // toStdString() encodes as UTF-8, so the accented row passes only if what() is read
            // back as UTF-8.
            throw std::runtime_error(text.toStdString());
        };
        try {
            fail();
        } catch (const std::exception& e) {
            // errorText() knows no prefix, so it is cut off the expected text: "Eroare:\r\n" has 9
            // characters, and mid(9) leaves "Data nu este valida."
            QCOMPARE(tarvix::ui::errorText(e), shown.mid(prefix.size()));
            tarvix::ui::showError(e, prefix);
        }
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, shown);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::Ok);

        // A guarded step that throws counts as failed and shows the same box.
        MessageBox::clearLog();
        // The log was emptied just above, so a size of 1 counts this box alone and not the one
        // from showError().
        QVERIFY(!tarvix::ui::guarded(fail, prefix));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, shown);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
    }

    // A refused save names the error's number: a record set's own, else the server's code.
    void numberedErrorText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // This error carries both 3022 and the server's 23505; the record set's own number wins.
        QTest::newRow("record set data error") << 0 << QStringLiteral("Eroare : 3022\r\ncheie duplicata");
        QTest::newRow("database error") << 1 << QStringLiteral("Eroare : 23505\r\ncheie duplicata");
        // Without a number the space after the colon stays, followed directly by the line break.
        QTest::newRow("other error") << 2 << QStringLiteral("Eroare : \r\ncheie duplicata");
    }
    void numberedErrorText()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        const QString text = QStringLiteral("cheie duplicata");
        try {
            if (kind == 0)
                throw tarvix::db::RecordSetDataError(3022, text, QStringLiteral("23505"));
            if (kind == 1)
                throw DbError(text, QStringLiteral("23505"));
            throw std::runtime_error(text.toStdString());
        } catch (const std::exception& e) {
            QCOMPARE(tarvix::ui::numberedErrorText(e), shown);
        }
    }

    // The step returns nothing, so running to its end without a throw is what makes guarded()
    // true.
    void guardedStepThatRunsThroughShowsNothing()
    {
        int runs = 0;
        QVERIFY(tarvix::ui::guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(MessageBox::log().isEmpty());
    }

    // What a program's main() runs: its exit code when it runs through; an error that would leave
    // main() is shown in Romanian with its cause and ends the program with 1.
    void programFailuresEndInAMessage_data()
    {
        QTest::addColumn<int>("thrown"); // 0 none, 1 a database error, 2 another, 3 not an exception
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        // 7 differs from the failure code 1, which proves that the callable's own result is passed
        // on.
        QTest::newRow("runs through") << 0 << 7 << QString();
        QTest::newRow("database error") << 1 << 1 << QStringLiteral("Programul nu poate continua.\r\nFisierul x nu exista.");
        QTest::newRow("other error") << 2 << 1 << QStringLiteral("Programul nu poate continua.\r\nnu merge");
        // A thrown value that is no exception has no text to show, so the message is a single
        // sentence without a cause.
        QTest::newRow("not an exception") << 3 << 1
                                          << QStringLiteral("Programul nu poate continua: eroare necunoscuta.");
    }
    void programFailuresEndInAMessage()
    {
        QFETCH(int, thrown);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        const int code = tarvix::ui::Application::runGuarded([thrown]() -> int {
            if (thrown == 1)
                throw tarvix::db::DbError(QStringLiteral("Fisierul x nu exista."));
            if (thrown == 2)
                throw std::runtime_error("nu merge");
            // An int does not derive from std::exception, so a handler for that type alone would
            // let it through.
            if (thrown == 3)
                throw 42;
            return 7;
        });
        QCOMPARE(code, exitCode);
        // An empty "shown" means that no box may appear.
        QCOMPARE(MessageBox::log().size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            QCOMPARE(MessageBox::log().first().text, shown);
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        }
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included below
// for the slots to be found.
QTEST_MAIN(TestShowError)
#include "tst_showerror.moc"
