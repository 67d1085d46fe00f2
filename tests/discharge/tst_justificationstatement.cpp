/*
 * Tests the statement window for a customs declaration and the month counts behind its term box.
 * The counts are checked first as plain functions over a table of date pairs. The window is then
 * opened through the shared WindowRegistry for a fixture declaration and opened again for an
 * unknown one. Window types are registered once before the tests, since opening depends on that,
 * and the discharge windows are closed after each data row. Boxes are compared as displayed text,
 * so formatting is covered as well as values.
 */
#include "DischargeWindows.h"
#include "support/Click.h"
#include "support/DutyGroupFixture.h"
#include "support/ShownTexts.h"

#include "discharge/DischargeRequestWindows.h"
#include "discharge/logic/JustificationStatementRequest.h"
#include "discharge/logic/RequestTerms.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/DeclarationNumbering.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"
#include "entries/logic/DutyChains.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using ui::WindowRegistry;

namespace {

// Reads a box by object name. An absent box yields "<missing>" rather than a null dereference,
// which keeps it distinct in a failed comparison from a box that is present but empty.
QString statementBox(const QWidget* window, const char* name)
{
    const auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
    return box ? box->text() : QStringLiteral("<missing>");
}

} // namespace

class TestJustificationStatement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDischargeRequests(WindowRegistry::instance(), db::ProcedureRegistry::instance());
    }
    void cleanup() { test::closeDischargeWindows(); }

    // The months from a declaration's date to its term: calendar-month boundaries, days not
    // counted; the statement writes " Luni" after them, the temporary admission " LUNI".
    void monthsToTheTerm_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("admission");
        // One day apart, yet 1: only the month numbers are subtracted, 2 - 1.
        QTest::newRow("next day, next month") << QDate(2005, 1, 31) << QDate(2005, 2, 1) << "1 Luni" << "1 LUNI";
        QTest::newRow("whole year less a day") << QDate(2005, 1, 1) << QDate(2005, 12, 31) << "11 Luni" << "11 LUNI";
        QTest::newRow("20 January to 31 December") << QDate(2005, 1, 20) << QDate(2005, 12, 31) << "11 Luni"
                                                   << "11 LUNI";
        QTest::newRow("same month") << QDate(2005, 3, 1) << QDate(2005, 3, 31) << "0 Luni" << "0 LUNI";
        // Years count as twelve months: 12 * (2025 - 2024) + (2 - 11) = 3.
        QTest::newRow("over a year end") << QDate(2024, 11, 30) << QDate(2025, 2, 1) << "3 Luni" << "3 LUNI";
        // A term before the date is not clamped to zero: 1 - 3 = -2.
        QTest::newRow("term before the date") << QDate(2005, 3, 10) << QDate(2005, 1, 10) << "-2 Luni" << "-2 LUNI";
        // Without a term the whole text is empty, unit word included.
        QTest::newRow("no term") << QDate(2005, 3, 10) << QDate() << "" << "";
    }
    void monthsToTheTerm()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, statement);
        QFETCH(QString, admission);
        QCOMPARE(discharge::justificationMonths(from, to), statement);
        QCOMPARE(discharge::admissionMonths(from, to), admission);
    }

    // "Decont Arad" on the worked declaration group once numbered and calculated: its customs
    // value in lei from Intrari_Suma_Lei, no authorisation (a single blank), the term in months;
    // then a declaration the view does not hold empties the value, authorisation and validity.
    void statementOfTheWorkedDeclaration_data() { test::addEngineRows(); }
    void statementOfTheWorkedDeclaration()
    {
        TARVIX_ENGINE();
        test::DutyGroupFixture f(engine);
        entries::setDeclarationNumber(f.firm, f.group(), QStringLiteral("10234"), QDate(2024, 3, 20));
        entries::GroupDutyRun run = f.workedRun();
        // The run carries its own group, so the number just stored is repeated there before the
        // duties are calculated.
        run.group.DV_Numar = QStringLiteral("10234");
        entries::calculateGroupDuties(f.firm, run);

        const db::DeclarationKey worked{QStringLiteral("10234"), QDate(2024, 3, 20), QStringLiteral("ROBV0300")};
        QWidget* w = WindowRegistry::instance().open(discharge::JustificationStatementRequest{worked, run.term});
        QVERIFY(w);
        // Typed in by hand so that the second opening has an old validity to clear; otherwise its
        // empty box would prove nothing.
        w->findChild<QLineEdit*>(QStringLiteral("Txt_PA_Valabila"))->setText(QStringLiteral("31.12.2024"));
        QCOMPARE((QStringList{statementBox(w, "Txt_DVOT_Nr"), statementBox(w, "Txt_DVOT_Data"),
                              statementBox(w, "Txt_Cod_Vama"), statementBox(w, "Txt_ValVama"),
                              statementBox(w, "Txt_PA_Numar"), statementBox(w, "Txt_PA_Termen")}),
                 (QStringList{"10234", "20.03.2024", "ROBV0300", "9568.07", " ", "1 Luni"}));

        const db::DeclarationKey unknown{QStringLiteral("10999"), QDate(2024, 1, 31), QStringLiteral("ROBV0300")};
        // Opening again must return the same window, refilled, which is why w stays usable below.
        // The months come from the request's own dates, so they appear even for an unknown
        // declaration: 31 January to 1 February gives 1.
        QCOMPARE(WindowRegistry::instance().open(discharge::JustificationStatementRequest{unknown, QDate(2024, 2, 1)}),
                 w);
        QCOMPARE((QStringList{statementBox(w, "Txt_DVOT_Nr"), statementBox(w, "Txt_ValVama"),
                              statementBox(w, "Txt_PA_Numar"), statementBox(w, "Txt_PA_Valabila"),
                              statementBox(w, "Txt_PA_Termen")}),
                 (QStringList{"10999", "", "", "", "1 Luni"}));

        // The declaration's date stays editable; a text that is no date is refused naming its box.
        w->findChild<QLineEdit*>(QStringLiteral("Txt_DVOT_Data"))->setText(QStringLiteral("31.02.2024"));
        // Drops earlier messages, so the comparison sees just what this click shows.
        ui::MessageBox::clearLog();
        test::click(w, QStringLiteral("CmdPrintRaport"));
        QCOMPARE(test::shownTexts(), QStringList{"DVOT Data : data nu este valida"});
        // The refusal has to come before the report window is opened, not after.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Report")));
    }
};

QTEST_MAIN(TestJustificationStatement)
#include "tst_justificationstatement.moc"
