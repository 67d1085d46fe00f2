/*
 * Checks that a line edit given the password echo shows asterisks and keeps the text colour its
 * style sheet had set.
 */
#include "widgets/PasswordEcho.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;

class TestPasswordEcho : public QObject {
    Q_OBJECT

private slots:
    // The "*" joins whatever style sheet the box had, in the sheet's own form.
    void echoJoinsStyleSheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QColor>("text");
        // The invalid colour marks a row without a colour to compare.
        QTest::newRow("none") << QString() << QColor();
        QTest::newRow("rules") << "QLineEdit { color: rgb(255,0,0); }" << QColor(255, 0, 0);
        QTest::newRow("declarations") << "color: rgb(0,128,0)" << QColor(0, 128, 0);
    }
    void echoJoinsStyleSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(QColor, text);
        QLineEdit box;
        box.setStyleSheet(sheet);
        ui::PasswordEcho(&box);
        box.setText(QStringLiteral("abc"));
        // Polishing applies the style sheet to the palette although the box is never shown;
        // without it the colour could not be read below.
        box.ensurePolished();
        QCOMPARE(box.echoMode(), QLineEdit::Password);
        QCOMPARE(box.displayText(), QStringLiteral("***"));
        if (text.isValid())
            QCOMPARE(box.palette().color(QPalette::Text), text);
    }
};

QTEST_MAIN(TestPasswordEcho)
#include "tst_passwordecho.moc"
