#include "LookupFixture.h"

#include "lookup/Frm_Cautare_Selectie.h"
#include "lookup/LookupWindows.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MenuCommandRunner.h"
#include "widgets/DesktopService.h"
#include "widgets/LookupCombo.h"
#include "widgets/ResultSetModel.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace tarvix;
using namespace tarvix::test;
using tarvix::lookup::Frm_Cautare_Selectie;

namespace {

enum FieldColumn { FieldName = 0, Template = 4, Operator = 5, Value = 6, Shown = 7 };

// The builder's fixture: the session's databases with a firm table of documents holding a
// date, a number and names with apostrophes and Romanian letters.
struct Builder : LookupFixture {
    explicit Builder(Engine engine) : LookupFixture(engine)
    {
        firm.execScript(QStringLiteral("CREATE TABLE Documente_Proba (Nr INTEGER NOT NULL PRIMARY KEY, Data_Doc DATE, "
                                       "Furnizor CI_TEXT, Valoare NUMERIC(19,6));"));
        const QList<QVariantList> rows = {
            {1, QDate(2024, 3, 4), QStringLiteral("ȘTEFAN'S AUTO"), 10},
            {2, QDate(2024, 3, 5), QStringLiteral("Ștefan's auto"), 1.5},
            {3, QDate(2024, 3, 6), QStringLiteral("ștefan's Auto SRL"), 2},
            {4, QDate(2024, 3, 7), QStringLiteral("Stefan auto"), 3},
        };
        for (const QVariantList& row : rows)
            firm.exec(
                QStringLiteral("INSERT INTO Documente_Proba (Nr, Data_Doc, Furnizor, Valoare) VALUES (?, ?, ?, ?)"),
                row);
    }
};

Frm_Cautare_Selectie* openBuilder(const QString& table = QString(),
                                  const QString& caption = QStringLiteral("Rapoarte Dinamice"))
{
    auto* window =
        qobject_cast<Frm_Cautare_Selectie*>(ui::WindowRegistry::instance().open(QueryBuilderRequest{caption, table}));
    return window;
}

template <class W>
W* control(QWidget* window, const char* name)
{
    return window->findChild<W*>(QLatin1String(name));
}

// Picks a table in the table box by typing its name, as the user does.
void chooseTable(QWidget* window, const QString& name)
{
    auto* tables = control<ui::LookupCombo>(window, "Cmb_Tabele");
    tables->setEditText(name);
    QVERIFY(tables->checkText());
}

// The row of the field list that holds a column.
int fieldRow(const DataGrid& grid, const QString& field)
{
    for (int row = 0; row < grid.recordCount(); ++row)
        if (grid.cellValue(row, FieldName).toString().compare(field, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Types a text into a cell of the field list and commits it.
bool typeField(DataGrid& grid, const QString& field, int column, const QString& text)
{
    const int row = fieldRow(grid, field);
    grid.setCurrentCell(row, column);
    grid.edit(grid.viewIndex(row, column));
    QWidget* editor = grid.cellEditor();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else
        return false;
    return grid.commitEdits();
}

void tick(DataGrid& grid, const QString& field)
{
    grid.setCurrentCell(fieldRow(grid, field), Shown);
    QTest::keyClick(&grid, Qt::Key_Space);
}

void press(QWidget* window, const char* button)
{
    QTest::mouseClick(control<QWidget>(window, button), Qt::LeftButton, {}, QPoint(5, 5));
}

QStringList resultColumn(QWidget* window, int column)
{
    auto* grid = control<DataGrid>(window, "GridRezultat");
    QStringList values;
    for (int row = 0; row < grid->recordCount(); ++row)
        values << grid->cellValue(row, column).toString();
    return values;
}

} // namespace

class TestFrmCautareSelectie : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerLookupWindows(ui::WindowRegistry::instance()); }
    void cleanup() { ui::DesktopService::removeHandler(); }

    // The three commands of "Raportari-Diverse": the caption, and the table fixed by the
    // command (the box locked) or left to the user; the fixed views of entries and deliveries
    // exist in every firm.
    void menuOpensBuilder_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " intrari") << engine << "CautareIntrari"
                                             << "Cautare Selectie - INTRARI"
                                             << "Intrari_Toate";
            QTest::newRow(name + " iesiri") << engine << "CautareIesiri"
                                            << "Cautare Selectie - IESIRI"
                                            << "Iesiri_Toate";
            QTest::newRow(name + " dinamice") << engine << "CautareAltele"
                                              << "Rapoarte Dinamice"
                                              << "";
        }
    }
    void menuOpensBuilder()
    {
        TARVIX_ENGINE();
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        TARVIX_DB({
            Builder f(engine);
            Frm_Meniu_Principal main;
            const MenuNode* node = findMenuNode(item);
            QVERIFY(node && MenuCommandRunner::isAvailable(node->command));
            MenuCommandRunner::run(node->command, main);
            auto* window = qobject_cast<Frm_Cautare_Selectie*>(
                ui::WindowRegistry::instance().find(QStringLiteral("Frm_Cautare_Selectie")));
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->windowTitle(), caption);
            auto* tables = control<ui::LookupCombo>(window, "Cmb_Tabele");
            QCOMPARE(tables->isEnabled(), table.isEmpty());
            QCOMPARE(window->table(), table);
            QCOMPARE(tables->currentText(), table);
            QVERIFY(window->fieldList());
            QVERIFY(!control<DataGrid>(window, "GridRezultat")->isVisible());
            if (table.isEmpty())
                return;
            // The fixed view lists its fields, header and line columns, and a query over it runs.
            auto* fields = control<DataGrid>(window, "GridCampuri");
            QVERIFY(fieldRow(*fields, QStringLiteral("Document_Numar")) >= 0);
            QVERIFY(fieldRow(*fields, QStringLiteral("Cod_MA_PF")) >= 0);
            tick(*fields, QStringLiteral("Document_Numar"));
            MessageBox::clearLog();
            press(window, "CmdAfiseaza");
            QVERIFY(control<QPlainTextEdit>(window, "Txt_SQL")->toPlainText().contains(table, Qt::CaseInsensitive));
            press(window, "CmdRunSQL");
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            QVERIFY(control<DataGrid>(window, "GridRezultat")->isVisible());
            QCOMPARE(control<QLabel>(window, "Label2")->text(), QStringLiteral("Inregistrari: 0"));
        });
    }

    // Columns ticked and conditions given through the field list: operators offered by the
    // column's type, an operator outside the list refused, a text with an apostrophe and
    // Romanian letters matched without regard to case, a number typed with a comma, a date
    // typed the day first and rewritten in the list; the query runs and shows its rows.
    void buildsAndRunsQuery_data() { addEngineRows(); }
    void buildsAndRunsQuery()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Builder f(engine);
            QWidget* window = openBuilder();
            chooseTable(window, QStringLiteral("documente_proba"));
            auto* fields = control<DataGrid>(window, "GridCampuri");
            QCOMPARE(fields->recordCount(), 4);
            QCOMPARE(fields->caption(FieldName), QStringLiteral("Nume coloana"));
            QCOMPARE(fields->caption(Operator), QStringLiteral("Semn"));
            QCOMPARE(fields->caption(Value), QStringLiteral("Valoare Cautata"));
            QCOMPARE(fields->caption(Shown), QStringLiteral("Afiseaza Coloana"));
            for (int hidden : {1, 2, 3, 4, 8})
                QVERIFY(fields->isFieldHidden(hidden));

            tick(*fields, QStringLiteral("Nr"));
            tick(*fields, QStringLiteral("Furnizor"));
            QVERIFY(!typeField(*fields, QStringLiteral("Furnizor"), Operator, QStringLiteral("Mai mare decat")));
            QCOMPARE(MessageBox::log().last().text, QStringLiteral("Selectati o valoare din lista"));
            auto* operators = window->findChild<ui::ResultSetModel*>(QStringLiteral("DropDown_Semne"));
            for (int row = 0; row < operators->rowCount(); ++row)
                QCOMPARE(operators->index(row, 2).data().toString(), QStringLiteral("T"));
            fields->cellEditor()->setFocus();
            QTest::keyClick(fields->cellEditor(), Qt::Key_Escape);
            QVERIFY(typeField(*fields, QStringLiteral("Furnizor"), Operator, QStringLiteral("contine")));
            QVERIFY(typeField(*fields, QStringLiteral("Furnizor"), Value, QStringLiteral("ștefan's a")));
            QVERIFY(typeField(*fields, QStringLiteral("Valoare"), Operator, QStringLiteral("Mai mare decat")));
            QVERIFY(typeField(*fields, QStringLiteral("Valoare"), Value, QStringLiteral("1,5")));
            QVERIFY(typeField(*fields, QStringLiteral("Data_Doc"), Operator, QStringLiteral("Incepand cu")));
            QVERIFY(typeField(*fields, QStringLiteral("Data_Doc"), Value, QStringLiteral("05.03.2024")));
            QCOMPARE(fields->cellValue(fieldRow(*fields, QStringLiteral("Furnizor")), Template).toString(),
                     QStringLiteral("LIKE '%' || Valoare || '%'"));

            press(window, "CmdAfiseaza");
            const QString sql = control<QPlainTextEdit>(window, "Txt_SQL")->toPlainText();
            QVERIFY2(sql.contains(QStringLiteral("'ștefan''s a'")) && sql.contains(QStringLiteral("> 1.5"))
                         && sql.contains(QStringLiteral("'2024-03-05'")),
                     qPrintable(sql));
            QCOMPARE(fields->cellValue(fieldRow(*fields, QStringLiteral("Data_Doc")), Value).toString(),
                     QStringLiteral("03-05-2024"));

            MessageBox::clearLog();
            press(window, "CmdRunSQL");
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            QVERIFY(control<DataGrid>(window, "GridRezultat")->isVisible());
            QCOMPARE(resultColumn(window, 0), (QStringList{"3"}));
            QCOMPARE(control<QLabel>(window, "Label2")->text(), QStringLiteral("Inregistrari: 1"));

            QVERIFY(typeField(*fields, QStringLiteral("Valoare"), Operator, QString()));
            press(window, "CmdAfiseaza");
            press(window, "CmdRunSQL");
            QCOMPARE(resultColumn(window, 0), (QStringList{"2", "3"}));
        });
    }

    // The generation stops with its message and leaves the text as it was.
    void generationStops_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("operatorText");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " no value") << engine << "Furnizor"
                                              << "Egal cu"
                                              << ""
                                              << "Pentru coloana: Furnizor\r\n NU ESTE SETATA VALOAREA DE CAUTARE";
            QTest::newRow(name + " no number") << engine << "Valoare"
                                               << "Egal cu"
                                               << "doi"
                                               << "Pentru coloana: Valoare\r\n VALOAREA CAUTATA NU ESTE UN NUMAR";
        }
    }
    void generationStops()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QString, operatorText);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TARVIX_DB({
            Builder f(engine);
            QWidget* window = openBuilder();
            chooseTable(window, QStringLiteral("Documente_Proba"));
            auto* fields = control<DataGrid>(window, "GridCampuri");
            control<QPlainTextEdit>(window, "Txt_SQL")->setPlainText(QStringLiteral("SELECT 1"));
            QVERIFY(typeField(*fields, field, Operator, operatorText));
            if (!value.isEmpty())
                QVERIFY(typeField(*fields, field, Value, value));
            press(window, "CmdAfiseaza");
            QCOMPARE(MessageBox::log().last().text.toLower(), message.toLower());
            QCOMPARE(MessageBox::log().last().title, QStringLiteral("Mesaj"));
            QCOMPARE(control<QPlainTextEdit>(window, "Txt_SQL")->toPlainText(), QStringLiteral("SELECT 1"));
        });
    }

    // "2. Ruleaza Script" refuses a text with a forbidden word, a missing text, and a text that
    // passes the words but would change something or holds two statements: the table stays.
    void runRefuses_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message"); // "Eroare: " stands for the start of the server's error
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " SET in a name") << engine << "SELECT Data_Setare FROM Documente_Proba"
                                                   << "Nu este permis sa rulati comanda :SET";
            QTest::newRow(name + " blank") << engine << " "
                                           << "Script SQL  -  Obligatoriu de completat !";
            QTest::newRow(name + " two statements") << engine << "SELECT 1; VACUUM"
                                                    << "Eroare: ";
            QTest::newRow(name + " no table") << engine << " WHERE Nr = 1"
                                              << "Eroare: ";
        }
        QTest::newRow("sqlite writing PRAGMA") << Engine::Sqlite << "PRAGMA user_version = 7"
                                               << "Eroare: ";
        QTest::newRow("postgres truncate") << Engine::Postgres << "TRUNCATE Documente_Proba"
                                           << "Eroare: ";
        QTest::newRow("postgres a function that writes") << Engine::Postgres << "SELECT nextval('documente_proba_seq')"
                                                         << "Eroare: ";
    }
    void runRefuses()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QString, message);
        TARVIX_DB({
            Builder f(engine);
            if (engine == Engine::Postgres)
                f.firm.exec(QStringLiteral("CREATE SEQUENCE documente_proba_seq"));
            QWidget* window = openBuilder();
            control<QPlainTextEdit>(window, "Txt_SQL")->setPlainText(sql);
            press(window, "CmdRunSQL");
            QCOMPARE(MessageBox::log().size(), 1);
            QVERIFY2(MessageBox::log().first().text.startsWith(message), qPrintable(MessageBox::log().first().text));
            QCOMPARE(MessageBox::log().first().title, MessageBox::titleError());
            QVERIFY(!control<DataGrid>(window, "GridRezultat")->isVisible());
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Documente_Proba")).toInt(), 4);
            if (engine == Engine::Sqlite)
                QCOMPARE(f.firm.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
        });
    }

    // A saved query keeps the first 50 characters of its name and its apostrophes doubled;
    // chosen from the list when the window next opens, it comes back as it was written.
    void savesAndLoadsQueries_data() { addEngineRows(); }
    void savesAndLoadsQueries()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Builder f(engine);
            const QString sql = QStringLiteral("SELECT Nr FROM Documente_Proba WHERE Furnizor = 'Stefan auto'");
            const QString name = QString(45, QLatin1Char('x')) + QStringLiteral("ĂÎÂȘȚ-nu-intra");
            MessageBox::installScript({{MessageBox::Answer::Cancel, QString()}, {MessageBox::Answer::Ok, name}});
            QWidget* window = openBuilder();
            control<QPlainTextEdit>(window, "Txt_SQL")->setPlainText(sql);
            press(window, "CmdSaveScript");
            QCOMPARE(f.common.scalar(QStringLiteral("SELECT COUNT(*) FROM Scripts")).toInt(), 0);
            press(window, "CmdSaveScript");
            QCOMPARE(MessageBox::log().last().text, QStringLiteral("Introduceti numele scriptului care se salva"));
            const ResultSet saved = f.common.query(QStringLiteral("SELECT Script_Name, Script_SQL FROM Scripts"));
            QCOMPARE(saved.rowCount(), 1);
            QCOMPARE(saved.value(0, 0).toString(), name.left(50));
            QCOMPARE(saved.value(0, 1).toString(),
                     QStringLiteral("SELECT Nr FROM Documente_Proba WHERE Furnizor = ''Stefan auto''"));

            ui::WindowRegistry::instance().unload(QStringLiteral("Frm_Cautare_Selectie"));
            window = openBuilder();
            auto* scripts = control<ui::LookupCombo>(window, "CmbScriptName");
            scripts->setEditText(name.left(50));
            QVERIFY(scripts->checkText());
            QCOMPARE(control<QPlainTextEdit>(window, "Txt_SQL")->toPlainText(), sql);
            press(window, "CmdRunSQL");
            QCOMPARE(resultColumn(window, 0), (QStringList{"4"}));
        });
    }

    // "Export Excel" writes a result to a workbook; one of 65536 rows or more is refused.
    void exportLimit_data() { addEngineRows(); }
    void exportLimit()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Builder f(engine);
            QStringList opened;
            ui::DesktopService::installHandler([&opened](const QUrl& url) {
                opened << url.toLocalFile();
                return true;
            });
            QWidget* window = openBuilder();
            auto* text = control<QPlainTextEdit>(window, "Txt_SQL");
            text->setPlainText(QStringLiteral("SELECT Nr, Furnizor FROM Documente_Proba ORDER BY Nr"));
            press(window, "CmdRunSQL");
            press(window, "CmdExcel");
            QCOMPARE(opened.size(), 1);
            QVERIFY(opened.first().endsWith(QStringLiteral(".xlsx")));

            text->setPlainText(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65536) "
                               "SELECT i FROM n"));
            press(window, "CmdRunSQL");
            QCOMPARE(control<QLabel>(window, "Label2")->text(), QStringLiteral("Inregistrari: 65536"));
            MessageBox::clearLog();
            press(window, "CmdExcel");
            QCOMPARE(opened.size(), 1);
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().text, QStringLiteral("Prea multe inregistrari, nu se poate exporta"));
            QCOMPARE(MessageBox::log().first().title, MessageBox::programTitle());
        });
    }
};

QTEST_MAIN(TestFrmCautareSelectie)
#include "tst_frm_cautare_selectie.moc"
