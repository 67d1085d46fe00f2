#include "DvvDesk.h"

#include "support/EntryListRows.h"
#include "support/ShippedData.h"

#include "entries/EntryWindows.h"

#include "core/DisplayFormat.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using namespace tarvix::test::dvv;

namespace {

// "10" for DA ticked, NU clear, element i of the first page's arrays.
QString pairShown(QWidget* page, int element)
{
    const auto ticked = [page](const QString& name) {
        const QCheckBox* box = dvvBox<QCheckBox>(page, name);
        return box && box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    };
    return QString(ticked(QStringLiteral("Opt_DA_%1").arg(element))) + ticked(QStringLiteral("Opt_NU_%1").arg(element));
}

} // namespace

// The value declaration's two windows offscreen, through their controls: the answer pairs of
// the first page, its edits and refusals, the complementary pages' keys and recomputation.
class TestValueDeclarationWindows : public QObject {
    Q_OBJECT

private slots:
    // The first page opens on the fill with the 7(a) pair answered "NU" and the others blank;
    // clicks follow the pair rule.
    void answerPairs_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown"); // the pair after each click
        QTest::newRow("7(a) opens NU, DA then DA") << 0 << QStringList{"DA", "DA"} << QStringList{"10", "01"};
        QTest::newRow("7(b) takes both") << 1 << QStringList{"NU", "DA"} << QStringList{"01", "11"};
        QTest::newRow("7(c) takes neither") << 2 << QStringList{"DA", "DA"} << QStringList{"10", "00"};
        QTest::newRow("8(a) NU, DA, DA") << 3 << QStringList{"NU", "DA", "DA"} << QStringList{"01", "10", "01"};
        QTest::newRow("8(b) DA, NU") << 4 << QStringList{"DA", "NU"} << QStringList{"10", "01"};
        QTest::newRow("9(a) NU cleared") << 5 << QStringList{"NU", "NU"} << QStringList{"01", "10"};
        QTest::newRow("9(b) DA") << 6 << QStringList{"DA"} << QStringList{"10"};
    }
    void answerPairs()
    {
        QFETCH(int, element);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        DvvDesk desk(4, 2);
        QWidget* page = desk.openForGroup();
        QVERIFY(page);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(pairShown(page, i), QLatin1String(i == 0 ? "01" : "00"));
        for (int i = 0; i < clicks.size(); ++i) {
            click(page, QStringLiteral("Opt_%1_%2").arg(clicks.at(i)).arg(element));
            QCOMPARE(pairShown(page, element), shown.at(i));
        }
    }

    // The fill through the window on each engine's firm, and the edits stored by "Vizualizare
    // restul de pagini", shown again by "Vizualizare Pagina Primara"; a text in "Nr de file" is
    // refused with its caption and the window stays; the close box stores nothing.
    void editsAndRefusals_data() { addEngineRows(); }
    void editsAndRefusals()
    {
        TARVIX_ENGINE();
        DvvDesk desk(4, 2, engine);
        QWidget* page = desk.openForGroup();
        QVERIFY(page);
        QCOMPARE(dvvBox(page, QStringLiteral("Nr_file"))->text(), QStringLiteral("2"));
        QCOMPARE(dvvBox<QPlainTextEdit>(page, QStringLiteral("Vinzator"))->toPlainText(),
                 QStringLiteral("Furnizor Test GmbH\nDE"));

        typeIntoBox(dvvBox(page, QStringLiteral("Numar_Data_Contract")), QStringLiteral("C-7 / 01.03.2024"));
        typeIntoBox(dvvBox(page, QStringLiteral("Nr_file")), QStringLiteral("doua"));
        click(page, QStringLiteral("Cmd_Restul_Paginilor"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("10. a) Nr de file suplimentar anexate : nu este un numar")});
        QCOMPARE(DvvDesk::shown("Frm_Pagini_Prima"), page);
        QVERIFY(!DvvDesk::shown("Frm_Pagini_Restul"));
        QCOMPARE(workRows(desk.workFile(), QStringLiteral("SELECT Numar_File, Numar_Data_Contract FROM Pag_1")),
                 QStringList{QStringLiteral("2|-")});

        typeIntoBox(dvvBox(page, QStringLiteral("Nr_file")), QStringLiteral("3"));
        typeIntoBox(dvvBox(page, QStringLiteral("Data_Intocmirii")), QStringLiteral("31.02.2005"));
        click(page, QStringLiteral("Cmd_Restul_Paginilor"));
        QCOMPARE(shownTexts().value(1), QStringLiteral("Data intocmirii : data nu este valida"));
        QCOMPARE(DvvDesk::shown("Frm_Pagini_Prima"), page);

        typeIntoBox(dvvBox(page, QStringLiteral("Data_Intocmirii")), DisplayFormat::shortDate(QDate(2005, 3, 7)));
        click(page, QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        QCOMPARE(workRows(desk.workFile(),
                          QStringLiteral("SELECT Numar_File, Numar_Data_Contract, Data_Intocmirii FROM Pag_1")),
                 QStringList{QStringLiteral("3|C-7 / 01.03.2024|2005-03-07")});
        click(other, QStringLiteral("CmdPaginaPrima"));
        page = DvvDesk::shown("Frm_Pagini_Prima");
        QVERIFY(page);
        QCOMPARE(dvvBox(page, QStringLiteral("Numar_Data_Contract"))->text(), QStringLiteral("C-7 / 01.03.2024"));

        typeIntoBox(dvvBox(page, QStringLiteral("Locul_Intocmirii")), QStringLiteral("Sibiu"));
        page->close();
        QCoreApplication::processEvents();
        QCOMPARE(workRows(desk.workFile(), QStringLiteral("SELECT Locul_Intocmirii FROM Pag_1")),
                 QStringList{QStringLiteral("Brasov")});
    }

    // PageUp and PageDown over the three pages of seven articles; Ctrl goes to the first or
    // last; at either end the page stays.
    void pageKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("first"); // the first article number on screen after each key
        QTest::newRow("down to the end and past it")
            << QStringList{"PgDn", "PgDn", "PgDn"} << QStringList{"4", "7", "7"};
        QTest::newRow("up before the first") << QStringList{"PgUp", "PgDn", "PgUp", "PgUp"}
                                             << QStringList{"1", "4", "1", "1"};
        QTest::newRow("ctrl to last and first") << QStringList{"Ctrl+PgDn", "Ctrl+PgUp", "Ctrl+PgUp"}
                                                << QStringList{"7", "1", "1"};
    }
    void pageKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, first);
        DvvDesk desk(7, 2);
        QVERIFY(desk.openForGroup());
        click(DvvDesk::shown("Frm_Pagini_Prima"), QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        QLineEdit* amount = dvvBox(other, QStringLiteral("Val_Factura_valuta_0"));
        for (int i = 0; i < keys.size(); ++i) {
            const bool ctrl = keys.at(i).startsWith(QLatin1String("Ctrl+"));
            QTest::keyClick(amount, keys.at(i).endsWith(QLatin1String("PgDn")) ? Qt::Key_PageDown : Qt::Key_PageUp,
                            ctrl ? Qt::ControlModifier : Qt::NoModifier);
            QCOMPARE(dvvBox(other, QStringLiteral("Aricole_0"))->text(), first.at(i));
        }
        QCOMPARE(shownTexts(), QStringList());
    }

    // Leaving a rate box recomputes its article; the page keys store it, and a text in an
    // amount is refused and keeps the page; a cleared invoice amount clears the lei values and
    // keeps the statistical value.
    void recomputeAndStore()
    {
        DvvDesk desk(4, 2);
        QVERIFY(desk.openForGroup());
        click(DvvDesk::shown("Frm_Pagini_Prima"), QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        typeAndLeave(other, QStringLiteral("Curs_factura_0"), typedNumber(QStringLiteral("5")));
        typeAndLeave(other, QStringLiteral("Val_Incarc_Ext_valuta_1"), typedNumber(QStringLiteral("10")));
        typeAndLeave(other, QStringLiteral("Curs_Incarc_Ext_1"), typedNumber(QStringLiteral("4.5")));
        typeAndLeave(other, QStringLiteral("Moneda_Factura_2"), QStringLiteral("USD")); // recomputes nothing
        const QString third = dvvBox(other, QStringLiteral("Valoare_Statistica_2"))->text();
        typeAndLeave(other, QStringLiteral("Val_Factura_valuta_2"), QString());
        QCOMPARE(dvvBox(other, QStringLiteral("Val_Factura_Lei_2"))->text(), QString());
        QCOMPARE(dvvBox(other, QStringLiteral("Val_Incarc_Ext_Lei_2"))->text(), QString());
        QCOMPARE(dvvBox(other, QStringLiteral("Valoare_Statistica_2"))->text(), third);

        QTest::keyClick(dvvBox(other, QStringLiteral("Curs_factura_0")), Qt::Key_PageDown);
        QCOMPARE(dvvBox(other, QStringLiteral("Aricole_0"))->text(), QStringLiteral("4"));
        QCOMPARE(workRows(desk.workFile(),
                          QStringLiteral("SELECT Val_Fact_Suma_Lei_1, Valoare_Statistica_1, Total_Adunat_1, "
                                         "Incarc_Ext_Suma_Lei_2, Valoare_Statistica_2, Val_Fact_Moneda_3, "
                                         "Val_Fact_Suma_Lei_3, Valoare_Statistica_3 FROM Articole_3 ORDER BY Id LIMIT 1")),
                 QStringList{QStringLiteral("5000|5000|5218.95|45|2034.4|USD|-|521.9")});

        typeIntoBox(dvvBox(other, QStringLiteral("Curs_factura_0")), QStringLiteral("abc"));
        QTest::keyClick(dvvBox(other, QStringLiteral("Curs_factura_0")), Qt::Key_PageUp);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Curs (articolul 1) : nu este un numar")});
        QCOMPARE(dvvBox(other, QStringLiteral("Aricole_0"))->text(), QStringLiteral("4"));
    }

    // The entry list's "DVV": an import entry's group is filled and its first page shown; a
    // domestic entry opens nothing and says nothing.
    void entryListCommand()
    {
        DvvDesk desk(4, 2);
        registerEntryWindows(ui::WindowRegistry::instance());
        ListedEntry domestic;
        domestic.provenienta = QStringLiteral("RO");
        addListedEntry(desk.firm.firm,
                       {QStringLiteral("IMP-9"), QDate(2024, 3, 18), QStringLiteral("M1"), QStringLiteral("MA")}, domestic);
        Frm_Lista_Intrari* list = openEntryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("IMP-9")));
        click(list, QStringLiteral("Cmd_DVV"));
        QVERIFY(!DvvDesk::shown("Frm_Pagini_Prima"));
        QVERIFY(selectEntryRow(list, QStringLiteral("IMP-2")));
        click(list, QStringLiteral("Cmd_DVV"));
        QWidget* page = DvvDesk::shown("Frm_Pagini_Prima");
        QVERIFY(page);
        QCOMPARE(dvvBox(page, QStringLiteral("Nr_file"))->text(), QStringLiteral("2"));
        QVERIFY(DvvDesk::shown("Frm_Lista_Intrari"));
        QCOMPARE(shownTexts(), QStringList());
    }

    // "Tipareste DVV-ul" asks for a printer for each form (here cancelled, which prints nothing
    // and is no error); from the first page it closes every window but the main one, the entry
    // list too; the complementary pages stay open.
    void printCommands()
    {
        DvvDesk desk(4, 2);
        useShippedDefinitions();
        registerEntryWindows(ui::WindowRegistry::instance());
        Frm_Lista_Intrari* list = openEntryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("IMP-1")));
        click(list, QStringLiteral("Cmd_DVV"));
        QWidget* page = DvvDesk::shown("Frm_Pagini_Prima");
        QVERIFY(page);
        int dialogs = 0;
        QTimer cancel;
        cancel.setInterval(0);
        connect(&cancel, &QTimer::timeout, [&dialogs] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
        cancel.start();
        click(page, QStringLiteral("CmdTipareste"));
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(dialogs, 2);
        QVERIFY(!DvvDesk::shown("Frm_Pagini_Prima"));
        QVERIFY(!DvvDesk::shown("Frm_Lista_Intrari"));

        QWidget* first = ui::WindowRegistry::instance().open(declarations::ValueDeclarationRequest{});
        QVERIFY(first);
        click(first, QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        click(other, QStringLiteral("CmdTipareste"));
        QCOMPARE(dialogs, 4);
        QCOMPARE(DvvDesk::shown("Frm_Pagini_Restul"), other);
        QCOMPARE(shownTexts(), QStringList());
    }

    // Enter in an amount box moves on as Tab does; in a description it starts a new line.
    void enterKey()
    {
        DvvDesk desk(4, 2);
        QVERIFY(desk.openForGroup());
        click(DvvDesk::shown("Frm_Pagini_Prima"), QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        QLineEdit* amount = dvvBox(other, QStringLiteral("Val_Factura_valuta_0"));
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Moneda_Factura_0"));
        auto* description = dvvBox<QPlainTextEdit>(other, QStringLiteral("Descriere_1"));
        description->setFocus();
        description->moveCursor(QTextCursor::End);
        QTest::keyClick(description, Qt::Key_Return);
        QCOMPARE(description->toPlainText(), QStringLiteral("Surub M8\n"));
        QCOMPARE(QApplication::focusWidget(), description);
    }

    // Printing with an empty work file prints nothing and says so for each form.
    void nothingToPrint()
    {
        DvvDesk desk(1, 2);
        QWidget* page = ui::WindowRegistry::instance().open(declarations::ValueDeclarationRequest{});
        QVERIFY(page);
        click(page, QStringLiteral("CmdTipareste"));
        QCOMPARE(shownTexts(),
                 (QStringList{QStringLiteral("Nimic de tiparit"), QStringLiteral("Nimic de tiparit - Complementare")}));
    }
};

QTEST_MAIN(TestValueDeclarationWindows)
#include "tst_valuedeclarationwindows.moc"
