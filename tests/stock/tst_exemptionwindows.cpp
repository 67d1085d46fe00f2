/*
 * Drives the exemption list, editor and check windows, the entry windows and the balance report
 * through their widgets, then compares what the windows show with what the firm's tables hold. A
 * test builds its databases first, opens a window through WindowRegistry, types and clicks, and
 * then reads the widgets, the message box log and, where something may have been stored, the
 * tables. The registry and the message box script are shared by the whole run: windows are
 * registered once at the start, and the script is removed after each row. The data functions pair
 * their scenarios with the SQLite and Postgres engines.
 */
#include "ExemptionFixture.h"
#include "support/BoxTyping.h"
#include "support/CellTyping.h"
#include "support/Click.h"

#include "core/DisplayFormat.h"
#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/ReportRegistration.h"
#include "support/ShippedData.h"
#include "entries/EntryWindows.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryEditorRequest.h"
#include "entries/logic/EntryListRequest.h"
#include "stock/ExemptionLinesGrid.h"
#include "stock/ExemptionRegistration.h"
#include "stock/Frm_Lista_Scutire.h"
#include "stock/Frm_Scutire.h"
#include "stock/Frm_Verificare_Scutire.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::test::ExemptionFixture;
using Change = tarvix::test::ExemptionChange;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Queues the answers in the order given, each with an empty text. Call it before the click that
// raises the question, because the box is answered while that click is being handled.
void answerExemption(std::initializer_list<MessageBox::Answer> answers)
{
    QList<MessageBox::ScriptedAnswer> script;
    for (const MessageBox::Answer a : answers)
        script << MessageBox::ScriptedAnswer{a, QString()};
    MessageBox::installScript(script);
}

// Gives an empty string when no box was shown, since last() may not be called on an empty list. A
// test that expects a text then fails on the comparison and prints an empty message.
QString lastShown()
{
    return MessageBox::log().isEmpty() ? QString() : MessageBox::log().last().text;
}

// A grid that has not been given a model counts as having no rows, so a check without results can
// be compared with an expected size of 0.
int shownRows(const ui::DataGrid* grid)
{
    return grid->model() ? grid->model()->rowCount() : 0;
}

// Searches the window's whole child tree by object name. The name must be that of an existing line
// edit, as the result is null otherwise and callers use it directly.
QLineEdit* exemptionBox(const QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The invoices of the list's search: FS-1 of the fixture and three more, all without lines.
void addSearchInvoices(const ExemptionFixture& f)
{
    // The dates run backwards from FS-1's 2024-03-01, so newest first gives FS-1, F%2, F_3,
    // O'Brien. The numbers hold characters with a meaning in SQL: % and _ are LIKE wildcards and
    // the apostrophe ends a string literal.
    f.addInvoice({QStringLiteral("F%2"), QDate(2024, 2, 1)}, {});
    f.addInvoice({QStringLiteral("F_3"), QDate(2024, 1, 1)}, {});
    f.addInvoice({QStringLiteral("O'Brien"), QDate(2023, 12, 1)}, {});
}

// Null when the window did not open or is of another class. The databases must be set up before
// this call, because the list shows the invoices they hold.
Frm_Lista_Scutire* openExemptionList()
{
    return qobject_cast<Frm_Lista_Scutire*>(WindowRegistry::instance().show(QStringLiteral("Frm_Lista_Scutire")));
}

// Puts the list on the row of an invoice number.
bool selectInvoice(Frm_Lista_Scutire* list, const QString& number)
{
    // The number must match exactly, including case, and the first row that carries it is taken.
    for (int row = 0; row < list->rows()->rowCount(); ++row)
        if (list->rows()->value(row, 0).toString() == number) {
            // Only the grid's cell is moved here. Comparing the records' position afterwards
            // proves that the records followed the grid.
            list->list()->setCurrentCell(row, 0);
            return list->rows()->position() == row;
        }
    // A number that is not listed gives false and leaves the current row alone.
    return false;
}

// Reads the records by row index, not through the current position, so the result is the order in
// force and the selection stays where it was.
QStringList listedNumbers(const Frm_Lista_Scutire* list)
{
    QStringList numbers;
    for (int row = 0; row < list->rows()->rowCount(); ++row)
        numbers << list->rows()->value(row, 0).toString();
    return numbers;
}

} // namespace


// Qt Test runs the private slots in the order they are declared; a slot named with _data fills the
// table for the slot of the same name, which then runs once per row. A failing QVERIFY or QCOMPARE
// returns from the slot at once, so the steps after it do not run.
class TestExemptionWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The entry windows are needed because the check starts from
    // the entry list and an entry line names its invoice in the entry editor; the report windows
    // and reports are needed for "Sold Scutire".
    void initTestCase()
    {
        registerExemptions(WindowRegistry::instance(), db::ProcedureRegistry::instance());
        registerEntryWindows(WindowRegistry::instance());
        reports::registerReportWindows(WindowRegistry::instance());
        reports::registerAllReports();
    }
    // Qt Test calls this after every row, also after one that failed halfway, so unused answers
    // cannot reply to a question of the next row.
    void cleanup() { MessageBox::removeScript(); }

    // "Verifica Scutire" of the entry list checks the selected entry's group: the exceeded
    // lines, or "VERIFICARE OK", or the error of a check that failed, never "VERIFICARE OK".
    void checkFromEntryList_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("exceeded"); // quantity and value exceeded, per row
        // The text the message field must begin with. Empty means that the field is hidden.
        QTest::addColumn<QString>("message");
        const QList<std::tuple<const char*, Change, QStringList, QString>> cases = {
            {"exceeded", [](const ExemptionFixture&) {}, {"500|0", "0|50"}, QString()},
            {"within",
             [](const ExemptionFixture& f) {
                 f.retypeLine(ExemptionFixture::invoice(), 1, QStringLiteral("Cantitate"), ExemptionFixture::amount("3000"));
                 f.retypeLine(ExemptionFixture::invoice(), 2, QStringLiteral("Valoare_Valuta"), ExemptionFixture::amount("300"));
             },
             {},
             QStringLiteral("VERIFICARE OK")},
            {"failing", [](const ExemptionFixture& f) { f.firm.exec(QStringLiteral("DROP TABLE Scutire_continut")); },
             {}, QStringLiteral("Eroare: ")},
        };
        // Three cases on two engines make six rows, with names such as "postgres within" by which
        // a single one can be run.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const auto& [name, change, exceeded, message] : cases)
                QTest::addRow("%s %s", engine == db::Engine::Sqlite ? "sqlite" : "postgres", name)
                    << engine << change << exceeded << message;
    }
    void checkFromEntryList()
    {
        TARVIX_ENGINE();
        QFETCH(Change, change);
        QFETCH(QStringList, exceeded);
        QFETCH(QString, message);
        ExemptionFixture f(engine);
        // The change must come before the windows open, so that the check started by the button
        // already meets the altered grants or the dropped table.
        TARVIX_DB(change(f));
        QWidget* entries = WindowRegistry::instance().open(entries::EntryListRequest{});
        QVERIFY(entries);
        test::click(entries, QStringLiteral("CmdScutire"));
        QWidget* check = WindowRegistry::instance().find(QStringLiteral("Frm_Verificare_Scutire"));
        QVERIFY(check);
        // The check window must have taken these values over from the selected entry. That entry
        // has no declaration number, so its box stays empty.
        QCOMPARE(exemptionBox(check, "TXT_CodFurnizor")->text(), QStringLiteral("F1"));
        QCOMPARE(exemptionBox(check, "TXT_Moneda")->text(), QStringLiteral("EUR"));
        QCOMPARE(exemptionBox(check, "TXT_DVNumar")->text(), QString());
        auto* grid = check->findChild<ui::DataGrid*>(QStringLiteral("GridScutire"));
        QLineEdit* text = exemptionBox(check, "Txt_MESAJ");
        QStringList shown;
        // A hidden grid counts as showing nothing, whatever rows it may hold. Columns 10 and 11
        // are the last two of the check's twelve: the quantity and the value exceeded.
        if (!grid->isHidden())
            for (int row = 0; row < shownRows(grid); ++row)
                shown << test::shortNumber(grid->cellValue(row, 10)) + "|" + test::shortNumber(grid->cellValue(row, 11));
        QCOMPARE(shown, exceeded);
        QCOMPARE(text->isHidden(), message.isEmpty());
        // startsWith is true for an empty text, so in the "exceeded" case it is the visibility
        // compared above that decides. For a failure only the beginning is compared, because the
        // rest of the text depends on the error.
        QVERIFY(text->text().startsWith(message));
        QCOMPARE(check->findChild<QWidget*>(QStringLiteral("CmdExcel"))->isHidden(), exceeded.isEmpty());
        // A failed check must also be reported in a message box, not only in the window's own
        // field.
        if (message.startsWith(QLatin1String("Eroare")))
            QVERIFY(lastShown().startsWith(message));
        // Activated again, the window does not check again.
        if (message.startsWith(QLatin1String("Eroare")))
            return;
        TARVIX_DB(f.retypeLine(ExemptionFixture::invoice(), 1, QStringLiteral("Cantitate"), ExemptionFixture::amount("1")));
        qobject_cast<Frm_Verificare_Scutire*>(check)->check();
        QCOMPARE(text->isHidden(), message.isEmpty());
        QCOMPARE(shownRows(grid), exceeded.size());
    }

    // An empty register: the commands that need an invoice refuse.
    void emptyRegister_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const char* command : {"CmdVizualizare", "CmdModificare", "CmdSold", "CmdSterge"})
                QTest::addRow("%s %s", engine == db::Engine::Sqlite ? "sqlite" : "postgres", command)
                    << engine << QString::fromLatin1(command);
    }
    void emptyRegister()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        // Uses the plain firm databases, because ExemptionFixture stores invoice FS-1 and the
        // register would not be empty.
        test::FirmDatabases f(engine);
        Frm_Lista_Scutire* list = openExemptionList();
        QVERIFY(list);
        QCOMPARE(list->rows()->rowCount(), 0);
        test::click(list, command);
        QCOMPARE(lastShown(), QStringLiteral("Selectati un document"));
        // The refusal must come before anything is opened, so neither the editor nor the report
        // window may exist.
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_Scutire")));
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
    }

    // A click on a heading: a column out of the order sorts by it, a second click restores the
    // default order (newest first), and "Factura Data" does nothing while that order holds.
    void headingClicks_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("numbers");
        const QStringList newestFirst = {"FS-1", "F%2", "F_3", "O'Brien"};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s default", e) << engine << QList<int>{} << newestFirst;
            // In plain character order "_" (95) sorts after "S" (83) and F_3 would follow FS-1.
            // The order expected here is the one that ignores case, where "_" comes before "s"
            // (115).
            QTest::addRow("%s number", e) << engine << QList<int>{0} << QStringList{"F%2", "F_3", "FS-1", "O'Brien"};
            QTest::addRow("%s number twice", e) << engine << QList<int>{0, 0} << newestFirst;
            // Column 1 is the date, which already leads the default order, so the click changes
            // nothing. After a click on the number, as in the next row, the same click brings the
            // default order back.
            QTest::addRow("%s date at default", e) << engine << QList<int>{1} << newestFirst;
            QTest::addRow("%s number then date", e) << engine << QList<int>{0, 1} << newestFirst;
        }
    }
    void headingClicks()
    {
        TARVIX_ENGINE();
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, numbers);
        ExemptionFixture f(engine);
        TARVIX_DB(addSearchInvoices(f));
        Frm_Lista_Scutire* list = openExemptionList();
        QVERIFY(list);
        // Emits the heading's signal directly, so a column is named by its index and no mouse
        // position is needed. Without clicks the order in which the list opens is compared.
        for (const int column : clicks)
            emit list->list()->headerClicked(column);
        QCOMPARE(listedNumbers(list), numbers);
    }

    // The search finds the first row whose number begins with the text taken literally, or
    // whose date is the date typed; a text that matches nothing leaves the row.
    void search_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            // As a LIKE pattern "F%" would also match FS-1, which stands higher in the list; taken
            // literally it fits F%2 alone. The same holds for "F_" and F_3 in the next row.
            QTest::addRow("%s percent", e) << engine << "Factura Numar" << "F%" << "F%2";
            QTest::addRow("%s underscore", e) << engine << "Factura Numar" << "F_" << "F_3";
            QTest::addRow("%s apostrophe", e) << engine << "Factura Numar" << "o'b" << "O'Brien";
            // Three numbers begin with F. FS-1 is the newest of them and so the first in the
            // list's order.
            QTest::addRow("%s letter", e) << engine << "Factura Numar" << "F" << "FS-1";
            QTest::addRow("%s nothing", e) << engine << "Factura Numar" << "X" << "O'Brien";
            QTest::addRow("%s date", e) << engine << "Factura Data" << DisplayFormat::shortDate(QDate(2024, 1, 1))
                                        << "F_3";
            // February has no 31st, so the text is not a date and matches no row; the list stays
            // on O'Brien, where the test put it.
            QTest::addRow("%s not a date", e) << engine << "Factura Data" << "31.02.2024" << "O'Brien";
        }
    }
    void search()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        ExemptionFixture f(engine);
        TARVIX_DB(addSearchInvoices(f));
        Frm_Lista_Scutire* list = openExemptionList();
        // O'Brien is the last row of the default order and the F invoices all stand above it, so a
        // search that looked only below the current row would miss them.
        QVERIFY(selectInvoice(list, QStringLiteral("O'Brien")));
        auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
        field->setCurrentIndex(field->findText(column));
        test::typeIntoBox(exemptionBox(list, "Txt_SearchValue"), typed);
        test::click(list, QStringLiteral("CmdCautare"));
        QCOMPARE(list->rows()->value(list->rows()->position(), 0).toString(), found);
        // A search without a match is silent: no box may appear for it.
        QVERIFY(MessageBox::log().isEmpty());
    }

    // "Sterge" asks with No preselected; Yes deletes an invoice with its lines, while one that
    // entry lines carry is refused and stays.
    void deleteInvoice_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("answer");
        // The text of a second box after the question. Empty means that the question is the only
        // box shown.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("gone");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s yes", e) << engine << "O'Brien" << int(MessageBox::Answer::Yes) << QString() << true;
            QTest::addRow("%s no", e) << engine << "O'Brien" << int(MessageBox::Answer::No) << QString() << false;
            QTest::addRow("%s cancel", e) << engine << "O'Brien" << int(MessageBox::Answer::Cancel) << QString()
                                          << false;
            QTest::addRow("%s carried", e) << engine << "FS-1" << int(MessageBox::Answer::Yes)
                                           << "NU SE POATE STERGE\r\nDin aceast document s-a consumat" << false;
        }
    }
    void deleteInvoice()
    {
        TARVIX_ENGINE();
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(QString, refusal);
        QFETCH(bool, gone);
        ExemptionFixture f(engine);
        // The invoice gets two lines, so that a count of 0 after Yes proves the lines were deleted
        // along with the header.
        TARVIX_DB(f.addInvoice({QStringLiteral("O'Brien"), QDate(2023, 12, 1)},
                               {{1, QStringLiteral("09011100"), "1", "1"}, {2, QStringLiteral("09011100000"), "2", "2"}}));
        Frm_Lista_Scutire* list = openExemptionList();
        QVERIFY(selectInvoice(list, number));
        answerExemption({MessageBox::Answer(answer)});
        test::click(list, QStringLiteral("CmdSterge"));
        // The question is the first box in the log; a refusal, if there is one, comes after it.
        // This relies on the log being empty when the row starts.
        const MessageBox::Shown question = MessageBox::log().first();
        const QDate date = number == QLatin1String("FS-1") ? ExemptionFixture::invoice().Data_Factura : QDate(2023, 12, 1);
        QCOMPARE(question.text, "STERGETI ACEST DOCUMENT?\r\n" + number + " - " + DisplayFormat::shortDate(date));
        QCOMPARE(question.defaultAnswer, std::optional<MessageBox::Answer>(MessageBox::Answer::No));
        QCOMPARE(question.title, QStringLiteral("MESAJ"));
        QCOMPARE(MessageBox::log().size() > 1 ? MessageBox::log().last().text : QString(), refusal);
        QCOMPARE(listedNumbers(list).contains(number), !gone);
        const db::ExemptionInvoiceKey key{number, date};
        // The condition keeps the key's values apart as parameters, so the apostrophe in O'Brien
        // does not become part of the SQL text.
        const db::SqlCondition where = key.condition();
        // Compares "no lines left" with the expected outcome, which covers both directions: the
        // lines must be gone after a deletion and still be there after No, Cancel or a refusal.
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_continut") + where.where(),
                                         where.params)
                               .toInt()
                               == 0,
                           gone));
    }

    // "Sold Scutire" prints report 10006 of the selected invoice: its lines with what they
    // granted, what was consumed and what is left.
    void balanceReport_data() { tarvix::test::addEngineRows(); }
    void balanceReport()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        test::useShippedDefinitions();
        Frm_Lista_Scutire* list = openExemptionList();
        QVERIFY(selectInvoice(list, QStringLiteral("FS-1")));
        test::click(list, QStringLiteral("CmdSold"));
        auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        // If the report window did not open, the failure prints the last message box, which may
        // tell the reason.
        QVERIFY2(report, qPrintable(lastShown()));
        QCOMPARE(report->request().number, 10006);
        // The parameters go by position, number first and then date, as the report's procedure
        // takes them.
        QCOMPARE(report->request().parameters, QVariantList({QStringLiteral("FS-1"), QDate(2024, 3, 1)}));
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        QStringList texts;
        // Collects the texts of all pages, so the check does not depend on where a line lands in
        // the layout. Trimming lets padded texts match.
        for (const reports::LayoutPage& page : report->layout()->pages())
            for (const reports::LayoutItem& item : page.items)
                texts << item.text.trimmed();
        for (const char* code : {"72085120000", "73181500000", "85444920000", "SOLDUL FACTURII DE SCUTIRE"})
            QVERIFY2(texts.contains(QLatin1String(code)), code);
        // The registry outlives the row. Unloading the window ensures that a later find returns a
        // report opened by its own test.
        WindowRegistry::instance().unload(QStringLiteral("Frm_Report"));
    }

    // The editor adds an invoice: the header is stored before the first line, an 8-character
    // code is completed and checked at the invoice's date, and the footer shows the total.
    void addInvoice_data() { tarvix::test::addEngineRows(); }
    void addInvoice()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        auto* editor = qobject_cast<Frm_Scutire*>(
            WindowRegistry::instance().open(stock::ExemptionEditorRequest{EditorMode::Add, {}}));
        QVERIFY(editor);
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaNumar"), QStringLiteral("FS-9"));
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaData"), DisplayFormat::shortDate(QDate(2024, 3, 5)));
        // Stores the header. The lines belong to its number and date, so this has to succeed
        // before a line is typed.
        test::click(editor, QStringLiteral("CmdUpdate"));
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(lastShown()));
        ui::DataGrid& grid = *editor->linesGrid()->grid();
        // A position beyond 16 bits is a position like any other.
        QVERIFY(test::enterIntoCell(grid, 0, stock::ExemptionLine::Pozitia, QStringLiteral("40000")));
        // The 8 characters typed must be stored as 11, with "000" added: 09011100 becomes
        // 09011100000.
        QVERIFY(test::enterIntoCell(grid, 0, stock::ExemptionLine::CodVamal, QStringLiteral("09011100")));
        QVERIFY(test::enterIntoCell(grid, 0, stock::ExemptionLine::ValoareValuta, test::typedNumber("12.5")));
        // Writes the row being edited to the database; the query that follows reads the table and
        // not the grid.
        QVERIFY(grid.commitEdits());
        const db::ResultSet stored = f.firm.query(
            QStringLiteral("SELECT Cod_Vamal, Valoare_Valuta, Pozitia FROM Scutire_continut WHERE Numar_Factura = ?"),
            {"FS-9"});
        QCOMPARE(stored.rowCount(), 1);
        QCOMPARE(stored.value(0, 0).toString(), QStringLiteral("09011100000"));
        QCOMPARE(test::shortNumber(stored.value(0, 1)), QStringLiteral("12.5"));
        QCOMPARE(stored.value(0, 2).toLongLong(), 40000);
        // The footer shows four decimals, 12.5000, for the single value 12.5 that was typed.
        QCOMPARE(grid.footerText(stock::ExemptionLine::ValoareValuta),
                 test::typedNumber("12.5000"));
    }

    // A header the database refuses is said: another invoice's key, an empty number, a date that
    // is no date.
    void refusedSave_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        // The beginning of the expected message. For the empty number that is just "Eroare", as
        // the rest is not compared.
        QTest::addColumn<QString>("shown");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s existing", e) << engine << "FS-1" << DisplayFormat::shortDate(QDate(2024, 3, 1))
                                            << "Exista deja factura FS-1 din " + DisplayFormat::shortDate(QDate(2024, 3, 1));
            QTest::addRow("%s no number", e) << engine << "" << DisplayFormat::shortDate(QDate(2024, 3, 1))
                                             << "Eroare";
            QTest::addRow("%s no date", e) << engine << "FS-7" << "31.02.2024"
                                           << "Factura Data : data nu este valida";
        }
    }
    void refusedSave()
    {
        TARVIX_ENGINE();
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        ExemptionFixture f(engine);
        auto* editor = qobject_cast<Frm_Scutire*>(
            WindowRegistry::instance().open(stock::ExemptionEditorRequest{EditorMode::Add, {}}));
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaNumar"), number);
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaData"), date);
        test::click(editor, QStringLiteral("CmdUpdate"));
        QVERIFY2(lastShown().startsWith(shown), qPrintable(lastShown()));
        // The fixture stores one header, FS-1, so a count of 1 proves that the refused one was not
        // stored.
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_antet")).toInt(), 1));
    }

    // "Refresh" asks first and reads the invoice of the number and date typed, the date read
    // strictly: a date that is no date reads no invoice.
    void refresh_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("lines");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const char* e = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s stored", e) << engine << DisplayFormat::shortDate(QDate(2024, 3, 1)) << 3;
            QTest::addRow("%s no date", e) << engine << "31.02.2024" << 0;
        }
    }
    void refresh()
    {
        TARVIX_ENGINE();
        QFETCH(QString, date);
        QFETCH(int, lines);
        ExemptionFixture f(engine);
        // The editor opens for a new invoice, so any lines seen later were read by the refresh.
        auto* editor = qobject_cast<Frm_Scutire*>(
            WindowRegistry::instance().open(stock::ExemptionEditorRequest{EditorMode::Add, {}}));
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaNumar"), QStringLiteral("FS-1"));
        test::typeIntoBox(exemptionBox(editor, "TXT_FacturaData"), date);
        answerExemption({MessageBox::Answer::Yes});
        test::click(editor, QStringLiteral("CmdRefresh"));
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("Doar daca ati modificat:Numar, Data\r\nContinuati ?"));
        // lines() is null while the editor has no line records, which counts as 0 lines here.
        QCOMPARE(editor->lines() ? editor->lines()->rowCount() : 0, lines);
    }

    // An exempted entry line names its invoice in the entry editor: the number typed is looked
    // up among the exemption invoices and brings the invoice's date.
    void entryLineNamesInvoice_data() { tarvix::test::addEngineRows(); }
    void entryLineNamesInvoice()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        // FS-2 is dated 2024-03-09 and FS-1 2024-03-01, so the date checked at the end can only
        // match if it was taken from FS-2.
        TARVIX_DB(f.addInvoice({QStringLiteral("FS-2"), QDate(2024, 3, 9)}, {}));
        QWidget* editor = WindowRegistry::instance().open(entries::EntryEditorRequest{EditorMode::Modify, ExemptionFixture::entryKey()});
        QVERIFY(editor);
        auto* grid = editor->findChild<ui::DataGrid*>(QStringLiteral("GridContinut"));
        QVERIFY(grid);
        using L = entries::EntryLine::Column;
        // This is a copy of the column's settings; the change takes effect only when setColumn
        // hands it back.
        ui::GridColumn number = grid->column(L::ScutireNumar);
        number.hidden = false; // shown, as the clerk shows the column through the grid's layout
        grid->setColumn(L::ScutireNumar, number);
        // Goes by way of row 1, so that arriving on row 0 is a change of row even if the grid
        // opened there.
        grid->setCurrentCell(1, L::Scutire);
        grid->setCurrentCell(0, L::Scutire);
        // Typed in lower case, yet the line must store the number as the invoice spells it, FS-2.
        QVERIFY(test::enterIntoCell(*grid, 0, L::ScutireNumar, QStringLiteral("fs-2")));
        QVERIFY(grid->commitEdits());
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(lastShown()));
        TARVIX_DB(QCOMPARE(f.column(QStringLiteral("Scutire_Numar")).value(0), QStringLiteral("FS-2")));
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Scutire_Data FROM Magazie_Continut WHERE "
                                                        "Document_Pozitia = 1")).toDate(),
                           QDate(2024, 3, 9)));
    }

    // Esc in the lines grid gives up what was typed in the header: the stored values show again.
    void escapeInGrid_data() { tarvix::test::addEngineRows(); }
    void escapeInGrid()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        auto* editor = qobject_cast<Frm_Scutire*>(
            WindowRegistry::instance().open(stock::ExemptionEditorRequest{EditorMode::Modify, ExemptionFixture::invoice()}));
        QVERIFY(editor);
        QLineEdit* number = exemptionBox(editor, "TXT_FacturaNumar");
        test::typeIntoBox(number, QStringLiteral("FS-77"));
        // The key goes to the lines grid, not to the box that was typed into, so the editor has to
        // pass it on to the header.
        QTest::keyClick(editor->linesGrid()->grid(), Qt::Key_Escape);
        QCOMPARE(number->text(), QStringLiteral("FS-1"));
        // Saving afterwards shows that FS-77 is gone from the header record too, not just from the
        // box. The fixture's single header lets the query do without a condition.
        test::click(editor, QStringLiteral("CmdUpdate"));
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Numar_Factura FROM Scutire_antet")).toString(),
                           QStringLiteral("FS-1")));
    }

    // View mode: the caption says so, nothing is stored.
    void viewOnly_data() { tarvix::test::addEngineRows(); }
    void viewOnly()
    {
        TARVIX_ENGINE();
        ExemptionFixture f(engine);
        auto* editor = qobject_cast<Frm_Scutire*>(
            WindowRegistry::instance().open(stock::ExemptionEditorRequest{EditorMode::View, ExemptionFixture::invoice()}));
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Facturi Scutire - DOAR VIZUALIZARE"));
        // Viewing still loads the invoice with its three lines; it is the save that is refused,
        // with a message.
        QCOMPARE(editor->lines()->rowCount(), 3);
        test::click(editor, QStringLiteral("CmdUpdate"));
        QCOMPARE(lastShown(), QStringLiteral("Doar Vizualizare"));
    }
};

// These tests create widgets and so need the application object with a GUI, unlike tests of logic
// alone. The moc file is included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(TestExemptionWindows)
#include "tst_exemptionwindows.moc"
