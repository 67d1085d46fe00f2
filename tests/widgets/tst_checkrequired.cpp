/*
 * Checks CheckRequired against rows that pair a value and a showMessage number with two results:
 * whether the value counts as missing, and whether a message box reports it. The box is scripted
 * around each row, so its text and look are read back from MessageBox::log() instead of waiting
 * for a user. The log is read right after the call and must hold one entry or none.
 */
#include "widgets/CheckRequired.h"
#include "widgets/MessageBox.h"

#include <QTest>

using tarvix::ui::CheckRequired;
using tarvix::ui::MessageBox;

class TestCheckRequired : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    void checkRequired_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("showMessage");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("shown");
        QTest::newRow("single blank, -1") << QVariant(" ") << -1 << true << true;
        QTest::newRow("empty text, -1") << QVariant("") << -1 << true << true;
        QTest::newRow("Empty, -1") << QVariant() << -1 << true << true;
        QTest::newRow("list, -1") << QVariant(QVariantList{}) << -1 << true << true;
        // Just one blank counts as missing. Two blanks and a tab are filled values, so the value
        // is not trimmed before the check.
        QTest::newRow("two blanks, -1") << QVariant("  ") << -1 << false << false;
        QTest::newRow("tab, -1") << QVariant("\t") << -1 << false << false;
        QTest::newRow("zero, -1") << QVariant(0) << -1 << false << false;
        QTest::newRow("text zero, -1") << QVariant("0") << -1 << false << false;
        // A variant typed as QString but null counts as missing like the untyped one. With 1 or 0
        // the result is still true, but no box opens.
        QTest::newRow("Null, 1") << QVariant(QMetaType(QMetaType::QString)) << 1 << true << false;
        QTest::newRow("single blank, 0") << QVariant(" ") << 0 << true << false;
    }
    void checkRequired()
    {
        QFETCH(QVariant, value);
        QFETCH(int, showMessage);
        QFETCH(bool, missing);
        QFETCH(bool, shown);
        QCOMPARE(CheckRequired(value, QStringLiteral("Total"), showMessage), missing);
        QCOMPARE(MessageBox::log().size(), shown ? 1 : 0);
        if (!shown)
            return;
        const MessageBox::Shown& box = MessageBox::log().first();
        QCOMPARE(box.text, QStringLiteral("Total  -  Obligatoriu de completat !"));
        QCOMPARE(box.title, QStringLiteral("EROARE"));
        QCOMPARE(box.icon, MessageBox::Icon::Error);
        QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
    }
};

QTEST_MAIN(TestCheckRequired)
#include "tst_checkrequired.moc"
