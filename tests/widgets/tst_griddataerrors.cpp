/*
 * Types text that a column cannot take, presses Enter and compares the complete message, then
 * checks that the editor still holds the text and the row its old value. The test table combines
 * the kind of model, the engine, the locale and the column. From these a helper builds a window
 * with the same three leading columns each time, so that only the model underneath differs. An
 * item model is given to the grid directly, while a table's records and an in-memory copy pass
 * through a record set model and the binding that frames their messages.
 */
#include "support/CellTyping.h"
#include "support/TestServer.h"

#include "database/MakeUpdatableCopy.h"
#include "database/RecordSet.h"
#include "database/ResultSet.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDelegate.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QStandardItemModel>
#include <QTest>

#include <memory>

using namespace tarvix;
using namespace tarvix::ui;
using tarvix::test::TestServer;

// A value a grid refuses is described in the user's words in every editable grid kind: the
// column named by its heading and the form it takes (a number with the decimal separator of
// the user's notation, a date in the program's short form, a code of so many characters),
// inside the data-error frame of the grid's window; the typed text stays in the open editor.
namespace {

// Items is a plain item model with no record set, Table a record set on a real table, and Copy an
// updatable record set made from rows in memory. The test table carries the value as an int, and
// descriptions() casts it back.
enum class Kind { Items, Table, Copy };

// Indexed by column number. "Data doc." differs from the field name Data_Doc, so a message that
// named the field instead of the heading would fail.
const QString kHeadings[] = {QStringLiteral("Tara"), QStringLiteral("Cantitate"), QStringLiteral("Data doc.")};

// One grid of three columns (a code of two characters, a quantity, a date) and one row, on the
// kind of model asked for.
struct Grid {
    // Builds and shows the grid in one go. The locale decides which decimal separator is accepted
    // and named in the message.
    Grid(Kind kind, db::Engine engine, const QLocale& locale)
    {
        grid.setLocale(locale);
        grid.setAllowUpdate(true);
        if (kind == Kind::Items) {
            items = std::make_unique<QStandardItemModel>(1, 3);
            items->setItem(0, 0, new QStandardItem(QStringLiteral("RO")));
            auto* quantity = new QStandardItem;
            // Set as a QVariant so that the cell holds a number; the item's text constructor would
            // store a string, and the column would no longer refuse "12a" as a number.
            quantity->setData(QVariant(10), Qt::EditRole);
            items->setItem(0, 1, quantity);
            auto* date = new QStandardItem;
            date->setData(QDate(2026, 3, 1), Qt::EditRole);
            items->setItem(0, 2, date);
            grid.setSourceModel(items.get());
        } else {
            db::ResultSet rows({QStringLiteral("Tara"), QStringLiteral("Cantitate"), QStringLiteral("Data_Doc")});
            rows.appendRow({QStringLiteral("RO"), QVariant(10), QDate(2026, 3, 1)});
            // The copy needs a server too: its rows are in memory, but the words of its messages
            // come from the common database.
            server = std::make_unique<TestServer>(engine);
            common = server->createCommon();
            if (kind == Kind::Table) {
                // VARCHAR(2) is the source of the limit of two characters in the expected message
                // for Tara.
                common.execScript(QStringLiteral("CREATE TABLE GD_Linii (Id INTEGER NOT NULL PRIMARY KEY, "
                                                 "Tara VARCHAR(2), Cantitate NUMERIC(19,4), Data_Doc DATE);"));
                common.exec(QStringLiteral("INSERT INTO GD_Linii (Id, Tara, Cantitate, Data_Doc) VALUES (1, ?, ?, ?)"),
                            {QStringLiteral("RO"), 10, QDate(2026, 3, 1)});
                db::RecordSetOptions o;
                // Id is needed as the key but comes last, so that columns 0 to 2 match the
                // headings and the other kinds of model.
                o.sql = QStringLiteral("SELECT Tara, Cantitate, Data_Doc, Id FROM GD_Linii");
                o.table = QStringLiteral("GD_Linii");
                o.keyColumns = {QStringLiteral("Id")};
                records = db::RecordSet::open(common, o);
            } else {
                records = db::MakeUpdatableCopy(rows);
            }
            model = std::make_unique<RecordSetModel>(records.get());
            // Naming the member inside the lambda would capture this; a local copy lets the
            // callback hold its own handle.
            const db::Database words = common;
            BindGridToRecordSet(grid, *model, [words] { return words; });
        }
        // Runs for every kind, after the model is in place. The fourth column of a table, Id, gets
        // no heading here.
        for (int c = 0; c < 3; ++c) {
            GridColumn column;
            column.caption = kHeadings[c];
            column.widthTwips = 1500;
            grid.setColumn(c, column);
        }
        grid.resize(500, 150);
        grid.show();
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // grid goes before the models it shows, the model before its records, and the database handle
    // before its server. With an item model, server, records and model stay null.
    std::unique_ptr<TestServer> server;
    db::Database common;
    std::unique_ptr<db::RecordSet> records;
    std::unique_ptr<RecordSetModel> model;
    std::unique_ptr<QStandardItemModel> items;
    DataGrid grid;
};

QString kindName(Kind kind)
{
    return kind == Kind::Items ? QStringLiteral("items") : kind == Kind::Table ? QStringLiteral("table")
                                                                               : QStringLiteral("copy");
}

} // namespace

class TestGridDataErrors : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    void descriptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the whole message
        // A grid bound to a record set (a table's, a copy in memory) shows the description in the
        // data-error frame of the common database's words; an item model's grid shows it alone.
        const QString frame = QStringLiteral("Sursa Eroare:TDBGrid\r\nDescriere Eroare: ");
        // The number messages differ in both the word for the separator and the example, so each
        // expected text fits one notation only.
        const QString commaNumber =
            QStringLiteral("Coloana \"Cantitate\" primeste un numar scris cu virgula zecimala (de exemplu 1234,56).");
        const QString pointNumber =
            QStringLiteral("Coloana \"Cantitate\" primeste un numar scris cu punct zecimal (de exemplu 1234.56).");
        const QString date =
            QStringLiteral("Coloana \"Data doc.\" primeste o data in forma zz.ll.aaaa (de exemplu 28.12.2026).");
        const QString code = QStringLiteral("Coloana \"Tara\" primeste un cod sau un text de cel mult 2 caractere.");
        for (const Kind kind : {Kind::Items, Kind::Copy, Kind::Table}) {
            // Only a table's values reach an engine, so only Table runs on both. With three rows
            // each for Items and Copy and four per engine for Table, the test has 14 rows.
            const QList<db::Engine> engines = kind == Kind::Table
                ? QList<db::Engine>{db::Engine::Sqlite, db::Engine::Postgres}
                : QList<db::Engine>{db::Engine::Sqlite};
            for (const db::Engine engine : engines) {
                // The engine's name is added for Table alone, where the same case appears twice
                // and would otherwise give two rows with one name.
                const QString tag = kindName(kind)
                    + (kind == Kind::Table ? QLatin1Char(' ') + TestServer::engineName(engine) : QString());
                const QString before = kind == Kind::Items ? QString() : frame;
                QTest::addRow("%s number, comma notation", qPrintable(tag))
                    << int(kind) << engine << "ro_RO" << 1 << "12a" << before + commaNumber;
                // The x makes the text unreadable even where a comma is accepted as a group
                // separator, so the refusal does not hang on how the comma is read.
                QTest::addRow("%s number, point notation", qPrintable(tag))
                    << int(kind) << engine << "C" << 1 << "12,5x" << before + pointNumber;
                // The text has the right form, but February has no 31st day: the calendar is
                // checked, not just the pattern.
                QTest::addRow("%s date", qPrintable(tag)) << int(kind) << engine << "ro_RO" << 2 << "31.02.2026"
                                                        << before + date;
                // Only the table declares a length for the code; the other two models are given
                // bare values. "ROM" has three characters against a limit of two. This message has
                // a number and a sentence of its own before the description, so the common frame
                // is not used.
                if (kind == Kind::Table)
                    QTest::addRow("%s code", qPrintable(tag))
                        << int(kind) << engine << "ro_RO" << 0 << "ROM"
                        << QStringLiteral("Eroare nr: 8152\r\nDescriere Eroare: Textul introdus este mai lung decat "
                                          "permite coloana.\r\n")
                               + code;
            }
        }
    }
    void descriptions()
    {
        // The cell's value is read before typing and compared again at the end, which shows that
        // the refused text did not reach the model. The message is compared whole, so a missing or
        // doubled frame fails as well as a wrong description.
        QFETCH(int, kind);
        TARVIX_ENGINE();
        QFETCH(QString, locale);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TARVIX_DB({
            Grid g(Kind(kind), engine, QLocale(locale));
            QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
            const QVariant before = g.grid.cellValue(0, column);
            QWidget* editor = test::typeIntoCell(g.grid, 0, column, typed);
            QVERIFY(editor);
            test::pressEnter(editor);
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().text, shown);
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            // The typing is kept in the open editor, and nothing reached the row.
            QVERIFY(g.grid.cellEditor());
            QCOMPARE(GridDelegate::editorText(g.grid.cellEditor()), typed);
            QCOMPARE(g.grid.cellValue(0, column), before);
        });
    }
};

QTEST_MAIN(TestGridDataErrors)
#include "tst_griddataerrors.moc"
