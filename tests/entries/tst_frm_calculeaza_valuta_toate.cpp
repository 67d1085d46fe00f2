/*
 * Runs the batch window over two declaration groups, the fixture's sound one and an added one that
 * cannot be worked. The rows go in before the window is shown, because its count label is read
 * straight afterwards. One click then drives the whole run, and the test checks the buttons during
 * and after it, the progress text, the report and the stored lei values.
 */
#include "support/Click.h"
#include "support/DutyGroupFixture.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace tarvix;
using tarvix::test::DutyGroupFixture;
using tarvix::ui::WindowRegistry;

// The batch recalculation window: it counts the declaration groups, works them all with its
// buttons disabled, and lists a group that fails instead of stopping.
class TestFrmCalculeazaValutaToate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEntryWindows(WindowRegistry::instance()); }

    void reportsBrokenGroupAndCompletesOthers_data() { test::addEngineRows(); }
    void reportsBrokenGroupAndCompletesOthers()
    {
        // Brings in the data row's engine, which the fixture on the next line is built with.
        TARVIX_ENGINE();
        DutyGroupFixture f(engine);
        // A second declaration group, broken: its entry has no exchange rate.
        const db::DvGroupKey g = DutyGroupFixture::group();
        // The four bound key values are the fixture group's own; only Cod_Vama differs, which is
        // what makes B-1 a group apart and gives the count of 2 below.
        f.firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                   "Cod_Intrare, Provenienta, Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, "
                                   "Doc_Transport, Validat) VALUES ('B-1', ?, 'M1', 'MA', 'IM', 'RO-FARA-CURS', ?, ?, "
                                   "?, ?, 'CMR-9', 0)"),
                    {QDate(2024, 3, 18), g.Cod_Furnizor, g.Fel_Import, g.DV_Data, g.Moneda});
        // B-1 gets exactly one line. The checks at the end rely on it: mid(1) drops one value, and
        // the scalar query reads one row.
        f.firm.exec(
            QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                           "Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Vamal, Cantitate_Supl, "
                           "PretUnitar_Valuta) VALUES ('B-1', ?, 'M1', 'MA', 1, 'MAT-1', '72085120000', 10, 2)"),
            {QDate(2024, 3, 18)});

        QWidget* window = WindowRegistry::instance().show(QStringLiteral("Frm_Calculeaza_Valuta_Toate"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Calculeaza valuta toate"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("Se va calcula pentru : 2 Importuri"));
        auto* calculate = window->findChild<QPushButton*>(QStringLiteral("CmdCalculeaza"));
        auto* reset = window->findChild<QPushButton*>(QStringLiteral("CMD_Setare_Taxe_Magazie_Continut"));
        // While the run lets events through, both buttons are disabled.
        bool enabledDuringRun = true;
        // Queued before the click, so it can fire only while the run processes events. The flag
        // starts as true, so a run that never lets events through fails the check too.
        QTimer::singleShot(0, window, [&] { enabledDuringRun = calculate->isEnabled() || reset->isEnabled(); });
        test::click(window, QStringLiteral("CmdCalculeaza"));
        QVERIFY(!enabledDuringRun);
        QVERIFY(calculate->isEnabled() && reset->isEnabled());
        // The failed group counts towards progress as well, so the run still ends at 100.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("Label1"))->text().endsWith(QStringLiteral("100  %")));

        const QString report = window->findChild<QPlainTextEdit*>(QStringLiteral("Txt_Raport"))->toPlainText();
        // Two groups less one failure gives "Calculate: 1". Only the start is compared, which
        // leaves the text after the group's code free.
        QVERIFY2(report.startsWith(QStringLiteral("Calculate: 1\nEsuate (neschimbate):\n  RO-FARA-CURS")),
                 qPrintable(report));
        // The failure appears in the report alone, with no message shown.
        QVERIFY(test::shownTexts().isEmpty());
        // The good group is worked, the broken one left as it was.
        const QStringList lei = f.groupColumn(QStringLiteral("Valoare_Lei")); // B-1 first, then the group
        // The list's contains matches whole entries, so only a value that is exactly "-" fails
        // here, not a negative number.
        QVERIFY2(!lei.mid(1).contains(QStringLiteral("-")), qPrintable(lei.join(QLatin1Char(' '))));
        QCOMPARE(test::shortNumber(f.firm.scalar(
                     QStringLiteral("SELECT Valoare_Lei FROM Magazie_Continut WHERE Document_Numar = 'B-1'"))),
                 QStringLiteral("-"));
        window->close();
    }
};

QTEST_MAIN(TestFrmCalculeazaValutaToate)
#include "tst_frm_calculeaza_valuta_toate.moc"
