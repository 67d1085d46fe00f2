// Qt's own dialogs speak Romanian: the program's catalogue of Qt strings, installed at start,
// gives the message and input boxes' standard buttons and the print dialogs their Romanian texts.

#include "widgets/MessageBox.h"
#include "widgets/PrinterChoice.h"
#include "widgets/QtStrings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

using tarvix::ui::MessageBox;

// Lets the enumeration be a column type in the test data table and be read back with QFETCH.
Q_DECLARE_METATYPE(tarvix::ui::MessageBox::Buttons)

namespace {

// The texts of the buttons of the modal dialog on screen (mnemonic marks dropped), in the order
// they stand, and its title; the dialog is then closed with Escape or rejected.
struct ShownDialog {
    QString title;
    QStringList buttons;
};

// Must be called before the dialog is opened: the zero timer fires once the dialog's own event
// loop runs. The caller's object is filled through a reference, so it has to live until then.
// Without a modal dialog it stays empty, and without a button box only the title is filled.
void readNextDialog(ShownDialog& shown)
{
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown.title = dialog->windowTitle();
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            QList<QAbstractButton*> buttons = box->buttons();
            // The button box lists its buttons by role, so they are sorted by horizontal position
            // to get the order seen on screen.
            std::sort(buttons.begin(), buttons.end(),
                      [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
            for (QAbstractButton* button : buttons)
                shown.buttons << button->text().remove(u'&');
        }
        // Rejecting ends the modal loop, so the blocked call in the test returns as if the user
        // had cancelled.
        dialog->reject();
    });
}

} // namespace

class TestQtStrings : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests, so the catalogue is in place before any dialog builds its
    // texts.
    void initTestCase()
    {
        MessageBox::removeScript();
        QVERIFY(tarvix::ui::installQtStrings());
    }

    void questionBoxButtons_data()
    {
        QTest::addColumn<MessageBox::Buttons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("yes no cancel") << MessageBox::Buttons::YesNoCancel << QStringList{"Da", "Nu", "Renunta"};
        QTest::newRow("yes no") << MessageBox::Buttons::YesNo << QStringList{"Da", "Nu"};
        QTest::newRow("ok cancel") << MessageBox::Buttons::OkCancel << QStringList{"OK", "Renunta"};
        QTest::newRow("ok") << MessageBox::Buttons::Ok << QStringList{"OK"};
    }
    void questionBoxButtons()
    {
        QFETCH(MessageBox::Buttons, buttons);
        QFETCH(QStringList, texts);
        ShownDialog shown;
        readNextDialog(shown);
        MessageBox::show(QStringLiteral("Continuati ?"), MessageBox::titleQuestion(), MessageBox::Icon::Question, buttons);
        QCOMPARE(shown.title, MessageBox::titleQuestion());
        // Both lists are sorted because the order of standard buttons depends on the platform's
        // dialog layout; only the set of texts matters here.
        QStringList sorted = shown.buttons;
        QStringList expected = texts;
        sorted.sort();
        expected.sort();
        QCOMPARE(sorted, expected);
    }

    void inputBoxButtons()
    {
        ShownDialog shown;
        readNextDialog(shown);
        QString value;
        // The queued reject makes the input box report a cancel, hence the expected false.
        QVERIFY(!MessageBox::input(QStringLiteral("Parola"), value));
        shown.buttons.sort();
        QCOMPARE(shown.buttons, (QStringList{"OK", "Renunta"}));
    }

    void printDialogCaption()
    {
        ShownDialog shown;
        readNextDialog(shown);
        QPrinter printer;
        QVERIFY(!tarvix::ui::ChoosePrinter(nullptr, printer));
        QCOMPARE(shown.title, QStringLiteral("Tiparire"));
        // Only these two texts are required, since a print dialog may carry further buttons. On
        // failure the message lists the texts found.
        QVERIFY2(shown.buttons.contains(QStringLiteral("Tipareste")), qPrintable(shown.buttons.join(u'|')));
        QVERIFY2(shown.buttons.contains(QStringLiteral("Renunta")), qPrintable(shown.buttons.join(u'|')));
    }

    void previewToolbar()
    {
        // The dialog is never shown: its actions exist as soon as it is constructed, so no timer
        // is needed.
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer);
        QStringList texts;
        for (QAction* action : dialog.findChildren<QAction*>())
            texts << action->text().remove(u'&');
        for (const QString& text : {QStringLiteral("Marire"), QStringLiteral("Micsorare"), QStringLiteral("Setare pagina"),
                                    QStringLiteral("Tipareste"), QStringLiteral("Prima pagina")})
            QVERIFY2(texts.contains(text), qPrintable(text));
        // The English text must be gone as well, which shows that the action was translated and
        // not merely joined by another one.
        QVERIFY(!texts.contains(QStringLiteral("Zoom in")));
    }
};

QTEST_MAIN(TestQtStrings)
#include "tst_qtstrings.moc"
