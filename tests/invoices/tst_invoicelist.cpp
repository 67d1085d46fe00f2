/*
 * Drives the export invoice list through its headings, search box and command buttons, and checks
 * both the rows shown and the rows stored. Every test runs once on SQLite and once on PostgreSQL:
 * it builds its own firm, adds invoices, and only then opens the list, so the first reading
 * already has them. The commands act on the invoice selected in the grid, identified by number and
 * date together. Message boxes are scripted, which lets a test choose the answer and read the
 * texts afterwards.
 */
#include "InvoiceHeaderFixture.h"

#include "support/Click.h"
#include "support/DocumentListProbe.h"
#include "support/ShownTexts.h"

#include "invoices/Frm_Factura_Export.h"
#include "invoices/InvoiceLinesRegistration.h"
#include "invoices/Frm_Lista_Fact_EXP.h"

#include "core/DisplayFormat.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Goes through the registry as the application would, so the windows that the list opens can later
// be found there by name. The cast gives null if the registry returns no list.
Frm_Lista_Fact_EXP* openInvoiceList()
{
    return qobject_cast<Frm_Lista_Fact_EXP*>(WindowRegistry::instance().open(invoices::ExportInvoiceListRequest{}));
}

ui::DataGrid* invoiceGrid(const QWidget* list)
{
    return list->findChild<ui::DataGrid*>(QStringLiteral("ListaFactEXP"));
}

QStringList invoicesShown(const QWidget* list)
{
    return test::documentNumbersShown(invoiceGrid(list));
}

// Puts the sort keys into one text such as "Regim,Document_Data DESC", so a single comparison
// covers the columns, their sequence and their direction.
QString orderText(const QList<db::RecordSetSortKey>& order)
{
    QStringList keys;
    for (const db::RecordSetSortKey& key : order)
        keys << key.column + (key.descending ? QStringLiteral(" DESC") : QString());
    return keys.join(u',');
}

// Must match the message character for character, including the "\r\n". The date goes through
// DisplayFormat so that it is written the same way as on screen.
QString closedRefusal(const QString& number, const QDate& date)
{
    return QStringLiteral("Acest document : ") + number + QStringLiteral(" / ") + DisplayFormat::shortDate(date)
        + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica");
}

// Three invoices whose orders all differ: by invoice date F2 F1 F3, by declaration F3 F1 F2.
void addThreeInvoices(const test::InvoiceFirm& f)
{
    f.addInvoice(QStringLiteral("F1"), QDate(2024, 5, 10),
                 {{QStringLiteral("Data_DVE"), QDate(2024, 5, 12)}, {QStringLiteral("Nr_DVE"), QStringLiteral("300")},
                  {QStringLiteral("Regim"), QStringLiteral("1000")}, {QStringLiteral("Moneda"), QStringLiteral("USD")}});
    // F2 and F3 name no currency and so share the fixture's default. Sorting by Moneda therefore
    // leaves a tie between them, which the invoice date has to settle.
    f.addInvoice(QStringLiteral("F2"), QDate(2024, 5, 11),
                 {{QStringLiteral("Data_DVE"), QDate(2024, 5, 11)}, {QStringLiteral("Nr_DVE"), QStringLiteral("100")},
                  {QStringLiteral("Regim"), QStringLiteral("2100")}});
    f.addInvoice(QStringLiteral("F3"), QDate(2024, 5, 9),
                 {{QStringLiteral("Data_DVE"), QDate(2024, 5, 13)}, {QStringLiteral("Nr_DVE"), QStringLiteral("200")},
                  {QStringLiteral("Regim"), QStringLiteral("1000")}});
}

} // namespace

// The export invoice list: its orders, its search and the commands on the selected invoice.
class TestInvoiceList : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, so each starts with a script that holds no prepared answers.
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::installScript(); }

    // A heading click sorts by that column, then by the invoice order without it; a second
    // click gives the same order. The two buttons go back to the fixed orders.
    void headingOrders_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("shown");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // F2 and F3 tie on the currency and follow by invoice date, newest first: 11 May, then
            // 9 May. F1 with USD comes last.
            QTest::newRow(name + " Moneda") << engine << 11
                                            << "Moneda,Document_Data DESC,Data_DVE DESC,Nr_DVE,Regim,Document_Numar"
                                            << QStringList{"F2", "F3", "F1"};
            // Regim 1000 covers F1 and F3, ordered by date as 10 May before 9 May; F2 with 2100
            // follows.
            QTest::newRow(name + " Regim") << engine << 8 << "Regim,Document_Data DESC,Data_DVE DESC,Nr_DVE,Document_Numar"
                                           << QStringList{"F1", "F3", "F2"};
            // The clicked column moves to the front and loses its descending direction, so the
            // dates now run 9, 10, 11 May. It must not appear a second time further back.
            QTest::newRow(name + " Doc Data") << engine << 1 << "Document_Data,Data_DVE DESC,Nr_DVE,Regim,Document_Numar"
                                              << QStringList{"F3", "F1", "F2"};
            QTest::newRow(name + " Doc Numar") << engine << 0
                                               << "Document_Numar,Document_Data DESC,Data_DVE DESC,Nr_DVE,Regim"
                                               << QStringList{"F1", "F2", "F3"};
        }
    }
    void headingOrders()
    {
        TARVIX_ENGINE();
        QFETCH(int, column);
        QFETCH(QString, order);
        QFETCH(QStringList, shown);
        test::InvoiceFirm f(engine);
        addThreeInvoices(f);
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        QVERIFY(list);
        // The opening order is by invoice date, newest first, and it differs from most of the
        // orders expected after a click.
        QCOMPARE(invoicesShown(list), (QStringList{"F2", "F1", "F3"}));
        for (int click = 0; click < 2; ++click) {
            test::clickListHeading(list, invoiceGrid(list), column);
            QCOMPARE(orderText(list->order()), order);
            QCOMPARE(invoicesShown(list), shown);
        }
        // By declaration date, newest first: F3 on 13 May, F1 on 12 May, F2 on 11 May.
        test::click(list, QStringLiteral("CmdSortDV"));
        QCOMPARE(invoicesShown(list), (QStringList{"F3", "F1", "F2"}));
        test::click(list, QStringLiteral("CmdSortDoc"));
        QCOMPARE(invoicesShown(list), (QStringList{"F2", "F1", "F3"}));
    }

    // The search reads the typed value as the column's type and matches in memory: "%" and "_"
    // are plain characters, a text that is no number finds nothing in a number column.
    void search_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // AB3 stands before A_1 and A%2 in the list, so if "_" or "%" acted as a wildcard this
            // search and the next would stop at AB3.
            QTest::newRow(name + " underscore") << engine << "Doc Numar" << "A_" << "A_1";
            QTest::newRow(name + " percent") << engine << "Doc Numar" << "A%" << "A%2";
            // Lower case finds the upper-case number, so the match ignores case and needs only the
            // beginning.
            QTest::newRow(name + " prefix") << engine << "Doc Numar" << "ab" << "AB3";
            // The date is typed in the display format and has to be read back as a date before it
            // can match.
            QTest::newRow(name + " date") << engine << "Doc Data" << DisplayFormat::shortDate(QDate(2024, 1, 2)) << "A%2";
            QTest::newRow(name + " rate") << engine << "Curs" << "5" << "AB3";
            // Nothing matches, so the selection stays on Z9, the row the list opened on.
            QTest::newRow(name + " rate not a number") << engine << "Curs" << "abc" << "Z9";
        }
    }
    void search()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        test::InvoiceFirm f(engine);
        f.addInvoice(QStringLiteral("Z9"), QDate(2024, 1, 4));
        f.addInvoice(QStringLiteral("AB3"), QDate(2024, 1, 3),
                     {{QStringLiteral("Curs_Schimb"), Decimal::fromString(QStringLiteral("5"))->toVariant()}});
        f.addInvoice(QStringLiteral("A%2"), QDate(2024, 1, 2));
        f.addInvoice(QStringLiteral("A_1"), QDate(2024, 1, 1));
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        // The descending dates put Z9 first. No successful search expects Z9, so each of them must
        // really move the selection.
        QCOMPARE(invoicesShown(list), (QStringList{"Z9", "AB3", "A%2", "A_1"}));
        auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
        // The box is searched by the heading shown to the user, "Doc Numar" for example, not by
        // the database column.
        field->setCurrentIndex(field->findText(column));
        list->findChild<QLineEdit*>(QStringLiteral("Txt_SearchValue"))->setText(typed);
        test::click(list, QStringLiteral("CmdCautare"));
        // Reading through the result needs a selected row, which holds here even when the search
        // finds nothing.
        QCOMPARE(list->selectedInvoice()->Document_Numar, found);
    }

    // "Inchide Factura" closes at once and the list shows it; right after it "Modificare",
    // "Sterge" and a second close are refused, and "Vizualizare" still opens the invoice. An
    // apostrophe in the number is only a character.
    void closedRefusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void closedRefusals()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        const db::ExportInvoiceKey quoted = f.addInvoice(QStringLiteral("O'12"), QDate(2024, 6, 1));
        // Same date, and the number is what would be left of O'12 if the apostrophe ended the
        // text. Its flag must stay 0 when the other invoice is closed.
        const db::ExportInvoiceKey other = f.addInvoice(QStringLiteral("O"), QDate(2024, 6, 1));
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        QVERIFY(test::selectDocumentRow(invoiceGrid(list), QStringLiteral("O'12")));
        test::click(list, QStringLiteral("CmdInchide"));
        QCOMPARE(test::shownTexts(), QStringList{});
        QCOMPARE(f.stored(quoted, QStringLiteral("Inchisa")).toInt(), 1);
        QCOMPARE(f.stored(other, QStringLiteral("Inchisa")).toInt(), 0);
        QCOMPARE(list->selectedInvoice(), std::optional(quoted));
        // Column 13 shows the closed flag. The grid is checked apart from the table because the
        // list has to show the change without being opened again.
        QCOMPARE(invoiceGrid(list)->cellValue(invoiceGrid(list)->currentRecord(), 13).toInt(), 1);

        // The log is cleared for each command so that every refusal is seen on its own. The editor
        // must also stay closed, which matters for "CmdModificare".
        for (const char* command : {"CmdModificare", "CmdSterge", "CmdInchide"}) {
            MessageBox::clearLog();
            test::click(list, QString::fromLatin1(command));
            QCOMPARE(test::shownTexts(), QStringList{closedRefusal(QStringLiteral("O'12"), quoted.Document_Data)});
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Factura_Export")));
        }
        // The refused delete must leave the header row in place.
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), quoted), 1);

        test::click(list, QStringLiteral("CmdVizualizare"));
        auto* header = qobject_cast<Frm_Factura_Export*>(WindowRegistry::instance().find(QStringLiteral("Frm_Factura_Export")));
        QVERIFY(header);
        QCOMPARE(header->findChild<QLineEdit*>(QStringLiteral("TXT_DocumentNumar"))->text(), QStringLiteral("O'12"));
        QCOMPARE(header->windowTitle(), QStringLiteral("Facturi Export - DOAR VIZUALIZARE"));
    }

    // "Sterge": only Yes deletes, the lines go with the invoice and the row leaves the list at
    // once, even after a view (which keeps the list from reading again on activation).
    void deleteInvoice_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " yes") << engine << int(MessageBox::Answer::Yes) << true;
            QTest::newRow(name + " no") << engine << int(MessageBox::Answer::No) << false;
            QTest::newRow(name + " cancel") << engine << int(MessageBox::Answer::Cancel) << false;
        }
    }
    void deleteInvoice()
    {
        TARVIX_ENGINE();
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        test::InvoiceFirm f(engine);
        const db::ExportInvoiceKey doomed = f.addInvoice(QStringLiteral("O'12"), QDate(2024, 6, 1));
        // Same number, one day later: a delete that looked at the number alone would take this
        // invoice and its line as well.
        const db::ExportInvoiceKey kept = f.addInvoice(QStringLiteral("O'12"), QDate(2024, 6, 2));
        f.addLine(doomed, 1);
        f.addLine(doomed, 2);
        f.addLine(kept, 1);
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        // The newer invoice is on row 0, so row 1 is the one to delete. The check that follows
        // confirms this before anything is removed.
        invoiceGrid(list)->setCurrentCell(1, 2);
        QCOMPARE(list->selectedInvoice(), std::optional(doomed));
        test::click(list, QStringLiteral("CmdVizualizare"));
        // The log and the answer are set only after the view has opened, so the one prepared
        // answer is there for the delete question.
        MessageBox::clearLog();
        MessageBox::installScript({{MessageBox::Answer(answer), {}}});
        test::click(list, QStringLiteral("CmdSterge"));

        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("STERGETI ACEST DOCUMENT?\r\nO'12 - ")
                                                 + DisplayFormat::shortDate(doomed.Document_Data)});
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), doomed), deleted ? 0 : 1);
        // Both lines go with their invoice on Yes; on No and Cancel both remain.
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Continut"), doomed), deleted ? 0 : 2);
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Continut"), kept), 1);
        QCOMPARE(invoiceGrid(list)->recordCount(), deleted ? 1 : 2);
    }

    // Back from an editor opened to change data, the list reads its rows again and stays on the
    // invoice it was on; back from a view it does not read them.
    void activationAfterEditor_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("rows");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // A third invoice is added while the editor is in front. After a view the list still
            // has its 2 rows; after a modification it has read again and shows 3.
            QTest::newRow(name + " view") << engine << "CmdVizualizare" << 2;
            QTest::newRow(name + " modify") << engine << "CmdModificare" << 3;
        }
    }
    void activationAfterEditor()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, rows);
        test::InvoiceFirm f(engine);
        f.addInvoice(QStringLiteral("F1"), QDate(2024, 5, 10));
        const db::ExportInvoiceKey second = f.addInvoice(QStringLiteral("F2"), QDate(2024, 5, 9));
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        // The list must be active before the editor opens, otherwise coming back to it would not
        // be a change of activation. Each later switch is waited for in the same way.
        QVERIFY(QTest::qWaitForWindowActive(list));
        QVERIFY(test::selectDocumentRow(invoiceGrid(list), QStringLiteral("F2")));
        test::click(list, command);
        QWidget* header = WindowRegistry::instance().find(QStringLiteral("Frm_Factura_Export"));
        QVERIFY(header);
        header->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(header));
        // Added through the fixture, so the list cannot know of it. Its date puts it on top and
        // pushes F2 from row 1 to row 2, so keeping the row number would not be enough to stay on
        // F2.
        f.addInvoice(QStringLiteral("F0"), QDate(2024, 5, 11));
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QCOMPARE(invoiceGrid(list)->recordCount(), rows);
        QCOMPARE(list->selectedInvoice(), std::optional(second));
    }

    // "Rapoarte" opens the invoice report picker; closing the list closes it too.
    void reportPicker_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void reportPicker()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        // Done before the list opens and the button is clicked, as this test also needs the
        // windows and procedures of the invoice lines in the registries.
        invoices::registerInvoiceLines(WindowRegistry::instance(), db::ProcedureRegistry::instance());
        f.addInvoice(QStringLiteral("F1"), QDate(2024, 5, 10));
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        test::click(list, QStringLiteral("CmdRapoarte"));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Export_Report")));
        // The picker was seen open just before, so its absence afterwards is due to closing the
        // list.
        QVERIFY(test::closeAndForget(list));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Export_Report")));
    }

    // An empty list: every command on a selection says so; "Adauga" opens the model picker.
    void emptyList_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void emptyList()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        Frm_Lista_Fact_EXP* list = openInvoiceList();
        // None of these may act or fail without a selection; each shows exactly one message, and
        // the log is cleared in between to prove it.
        for (const char* command : {"CmdModificare", "CmdVizualizare", "CmdInchide", "CmdSterge"}) {
            MessageBox::clearLog();
            test::click(list, QString::fromLatin1(command));
            QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati un document")});
        }
        test::click(list, QStringLiteral("CmdAdauga"));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Modele")));
        // The list already remembers the Add mode while the model picker is open. Both sides are
        // cast to int so that a mismatch prints as numbers.
        QCOMPARE(int(list->lastEditorMode()), int(EditorMode::Add));
    }
};

QTEST_MAIN(TestInvoiceList)
#include "tst_invoicelist.moc"
