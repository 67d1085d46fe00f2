#include "database/DbError.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"

#include <QTest>

#include <stdexcept>

using tarvix::db::DbError;
using tarvix::ui::MessageBox;

class TestShowError : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    void errorsShowTheirTextUnderEroare_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database error") << QStringLiteral("database") << QStringLiteral("relation \"hs_8_pref\" does not exist")
                                        << QString() << QStringLiteral("relation \"hs_8_pref\" does not exist");
        QTest::newRow("with a prefix") << QStringLiteral("database") << QStringLiteral("permission denied")
                                       << QStringLiteral("Eroare la creare user\r\n")
                                       << QStringLiteral("Eroare la creare user\r\npermission denied");
        QTest::newRow("other error, accents") << QStringLiteral("other") << QStringLiteral("câmp necunoscut: Ţară")
                                              << QString() << QStringLiteral("câmp necunoscut: Ţară");
    }
    void errorsShowTheirTextUnderEroare()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        const auto fail = [&] {
            if (kind == QLatin1String("database"))
                throw DbError(text, QStringLiteral("42P01"));
            throw std::runtime_error(text.toStdString());
        };
        try {
            fail();
        } catch (const std::exception& e) {
            QCOMPARE(tarvix::ui::errorText(e), text);
            tarvix::ui::showError(e, prefix);
        }
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, shown);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::Ok);

        // A guarded step that throws counts as failed and shows the same box.
        MessageBox::clearLog();
        QVERIFY(!tarvix::ui::guarded(fail, prefix));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, shown);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
    }

    void guardedStepThatRunsThroughShowsNothing()
    {
        int runs = 0;
        QVERIFY(tarvix::ui::guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(MessageBox::log().isEmpty());
    }
};

QTEST_MAIN(TestShowError)
#include "tst_showerror.moc"
