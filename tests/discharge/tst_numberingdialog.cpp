/*
 * Tests one dialog that serves several numbering purposes, using a table with a row per use. Each
 * row applies a registration request and then its own, so any text or button left over from the
 * first shows as a mismatch. The dialog is then shown, its caption, labels and layout are
 * compared, and its visible button is pressed with both boxes blank to collect the refusals.
 */
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "discharge/Frm_DVNumar.h"
#include "widgets/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <tuple>

using namespace tarvix;
using Use = DeclarationNumberingRequest::Use;

// The numbering dialog's texts for each of its four uses, read from its controls by name: the
// caption, the two labels, the one OK shown, and the messages of two blank boxes (the date's
// first), which name the boxes shortly whatever their labels say.
class TestNumberingDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::MessageBox::installScript(); }

    void textsOfEachUse_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QStringList>("blankMessages");
        // The lists are compared in order, so the date's message has to come first. Here the
        // message says "Data DV" while the label reads "Data Declaratie Vamala".
        const QStringList declaration{"Data DV  -  Obligatoriu de completat !",
                                      "Numar DV  -  Obligatoriu de completat !"};
        const QStringList registration{"Data Inreg BV  -  Obligatoriu de completat !",
                                       "Numar Inreg BV  -  Obligatoriu de completat !"};
        QTest::newRow("import entries") << int(Use::EntryGroup) << "Numar / Data - Declaratie Vamala"
                                        << "Numar Declaratie Vamala" << "Data Declaratie Vamala" << "CmdOK"
                                        << declaration;
        // Differs from the import row just in the expected button, so the button name is what
        // tells the two uses apart.
        QTest::newRow("delivery") << int(Use::Delivery) << "Numar / Data - Declaratie Vamala"
                                  << "Numar Declaratie Vamala" << "Data Declaratie Vamala" << "CmdOK_Export"
                                  << declaration;
        QTest::newRow("DVOT registration") << int(Use::DvotRegistration) << "Setare Numar - Data Inregistrare BV"
                                           << "Numar Inreg BV" << "Data Inreg BV" << "Cmd_OK_Nr_Inreg_Vama"
                                           << registration;
        QTest::newRow("DVE registration") << int(Use::DveRegistration) << "Setare Numar - Data Inregistrare BV"
                                          << "Numar Inreg BV" << "Data Inreg BV" << "Cmd_OK_Nr_Inreg_Vama_EXp"
                                          << registration;
    }
    void textsOfEachUse()
    {
        QFETCH(int, use);
        QFETCH(QString, caption);
        QFETCH(QString, numberLabel);
        QFETCH(QString, dateLabel);
        QFETCH(QString, ok);
        QFETCH(QStringList, blankMessages);
        auto* dialog = new Frm_DVNumar;
        // A dialog that served a registration first shows this use's own texts all the same.
        DeclarationNumberingRequest request;
        request.use = Use::DveRegistration;
        dialog->apply(request);
        request.use = Use(use);
        dialog->apply(request);
        // Showing comes before the checks below: a child widget reports isVisible() as false until
        // its window is shown, and no OK would be found.
        dialog->show();

        QCOMPARE(dialog->windowTitle(), caption);
        // Each label shows whole, on its box's left.
        for (const auto& [label, box, text] : {std::tuple{"Label1", "NrDV", numberLabel},
                                               std::tuple{"Label2", "DataDV", dateLabel}}) {
            const auto* shown = dialog->findChild<QLabel*>(QLatin1String(label));
            QCOMPARE(shown->text(), text);
            // A label narrower than its text in its own font would be cut off.
            QVERIFY(shown->width() >= shown->fontMetrics().horizontalAdvance(text));
            QVERIFY(shown->x() >= 0);
            // QRect::right() is the last column inside the label, hence the strict comparison: a
            // label at x 10 with width 100 ends at 109, and the box may start at 110.
            QVERIFY(shown->geometry().right() < dialog->findChild<QLineEdit*>(QLatin1String(box))->x());
        }
        // Collects every visible button instead of looking up the expected one, so a second button
        // left showing fails the test too.
        QStringList shownOk;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible()) {
                shownOk << button->objectName();
                QCOMPARE(button->text(), QStringLiteral("OK"));
            }
        QCOMPARE(shownOk, QStringList{ok});

        ui::MessageBox::clearLog();
        // Nothing has been typed, so one press must report both boxes; the blank date does not
        // stop the check of the number.
        test::click(dialog, ok);
        QCOMPARE(test::shownTexts(), blankMessages);
        // A refused press leaves the dialog open for correction.
        QVERIFY(dialog->isVisible());
        dialog->close();
    }
};

QTEST_MAIN(TestNumberingDialog)
#include "tst_numberingdialog.moc"
