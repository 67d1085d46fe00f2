/*
 * Drives the additional codes editor, the dialog that adds a code, and the lookup of codes by
 * regime, on SQLite and on PostgreSQL. The window tests set up a common database, open a window by
 * name through the WindowRegistry singleton, act on it with keys and cell entries, then compare
 * the grids, the message box log and the tables themselves. The box script and log belong to
 * MessageBox rather than to a window, so scripted answers have to be installed before the key that
 * raises a question. Registration in initTestCase comes before any window is opened, and seeding
 * comes before the window that shows the rows.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/CommonSession.h"
#include "support/ShownTexts.h"

#include "reference/CustomsCodeWindows.h"
#include "reference/logic/AdditionalCodes.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::CommonSession;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

using Answer = MessageBox::Answer;

QWidget* openWindow(const QString& name)
{
    ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    return WindowRegistry::instance().show(name);
}

// Looks the grid up by object name among all descendants of the window. findChild gives null when
// no DataGrid has that name, and callers use the result at once, so the names passed in must match
// the window's own.
DataGrid* grid(QWidget* window, const char* name)
{
    return window->findChild<DataGrid*>(QLatin1String(name));
}

// Codes 074 (regimes 4000 and 4071, one tax rule) and A01 (regime 5100), besides "000".
void addCodes(const db::Database& common)
{
    // Only A01 needs a row of its own here: a new common database already holds two codes, 074
    // among them, which is also why addDialogChecksAndWrites counts from 2.
    common.exec(QStringLiteral(
        "INSERT INTO ASY_Aditional (Aditional_COD, Aditional_DESC) VALUES ('A01', 'Admitere temporara')"));
    // Each pair is split at the comma and bound as code and regime, so "074,4071" links code 074
    // to regime 4071.
    for (const char* pair : {"074,4000", "074,4071", "A01,5100", "000,4000"}) {
        const QStringList values = QString::fromLatin1(pair).split(u',');
        common.exec(QStringLiteral("INSERT INTO ASY_Regim_Aditional (Aditional_COD, Regim_COD) VALUES (?, ?)"),
                    {values.at(0), values.at(1)});
    }
    common.exec(
        QStringLiteral("INSERT INTO ASY_Aditional_MP (Aditional_COD, Aditional_Taxa, Aditional_MP_DEF, Aditional_MP, "
                       "Aditional_Procent_Aplicare) VALUES ('074', '01', 'A', 'M', 50)"));
}

// Reads one column from top to bottom as text. An empty grid gives an empty list, and comparing
// the list checks the number and order of rows as well as their values.
QStringList column(DataGrid* g, int column)
{
    QStringList values;
    for (int row = 0; row < g->recordCount(); ++row)
        values << g->cellValue(row, column).toString();
    return values;
}

// Finds the row by its text in column 0 and makes it current, which is what the two lower grids
// follow. QVERIFY2 returns from this helper only: a missing code marks the test as failed, but the
// caller carries on.
void selectCode(QWidget* window, const QString& code)
{
    DataGrid* codes = grid(window, "Grid_Aditionale");
    const int row = column(codes, 0).indexOf(code);
    QVERIFY2(row >= 0, qPrintable(code));
    codes->setCurrentCell(row, 1);
}

// Turns each row into one string with its fields joined by commas, such as "A01,5300". Rows keep
// the order the database gives, so a query that can return several needs an ORDER BY to compare
// equal on both engines.
QStringList rowsOf(const db::Database& common, const QString& sql)
{
    QStringList rows;
    const db::ResultSet result = common.query(sql);
    for (int row = 0; row < result.rowCount(); ++row) {
        QStringList values;
        for (int c = 0; c < result.fieldCount(); ++c)
            values << result.value(row, c).toString();
        rows << values.join(u',');
    }
    return rows;
}

} // namespace

// The additional codes editor and the dialog that adds a code, on both engines.
class TestFrmAditional : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test function, so the window names are known by the
    // time openWindow asks for them.
    void initTestCase() { registerCustomsCodeWindows(WindowRegistry::instance()); }

    // "000" is never listed; each code shows its own regimes and tax rules.
    void lowerGridsFollowTheCode_data() { test::addEngineRows(); }
    void lowerGridsFollowTheCode()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        // The rows are in place before the window opens, so the test does not depend on a refresh.
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Coduri aditionale ASYCUDA"));
        DataGrid* codes = grid(window, "Grid_Aditionale");
        // addCodes links "000" to regime 4000 as well, so its absence here comes from the editor
        // leaving it out, not from missing data.
        QCOMPARE(column(codes, 0), (QStringList{"074", "A01"}));
        QCOMPARE(codes->caption(0), QStringLiteral("Cod"));
        // The description is locked and rows can be neither added nor deleted in this grid, which
        // leaves the code column as the one to edit; new codes go through the dialog.
        QVERIFY(codes->column(1).locked);
        QVERIFY(!codes->allowAddNew() && !codes->allowDelete());
        QCOMPARE(grid(window, "Grid_Regimuri")->caption(1), QStringLiteral("Regim vamal"));
        QCOMPARE(grid(window, "Grid_Aditional_MP")->caption(2), QStringLiteral("Cod MP Definitiv"));

        selectCode(window, QStringLiteral("074"));
        QCOMPARE(column(grid(window, "Grid_Regimuri"), 1), (QStringList{"4000", "4071"}));
        QCOMPARE(column(grid(window, "Grid_Aditional_MP"), 1), QStringList{"01"});
        selectCode(window, QStringLiteral("A01"));
        QCOMPARE(column(grid(window, "Grid_Regimuri"), 1), QStringList{"5100"});
        // A01 has no tax rule, so moving from 074 must empty this grid instead of leaving the 01
        // row behind.
        QCOMPARE(grid(window, "Grid_Aditional_MP")->recordCount(), 0);
        QVERIFY(test::shownTexts().isEmpty());
    }

    // New regimes and tax rules take the current code; a rule without a percentage is stored
    // with 100; codes come from the lists, in any letter case.
    void newRowsTakeTheCurrentCode_data() { test::addEngineRows(); }
    void newRowsTakeTheCurrentCode()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        selectCode(window, QStringLiteral("A01"));
        DataGrid* regimes = grid(window, "Grid_Regimuri");
        // Row recordCount() is the blank row after the last record; A01 has one regime, so this is
        // row 1. Only the regime is typed, and the code has to be filled in from the current row
        // of the upper grid.
        QVERIFY(test::enterIntoCell(*regimes, regimes->recordCount(), 1, QStringLiteral("5300")));
        QVERIFY(regimes->commitEdits());
        // Adding a regime raises the same question as editing one, and raises it once.
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Modificati regimuri vamale - codurile aditionale ?")});

        DataGrid* rules = grid(window, "Grid_Aditional_MP");
        // A01 starts without rules, so row 0 is already the new row. The percentage is left alone
        // to get its default.
        QVERIFY(test::enterIntoCell(*rules, 0, 1, QStringLiteral("03")));
        // Typed in lower case here and in the next cell, while the stored row is read back below
        // with "A" and "M".
        QVERIFY(test::enterIntoCell(*rules, 0, 2, QStringLiteral("a")));
        QVERIFY(test::enterIntoCell(*rules, 0, 3, QStringLiteral("m")));
        QVERIFY(rules->commitEdits());
        // The log still holds the question from the regime step, so a size of 1 means that nothing
        // was added since.
        QCOMPARE(test::shownTexts().size(), 1); // the tax rules ask nothing

        QCOMPARE(rowsOf(s.common,
                        QStringLiteral("SELECT Aditional_COD, Regim_COD FROM ASY_Regim_Aditional "
                                       "WHERE Aditional_COD = 'A01' ORDER BY Regim_COD")),
                 (QStringList{"A01,5100", "A01,5300"}));
        const db::ResultSet rule = s.common.query(QStringLiteral(
            "SELECT Aditional_Taxa, Aditional_MP_DEF, Aditional_MP, Aditional_Procent_Aplicare FROM ASY_Aditional_MP "
            "WHERE Aditional_COD = 'A01'"));
        QCOMPARE(rule.rowCount(), 1);
        // The three text fields are joined to be checked at once: "03" + "A" + "M" gives "03AM".
        QCOMPARE(rule.value(0, 0).toString() + rule.value(0, 1).toString() + rule.value(0, 2).toString(),
                 QStringLiteral("03AM"));
        // Compared as a number, so the way an engine writes the value as text does not matter.
        QCOMPARE(rule.value(0, 3).toDouble(), 100.0);
    }

    // A code or a regime is edited only after Yes; No is the default answer.
    void editingAsksFirst_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<int>("answer");
        // Two engines, two grids and three answers make 12 rows. The answer travels as an int and
        // is cast back to Answer in the test.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            for (const char* g : {"Grid_Aditionale", "Grid_Regimuri"}) {
                QTest::addRow("%s/%s/no", name.data(), g) << e << g << int(Answer::No);
                QTest::addRow("%s/%s/cancel", name.data(), g) << e << g << int(Answer::Cancel);
                QTest::addRow("%s/%s/yes", name.data(), g) << e << g << int(Answer::Yes);
            }
        }
    }
    void editingAsksFirst()
    {
        TARVIX_ENGINE();
        QFETCH(QString, gridName);
        QFETCH(int, answer);
        CommonSession s(engine);
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        selectCode(window, QStringLiteral("074"));
        DataGrid* g = grid(window, gridName.toLatin1().constData());
        // The question guards the key of each grid: the code in column 0 of the upper one, the
        // regime in column 1 of the regimes.
        const int codeColumn = gridName == QLatin1String("Grid_Regimuri") ? 1 : 0;
        // The answer must be waiting before F2 is pressed, because that key raises the box.
        MessageBox::installScript({{Answer(answer), QString()}});
        g->setCurrentCell(0, codeColumn);
        QTest::keyClick(g, Qt::Key_F2);
        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown& asked = MessageBox::log().first();
        QCOMPARE(asked.text,
                 gridName == QLatin1String("Grid_Regimuri")
                     ? QStringLiteral("Modificati regimuri vamale - codurile aditionale ?")
                     : QStringLiteral("Modificati codurile aditionale ?"));
        QCOMPARE(asked.title, QStringLiteral("Mesaj"));
        QCOMPARE(asked.icon, MessageBox::Icon::Question);
        QCOMPARE(asked.buttons, MessageBox::Buttons::YesNoCancel);
        QCOMPARE(asked.defaultAnswer, std::optional<Answer>(Answer::No));
        // The equality works both ways: Yes must open an editor, while No and Cancel must both
        // leave the cell closed.
        QCOMPARE(g->cellEditor() != nullptr, Answer(answer) == Answer::Yes);
    }

    // A regime that is not in the list is refused and the list opens.
    void regimeOutsideTheListIsRefused_data() { test::addEngineRows(); }
    void regimeOutsideTheListIsRefused()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        selectCode(window, QStringLiteral("074"));
        DataGrid* regimes = grid(window, "Grid_Regimuri");
        // Row 0 holds regime 4000. The entry has to fail at the cell itself, before any commit.
        QVERIFY(!test::enterIntoCell(*regimes, 0, 1, QStringLiteral("4999")));
        QCOMPARE(test::shownTexts(),
                 (QStringList{QStringLiteral("Modificati regimuri vamale - codurile aditionale ?"),
                              QStringLiteral("Selectati o valoare din lista")}));
        // The refused cell stays in edit mode, so its combo box can be reached and its open list
        // checked.
        auto* editor = qobject_cast<QComboBox*>(regimes->cellEditor());
        QVERIFY(editor && editor->view()->isVisible());
        // Closes the list so that it is not left open when the test ends.
        editor->hidePopup();
        // Both regimes must still be there: 4999 was not stored and 4000 was not lost.
        QCOMPARE(rowsOf(s.common,
                        QStringLiteral("SELECT Regim_COD FROM ASY_Regim_Aditional WHERE Aditional_COD = '074' "
                                       "ORDER BY Regim_COD")),
                 (QStringList{"4000", "4071"}));
    }

    // A changed code carries its regimes and tax rules along.
    void changedCodeKeepsItsRows_data() { test::addEngineRows(); }
    void changedCodeKeepsItsRows()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        DataGrid* codes = grid(window, "Grid_Aditionale");
        // Codes are listed in order, so row 0 is 074.
        QVERIFY(test::enterIntoCell(*codes, 0, 0, QStringLiteral("075")));
        QVERIFY(codes->commitEdits());
        // Asking for both codes would reveal a row left behind under 074 as well as one missing
        // under 075.
        QCOMPARE(rowsOf(s.common,
                        QStringLiteral("SELECT Aditional_COD, Regim_COD FROM ASY_Regim_Aditional "
                                       "WHERE Aditional_COD IN ('074', '075') ORDER BY Regim_COD")),
                 (QStringList{"075,4000", "075,4071"}));
        // There is no WHERE because addCodes adds a single rule: one row with 075 shows that it
        // was moved, not copied.
        QCOMPARE(rowsOf(s.common, QStringLiteral("SELECT Aditional_COD FROM ASY_Aditional_MP")), QStringList{"075"});
        QCOMPARE(column(grid(window, "Grid_Regimuri"), 1), (QStringList{"4000", "4071"}));
    }

    // Deleting a regime asks first; only Yes deletes.
    void deleteAsksFirst_data() { test::addEngineRows(); }
    void deleteAsksFirst()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addCodes(s.common));
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_ASY"));
        selectCode(window, QStringLiteral("074"));
        DataGrid* regimes = grid(window, "Grid_Regimuri");
        // One answer for each pass of the loop, taken in order: No first, then Yes.
        MessageBox::installScript({{Answer::No, QString()}, {Answer::Yes, QString()}});
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The cell is chosen again on each pass. After No, row 0 is still 4000, so the second
            // pass deletes that one and 4071 remains.
            regimes->setCurrentCell(0, 1);
            QTest::keyClick(regimes, Qt::Key_Delete, Qt::ControlModifier);
        }
        QCOMPARE(test::shownTexts(), QStringList(2, QStringLiteral("Stergeti inregistrarea ?")));
        // If No had deleted too, both regimes would be gone and the list would be empty.
        QCOMPARE(
            rowsOf(s.common, QStringLiteral("SELECT Regim_COD FROM ASY_Regim_Aditional WHERE Aditional_COD = '074'")),
            QStringList{"4071"});
    }

    // The add dialog names every blank box, description first, and writes nothing then; a
    // code is written exactly as typed; a code that exists is refused with the database's words.
    void addDialogChecksAndWrites_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("written");
        // Added to the label of the box, giving for example "Cod Aditional  -  Obligatoriu de
        // completat !".
        const QString required = QStringLiteral("  -  Obligatoriu de completat !");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/both blank", name.data())
                << e << ""
                << "" << QStringList{"Descriere" + required, "Cod Aditional" + required} << false;
            // A single space counts as blank, and only the box at fault is named.
            QTest::addRow("%s/code blank", name.data()) << e << " "
                                                        << "Ceva" << QStringList{"Cod Aditional" + required} << false;
            // "b1 " has a small letter and a trailing space and just fills the three characters
            // allowed; neither may be changed. The quotes in the description must reach the table
            // as they are.
            QTest::addRow("%s/apostrophe kept", name.data()) << e << "b1 "
                                                             << "Marfa 'speciala'" << QStringList{} << true;
        }
    }
    void addDialogChecksAndWrites()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QStringList, messages);
        QFETCH(bool, written);
        CommonSession s(engine);
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_Adauga"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Adaugare Aditional ASY"));
        auto* codeBox = window->findChild<QLineEdit*>(QStringLiteral("Txt_Cod"));
        auto* descriptionBox = window->findChild<QLineEdit*>(QStringLiteral("Txt_Desc"));
        QCOMPARE(codeBox->maxLength(), 3);
        QCOMPARE(descriptionBox->maxLength(), 100);
        QTest::keyClicks(codeBox, code);
        QTest::keyClicks(descriptionBox, description);
        test::click(window, QStringLiteral("Cmd_Adauga_Aditional"));
        QCOMPARE(test::shownTexts(), messages);
        const int count = s.common.scalar(QStringLiteral("SELECT COUNT(*) FROM ASY_Aditional")).toInt();
        // The session is not seeded by addCodes, so the table starts with its own two codes and
        // reaches 3 only when the dialog has written one.
        QCOMPARE(count, written ? 3 : 2);
        // The code is bound with its trailing space, so the row is looked up under the text that
        // was typed.
        if (written)
            QCOMPARE(
                s.common
                    .scalar(QStringLiteral("SELECT Aditional_DESC FROM ASY_Aditional WHERE Aditional_COD = ?"), {code})
                    .toString(),
                description);
        QCOMPARE(codeBox->text(), code); // the boxes keep their text
    }

    void addDialogRefusesAnExistingCode_data() { test::addEngineRows(); }
    void addDialogRefusesAnExistingCode()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        QWidget* window = openWindow(QStringLiteral("Frm_Aditional_Adauga"));
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("Txt_Cod")), QStringLiteral("074"));
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("Txt_Desc")), QStringLiteral("Alta"));
        test::click(window, QStringLiteral("Cmd_Adauga_Aditional"));
        QCOMPARE(MessageBox::log().size(), 1);
        // The number of a duplicate key, then the common database's text for it.
        const QString text = MessageBox::log().first().text;
        // Either number passes, but it must be followed by a line break and at least one character
        // of the database's text.
        QVERIFY2(QRegularExpression(QStringLiteral("^Eroare: 26(01|27)\r\n.+")).match(text).hasMatch(),
                 qPrintable(text));
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        // The first seven characters are enough to show that the old description survived; an
        // overwritten row would read "Alta".
        QCOMPARE(s.common.scalar(QStringLiteral("SELECT Aditional_DESC FROM ASY_Aditional WHERE Aditional_COD = '074'"))
                     .toString()
                     .left(7),
                 QStringLiteral("Scutire"));
    }

    // The codes a line of an entry may take in its regime; the regime is a bound value.
    void codesOfARegime_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QStringList>("codes");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            // Unlike the editor, the lookup does return "000". The order counts too, as the lists
            // are compared item by item.
            QTest::addRow("%s/4000", name.data()) << e << "4000" << QStringList{"000", "074"};
            QTest::addRow("%s/5100", name.data()) << e << "5100" << QStringList{"A01"};
            // The test adds regime 4200 for A01 alone, so getting A01 for an empty regime shows
            // that the lookup fell back to 4200.
            QTest::addRow("%s/no regime is 4200", name.data()) << e << "" << QStringList{"A01"};
            // Pasted into the SQL text, the quote would end the string early; as a bound value it
            // simply matches nothing.
            QTest::addRow("%s/a quote is a character", name.data()) << e << "40'0" << QStringList{};
            // Taken as a LIKE pattern, this would match 4000, 4071 and 4200; compared as plain
            // text it finds no row.
            QTest::addRow("%s/no pattern", name.data()) << e << "4%" << QStringList{};
        }
    }
    void codesOfARegime()
    {
        TARVIX_ENGINE();
        QFETCH(QString, regime);
        QFETCH(QStringList, codes);
        test::TestServer server(engine);
        // No window is needed: the database is created and seeded here, then the lookup is called
        // directly. Column 0 of its result is the code, and column 1 must have text, which is
        // checked on the first row only when rows are expected.
        TARVIX_DB({
            const db::Database common = server.createCommon();
            addCodes(common);
            common.exec(
                QStringLiteral("INSERT INTO ASY_Regim_Aditional (Aditional_COD, Regim_COD) VALUES ('A01', '4200')"));
            const db::ResultSet rows = AdditionalCodes::forRegime(common, regime);
            QStringList found;
            for (int row = 0; row < rows.rowCount(); ++row)
                found << rows.value(row, 0).toString();
            QCOMPARE(found, codes);
            if (!codes.isEmpty())
                QVERIFY(!rows.value(0, 1).toString().isEmpty());
        });
    }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFrmAditional)
#include "tst_frm_aditional.moc"
