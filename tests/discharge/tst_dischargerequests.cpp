/*
 * Exercises the two request windows, for a DVOT and for a DVE, from the struct that opens them to
 * the registration stored in the header tables and the text of the printed report. The database
 * tests run once per engine: they build a fixture, open a window through WindowRegistry, read and
 * type its boxes by object name, then click CmdPrintRaport. Windows, application state, settings
 * and the message box log are reached through shared instances or statics, so windows are closed
 * after each test and the log is cleared before texts are compared. The last two tests check plain
 * text functions against tables and need no database.
 */
#include "DischargeRequestFixture.h"
#include "DischargeWindows.h"

#include "support/Click.h"
#include "support/PdfText.h"
#include "support/ShownTexts.h"

#include "discharge/Frm_Cerere_DVE.h"
#include "discharge/Frm_Cerere_DVOT_Lichidare.h"
#include "discharge/logic/RequestRegistration.h"
#include "discharge/logic/RequestSources.h"
#include "reports/Frm_Report.h"
#include "reports/logic/ReportRender.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using discharge::DveCustomsRequest;
using discharge::DvotLiquidationRequest;
using test::DischargeRequestFixture;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

// The values are picked so that the window's formatting shows: 1250.5 must appear as 1250.50 and
// the QDate as 31.12.2024. LICHIDAT in capitals lets the window open without a question, so tests
// that need the question change that field.
DvotLiquidationRequest liquidationOfA()
{
    DvotLiquidationRequest r;
    r.key = DischargeRequestFixture::dvot();
    r.LICHIDAT = QStringLiteral("LICHIDAT");
    r.Garantie = Decimal::fromString(u"1250.5");
    r.Termen = QDate(2024, 12, 31);
    r.Autorizatie = QStringLiteral("PA-77");
    r.Op = QStringLiteral("IM5");
    r.Regim = QStringLiteral("5100");
    // Number and date travel as one text joined by a bar; the window shows them in two boxes, R-7
    // and 15.03.2024.
    r.NrIntern = QStringLiteral("R-7|15.03.2024");
    return r;
}

// Tries a single-line box first, then a multi-line one. A name that matches neither gives a
// "<missing ...>" text, so a renamed box fails the comparison with its name in the output instead
// of crashing the test.
QString requestText(const QWidget* window, const char* name)
{
    if (const auto* line = window->findChild<QLineEdit*>(QLatin1String(name)))
        return line->text();
    if (const auto* plain = window->findChild<QPlainTextEdit*>(QLatin1String(name)))
        return plain->toPlainText();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// The name must belong to an existing QLineEdit, since the pointer is used without a check.
// setText replaces the whole content and emits textChanged but not textEdited, so window code
// listening only for the latter would not react here.
void typeInto(QWidget* window, const char* name, const QString& text)
{
    window->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
}

} // namespace

class TestDischargeRequests : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after every data row, also when the row failed or was skipped. Without it a
    // window left open by one row would be reused by the next open() and carry its old boxes
    // along.
    void cleanup() { test::closeDischargeWindows(); }

    // The lists the two requests show: a DVOT's closings, numbered first, and a DVE's DVOTs.
    void closingListsOfTheWorkedDeclaration_data() { test::addEngineRows(); }
    void closingListsOfTheWorkedDeclaration()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine);
        // A closing that has a DVE is listed under the DVE's number; one without is listed under
        // the delivery's own number and marked "(fara DVE)". Lines are joined with CR LF and there
        // is none after the last.
        QCOMPARE(discharge::closingsOfDvot(f.firm, f.dvot()),
                 QStringLiteral("DVE DVE-1 / 06.02.2024\r\nIesire LIV-A2 / 10.02.2024 (fara DVE)"));
        QCOMPARE(discharge::dvotsOfDve(f.firm, f.dve()), QStringLiteral("DVOT DV-DVOT-A / 01.02.2024"));
        // A declaration with no closings gives an empty text, not an error. QCOMPARE treats null
        // and empty QStrings as equal, so either passes.
        QCOMPARE(discharge::closingsOfDvot(f.firm, {QStringLiteral("DV-ALTUL"), QDate(2024, 2, 1),
                                                    QStringLiteral("ROBV0300")}),
                 QString());
        // The procedures give the same texts in their fourth parameter.
        const db::ProcedureResult called = db::ProcedureRegistry::instance().call(
            f.firm, QStringLiteral("DVOT_Return_Lista_DVE"),
            {f.dvot().DV_Numar, f.dvot().DV_Data, f.dvot().Cod_Vama, QString()});
        // Parameters count from zero, so index 3 is the fourth one, passed in as an empty text and
        // replaced by the procedure. value() returns an invalid variant if the list is shorter,
        // which then fails the comparison.
        QCOMPARE(called.params.value(3).toString(), discharge::closingsOfDvot(f.firm, f.dvot()));
    }

    // "Cerere Lichidare" fills the window from the row and the list; "Tipareste" stores the
    // registration on every entry of the declaration, remembers the signatories and prints the
    // request with its placeholders filled.
    void liquidationRequestStoresAndPrints_data() { test::addEngineRows(); }
    void liquidationRequestStoresAndPrints()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine);
        // The state must be set before the window opens, because Txt_Nume_1 is expected to show
        // the first name straight away. The firm name is looked for only later, in the printed
        // text.
        AppState::instance().SignatoryName1 = QStringLiteral("Ion Pop");
        AppState::instance().SignatoryFunction1 = QStringLiteral("Director");
        AppState::instance().CurrentFirmName = QStringLiteral("Textila SRL");
        QWidget* w = WindowRegistry::instance().open(liquidationOfA());
        QVERIFY(w);
        const QStringList shown{requestText(w, "Txt_Numar_Inreg"), requestText(w, "Txt_Data_Inreg"),
                                requestText(w, "Txt_Cod_Vama"),    requestText(w, "Txt_DVOT_Nr"),
                                requestText(w, "Txt_DVOT_Data"),   requestText(w, "Txt_PA_Numar"),
                                requestText(w, "Txt_PA_Termen"),   requestText(w, "Txt_Garantie"),
                                requestText(w, "Txt_Fel"),         requestText(w, "Txt_Regim"),
                                requestText(w, "Txt_Nume_1")};
        // The single text R-7|15.03.2024 has been split over the first two boxes, and the amount
        // has gained its second decimal.
        QCOMPARE(shown, (QStringList{"R-7", "15.03.2024", "ROBV0300", "DV-DVOT-A", "01.02.2024", "PA-77",
                                     "31.12.2024", "1250.50", "IM5", "5100", "Ion Pop"}));
        // The same list as closingsOfDvot() returns, but with a bare line feed: QPlainTextEdit
        // keeps lines as blocks and toPlainText() joins them with \n, so the CR is gone.
        QCOMPARE(requestText(w, "Txt_Lista_DVE"), QStringLiteral("DVE DVE-1 / 06.02.2024\nIesire LIV-A2 / 10.02.2024 (fara DVE)"));

        // The typed values differ from the R-7 and 15.03.2024 the window opened with, so the
        // checks below prove that the boxes are stored and printed rather than the request's
        // original values.
        typeInto(w, "Txt_Numar_Inreg", QStringLiteral("R-8"));
        typeInto(w, "Txt_Data_Inreg", QStringLiteral("20.03.2024"));
        typeInto(w, "Txt_Nume_2", QStringLiteral("Ana Vasile"));
        test::click(w, QStringLiteral("CmdPrintRaport"));
        // No message may have appeared: a refusal would be logged here and explain the failure
        // before the database is looked at.
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(f.registrations(QStringLiteral("Magazie_Antet"), f.dvot()), QStringList{"R-8|20.03.2024"});
        // The signatory must reach two places: the running application's state, for the next
        // window, and the settings store under miscKey(), checked next.
        QCOMPARE(AppState::instance().SignatoryName2, QStringLiteral("Ana Vasile"));
        QCOMPARE(settings::SettingsStore::instance()
                     .SettingsGetValue(settings::SettingsCatalogue::Root, settings::SettingsCatalogue::miscKey(),
                                       QStringLiteral("Nume_2"))
                     .toString(),
                 QStringLiteral("Ana Vasile"));
        // The printed text can be read only where pdftotext is installed. This comes after the
        // database and settings checks, so those still count on a machine without it.
        bool skipped = false;
        const QString printed = test::printedReportText(&skipped);
        if (skipped)
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/install-deps installs it");
        for (const char* expected : {"R-8", "20.03.2024", "DV-DVOT-A", "PA-77", "DVE-1", "1250.50", "Textila SRL",
                                     "Ana Vasile"})
            QVERIFY2(printed.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + printed));
        // An opening bracket left in the output would belong to a placeholder that was not filled
        // in.
        QVERIFY2(!printed.contains(QLatin1Char('[')), qPrintable(printed));
    }

    // Opened for another declaration, every declaration and registration box takes the new row's
    // values, empty where its column is Null; the signatories keep what was typed.
    void reopeningEmptiesWhatTheNewRowLacks_data() { test::addEngineRows(); }
    void reopeningEmptiesWhatTheNewRowLacks()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine, false);
        QWidget* w = WindowRegistry::instance().open(liquidationOfA());
        typeInto(w, "Txt_Nume_1", QStringLiteral("Semnatar"));
        // Only the key and LICHIDAT are set, so the remaining columns stand for Null ones.
        // LICHIDAT is needed, or the window would ask before taking the new row.
        DvotLiquidationRequest other;
        other.key = {QStringLiteral("DV-B"), QDate(2024, 3, 1), QStringLiteral("ROAR0100")};
        other.LICHIDAT = QStringLiteral("LICHIDAT");
        // The registry hands back the same window, refilled, rather than a second one; that is why
        // stale values from the first declaration are a risk at all.
        QCOMPARE(WindowRegistry::instance().open(other), w);
        const QStringList shown{requestText(w, "Txt_Numar_Inreg"), requestText(w, "Txt_Data_Inreg"),
                                requestText(w, "Txt_DVOT_Nr"),     requestText(w, "Txt_PA_Numar"),
                                requestText(w, "Txt_PA_Termen"),   requestText(w, "Txt_Garantie"),
                                requestText(w, "Txt_Fel"),         requestText(w, "Txt_Lista_DVE"),
                                requestText(w, "Txt_Nume_1")};
        // A missing amount leaves Txt_Garantie empty in this window, whereas the DVE window shows
        // 0 for it. Only the signatory typed before the second opening survives.
        QCOMPARE(shown, (QStringList{"", "", "DV-B", "", "", "", "", "", "Semnatar"}));
    }

    // A declaration not liquidated is asked about; No leaves an open window as it was and opens
    // none; a blank number is refused.
    void requestsRefusedOrDeclined_data() { test::addEngineRows(); }
    void requestsRefusedOrDeclined()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine, false);
        DvotLiquidationRequest open = liquidationOfA();
        // Lower case does not count as liquidated: the comparison is case-sensitive, so this row
        // triggers the question.
        open.LICHIDAT = QStringLiteral("lichidat");
        // The scripted answer stands in for the user. With no window open before, No makes open()
        // return null and leaves nothing registered as loaded.
        MessageBox::installScript({{MessageBox::Answer::No, QString()}});
        QVERIFY(!WindowRegistry::instance().open(open));
        QCOMPARE(test::shownTexts(), QStringList{"NU ESTE LICHIDAT\r\nCONTINUATI ?"});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Cerere_DVOT_Lichidare")));

        QWidget* w = WindowRegistry::instance().open(liquidationOfA());
        // Drops the question logged in the first half, so that the list compared at the end holds
        // only what the next two openings show.
        MessageBox::clearLog();
        // Cancel has to act like No: the open window is returned unchanged and still shows
        // DV-DVOT-A, not DV-B.
        MessageBox::installScript({{MessageBox::Answer::Cancel, QString()}});
        DvotLiquidationRequest other = open;
        other.key.DV_Numar = QStringLiteral("DV-B");
        QCOMPARE(WindowRegistry::instance().open(other), w);
        QCOMPARE(requestText(w, "Txt_DVOT_Nr"), QStringLiteral("DV-DVOT-A"));
        // A number of blanks only counts as missing. This request is not liquidated either, yet
        // just the refusal is added to the log, so the number is checked before the question is
        // asked.
        other.key.DV_Numar = QStringLiteral(" ");
        QCOMPARE(WindowRegistry::instance().open(other), w);
        QCOMPARE(test::shownTexts(), (QStringList{"NU ESTE LICHIDAT\r\nCONTINUATI ?",
                                                  "Selectati un document cu NR si DATA DVOT"}));
    }

    // What keeps the registration from being stored stops the print and says why.
    void registrationRefusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QString>("shown");
        // Starts a row with its engine, the first column, already filled and returns it by
        // reference so the caller can stream the other four. The engine's name goes into the tag
        // to keep tags distinct across engines.
        const auto row = [](db::Engine engine, const char* name) -> QTestData& {
            return QTest::newRow(
                       qPrintable(QStringLiteral("%1 %2").arg(test::TestServer::engineName(engine), QLatin1String(name))))
                << engine;
        };
        // Two engines times three refusals give six rows.
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            // A bar inside the number would break reading back: R|1|20.03.2024 splits at the first
            // bar into number R and date 1|20.03.2024.
            row(e, "bar in number") << QStringLiteral("R|1") << QStringLiteral("20.03.2024")
                                    << QStringLiteral("DV-DVOT-A")
                                    << QStringLiteral("Numar inreg : caracterul \"|\" nu este permis");
            row(e, "date no date") << QStringLiteral("R-1") << QStringLiteral("32.03.2024")
                                   << QStringLiteral("DV-DVOT-A") << QStringLiteral("Data inreg : data nu este valida");
            // Number and date are fine here, so the refusal can come only from the write finding
            // no entry for DV-GONE.
            row(e, "declaration gone") << QStringLiteral("R-1") << QStringLiteral("20.03.2024")
                                       << QStringLiteral("DV-GONE")
                                       << QStringLiteral("Inregistrarea nu a fost scrisa: declaratia nu mai exista.");
        }
    }
    void registrationRefusals()
    {
        QFETCH(db::Engine, engine);
        TARVIX_REQUIRE_ENGINE(engine);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, declaration);
        QFETCH(QString, shown);
        DischargeRequestFixture f(engine, false);
        DvotLiquidationRequest request = liquidationOfA();
        // The window opens even for DV-GONE; a missing declaration is noticed only when the
        // registration is stored.
        request.key.DV_Numar = declaration;
        QWidget* w = WindowRegistry::instance().open(request);
        typeInto(w, "Txt_Numar_Inreg", number);
        typeInto(w, "Txt_Data_Inreg", date);
        MessageBox::clearLog();
        test::click(w, QStringLiteral("CmdPrintRaport"));
        // Exactly one message is expected, so a refusal must end the print and not run on into
        // further checks.
        QCOMPARE(test::shownTexts(), QStringList{shown});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Report")));
        // The fixture's own declaration is read, also in the DV-GONE row, to show that no other
        // declaration took the registration. The expected list holds one empty text, not zero
        // elements.
        QCOMPARE(f.registrations(QStringLiteral("Magazie_Antet"), f.dvot()), QStringList{QString()});
    }

    // The DVE request: its DVOTs, the released amount and the tick that prints it, both anew for
    // each DVE, and its registration stored on the DVE's deliveries.
    void dveRequestFollowsEachDeclaration_data() { test::addEngineRows(); }
    void dveRequestFollowsEachDeclaration()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine);
        // The amount is optional in this request. Given as 12.5, it shows as 12.50 and ticks
        // Chk_Afiseaza_Sume.
        DveCustomsRequest first{f.dve(), QStringLiteral("EX3"), QStringLiteral("3151"), QStringLiteral("9|01.04.2024"),
                                Decimal::fromString(u"12.5")};
        QWidget* w = WindowRegistry::instance().open(first);
        auto* tick = w->findChild<QCheckBox*>(QStringLiteral("Chk_Afiseaza_Sume"));
        QCOMPARE(requestText(w, "Txt_Lista_DVE"), QStringLiteral("DVOT DV-DVOT-A / 01.02.2024"));
        QCOMPARE(requestText(w, "Txt_Garantie"), QStringLiteral("12.50"));
        QVERIFY(tick->isChecked());
        QCOMPARE(requestText(w, "Txt_FelOp"), QStringLiteral("exportat"));
        QCOMPARE(requestText(w, "Txt_Numar_Inreg"), QStringLiteral("9"));

        // Neither registration nor amount is given, so all that the first DVE left behind has to
        // go: the amount falls to 0, the tick is cleared and both registration boxes are emptied.
        DveCustomsRequest second{{QStringLiteral("DVE-2"), QDate(2024, 2, 7), QStringLiteral("ROBV0300")},
                                 QStringLiteral("IM4"), QStringLiteral("4000"), QString(), std::nullopt};
        // The result is not kept, since the checks go on reading w: the open window is refilled in
        // place.
        WindowRegistry::instance().open(second);
        QCOMPARE(requestText(w, "Txt_Garantie"), QStringLiteral("0"));
        QVERIFY(!tick->isChecked());
        QCOMPARE(requestText(w, "Txt_FelOp"), QStringLiteral("importat"));
        // Joining the two texts checks both boxes at once, as the result is empty only if each of
        // them is.
        QCOMPARE(requestText(w, "Txt_Numar_Inreg") + requestText(w, "Txt_Data_Inreg"), QString());
        QCOMPARE(requestText(w, "Txt_Lista_DVE"), QString());

        // Going back to the first DVE restores its amount and tick, without which 12.50 would not
        // be expected in the printed text further down.
        WindowRegistry::instance().open(first);
        typeInto(w, "Txt_Numar_Inreg", QStringLiteral("10"));
        typeInto(w, "Txt_Data_Inreg", QStringLiteral("02.04.2024"));
        test::click(w, QStringLiteral("CmdPrintRaport"));
        // A DVE's registration goes to the delivery headers in Iesiri_Antet, while a DVOT's goes
        // to the entry headers in Magazie_Antet.
        QCOMPARE(f.registrations(QStringLiteral("Iesiri_Antet"), f.dve()), QStringList{"10|02.04.2024"});
        bool skipped = false;
        const QString printed = test::printedReportText(&skipped);
        if (skipped)
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/install-deps installs it");
        for (const char* expected : {"02.04.2024", "DVE-1", "exportat", "01.02.2024", "12.50"})
            QVERIFY2(printed.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + printed));
    }

    // The operation word of the DVE request.
    void dveOperationWord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("EX1") << "EX1" << "exportat";
        QTest::newRow("EX3") << "EX3" << "exportat";
        QTest::newRow("IM4") << "IM4" << "importat";
        // The EX prefix alone is not enough: EX8 gives "importat", as does an empty kind.
        QTest::newRow("EX8") << "EX8" << "importat";
        QTest::newRow("empty") << "" << "importat";
    }
    void dveOperationWord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, word);
        // The qualification is needed: inside the class the bare name would find this test slot,
        // which hides the function under test.
        QCOMPARE(tarvix::dveOperationWord(kind), word);
    }

    // A stored registration read back: split at the first bar.
    void registrationSplit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::newRow("plain") << "1234|15.03.2005" << "1234" << "15.03.2005";
        // Only the first bar separates, so later ones stay in the date part.
        QTest::newRow("more bars") << "A|B|C" << "A" << "B|C";
        QTest::newRow("bar first") << "|15.03.2005" << "" << "15.03.2005";
        // Without a bar the whole text is taken as the date and the number stays empty.
        QTest::newRow("no bar") << "15.03.2005" << "" << "15.03.2005";
        QTest::newRow("empty") << "" << "" << "";
    }
    void registrationSplit()
    {
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(QString, date);
        const discharge::RequestRegistration r = discharge::RequestRegistration::split(stored, QString());
        QCOMPARE(r.number, number);
        QCOMPARE(r.date, date);
    }
};

// QTEST_MAIN creates the QApplication that the windows need. The moc file is included below it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDischargeRequests)
#include "tst_dischargerequests.moc"
