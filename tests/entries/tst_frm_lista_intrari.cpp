/*
 * Tests the list of import entries from its selection dialog to the commands that change the
 * stored entries. Each test fills a firm for one database engine, opens the list, selects an
 * entry, clicks a command, and compares three things: the messages shown, the rows in the
 * database, and what the list displays afterwards. Questions are answered from a script of message
 * box answers, which has to be installed before the click that asks. The windows and the script
 * are shared between tests, so cleanup() resets both after each data row.
 */
#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "entries/Frm_INTRARI.h"
#include "entries/logic/EntryListQuery.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Goes through the application's own date format, so the expected texts follow the same settings
// as the window instead of one fixed notation.
QString entryShownDate(int y, int m, int d)
{
    return tarvix::DisplayFormat::shortDate(QDate(y, m, d));
}

// Label2 is the line under the list that names the current selection. The label is not checked for
// null, so a renamed label would crash the test, not fail it.
QString entryStatusOf(const QWidget* list)
{
    return list->findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

// Each letter answers one question, in order: Y is Yes, N is No, and any other letter is Cancel.
// "C" therefore gives one Cancel, and an empty text gives an empty script, used where no question
// is expected.
void answerWith(const QString& letters)
{
    QList<MessageBox::ScriptedAnswer> answers;
    for (const QChar c : letters)
        answers << MessageBox::ScriptedAnswer{
            c == u'Y' ? MessageBox::Answer::Yes : (c == u'N' ? MessageBox::Answer::No : MessageBox::Answer::Cancel),
            QString()};
    MessageBox::installScript(answers);
}

// Opens nothing itself: it only finds an editor that a list command has opened. Null means that
// the command opened none, which the refusal tests rely on.
Frm_INTRARI* openEditor()
{
    return qobject_cast<Frm_INTRARI*>(WindowRegistry::instance().find(QStringLiteral("Frm_INTRARI")));
}

} // namespace

// The selection dialog and the list of import entries: columns and panes, and the commands that
// open, delete and validate entries (the contract every document list keeps:
// tests/app/tst_documentlists).
class TestFrmListaIntrari : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEntryWindows(WindowRegistry::instance()); }
    // Runs after every data row, failed ones included. Answers left in the script would be given
    // to the next test's questions, and an editor left open would be found by openEditor() as if
    // the next command had opened it.
    void cleanup()
    {
        MessageBox::installScript();
        WindowRegistry::instance().unload(QStringLiteral("Frm_INTRARI"));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Lista_Intrari"));
    }

    void showsEntries_data() { test::addEngineRows(); }
    void showsEntries()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        // Adds IMP-2, IMP-3 and IMP-4 beside the fixture's own IMP-1.
        test::addEntryListSample(f.firm);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(),
                 QStringLiteral("Lista Intrari Materii Prime / Materiale / Produse Finite / Diverse marfuri"));
        ui::DataGrid* grid = test::entryGrid(list);
        // The order is part of the check: the entries of 2024 come first, with IMP-2 of 2 May
        // before IMP-1 of 15 March, and those of 2023 follow.
        QCOMPARE(test::entryNumbersShown(list), (QStringList{"IMP-2", "IMP-1", "IMP-3", "IMP-4"}));
        // Of the 25 fields the first 19 are shown and the last 6 are hidden; the hidden ones can
        // still be read from the grid.
        QCOMPARE(grid->fieldCount(), 25);
        QCOMPARE(grid->frozenColumnCount(), 2);
        QVERIFY(!grid->allowUpdate() && !grid->allowAddNew() && !grid->allowDelete());
        // Rows are not coloured by what they hold.
        QVERIFY(!grid->events().rowStyle);
        auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
        // Has one item for each shown column, so the count equals the 19 visible fields; the loop
        // below checks that the two also agree in order.
        QCOMPARE(field->count(), 19);
        const QList<db::DocumentListColumn>& columns = entries::entryListColumns();
        // The four key fields must come first and in this order.
        const QStringList key{"DOCUMENT_NUMAR", "DOCUMENT_DATA", "COD_MAGAZIE", "COD_INTRARE"};
        // The grid, the column definitions and the field box are compared index by index: 0 to 15
        // are plain columns, 16 to 18 are check boxes, and from 19 on the columns are hidden and
        // need no heading or width. Names are compared in upper case because the engines may
        // return them in different case.
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(grid->fieldName(i).toUpper(), columns[i].field.toUpper());
            QCOMPARE(grid->column(i).hidden, i >= 19);
            if (i < key.size())
                QCOMPARE(grid->fieldName(i).toUpper(), key[i]);
            if (i >= 19)
                continue;
            QCOMPARE(grid->caption(i), columns[i].caption);
            // The designed width, wider where the heading or the widest value needs it.
            QVERIFY2(grid->columnWidthTwips(i) / 15 >= columns[i].widthTwips / 15, qPrintable(columns[i].caption));
            QCOMPARE(grid->column(i).checkBox, i >= 16);
            QCOMPARE(field->itemText(i), columns[i].caption);
        }
        QCOMPARE(grid->fieldName(16), QStringLiteral("Validat"));
        // Gives null for a name that is not there, so a misspelt name crashes at the first use.
        const auto button = [list](const char* name) {
            return list->findChild<ui::CommandButton*>(QLatin1String(name));
        };
        QVERIFY(!button("CmdAdauga")->isPlain());
        QCOMPARE(button("CmdAdauga")->toolTip(), QStringLiteral("Adauga un document nou"));
        QCOMPARE(button("CmdSterge")->backColour(), QColor(255, 128, 128));
        QCOMPARE(button("CmdScutire")->backColour(), QColor(255, 255, 0));
        // A command whose window does not exist yet waits, disabled, and says why.
        QVERIFY(!button("Cmd_DVV")->isEnabled());
        QVERIFY(!button("Cmd_DVV")->toolTip().isEmpty());
        QVERIFY(button("CmdValidare")->isEnabled() && button("CmdSterge")->isEnabled());
        // The blue hint under the selection says how the list sorts.
        const auto* hint = list->findChild<QLabel*>(QStringLiteral("Label3"));
        // Uses isVisibleTo() to ask whether the hint would show inside the list, whatever the
        // state of the windows around it.
        QVERIFY(hint && hint->isVisibleTo(list));
        QCOMPARE(hint->text(), QStringLiteral("*) click pe capul coloanei pentru sortare dupa acea coloana"));
        QVERIFY(hint->geometry().bottom() < grid->geometry().top());
        // Nothing has been selected yet, so this also proves that the list opens on its first row.
        QCOMPARE(entryStatusOf(list), QStringLiteral("Selectia curenta : IMP-2 - ") + entryShownDate(2024, 5, 2));

        // The selection as other windows take it: the key and the named fields.
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-4")));
        QCOMPARE(entryStatusOf(list), QStringLiteral("Selectia curenta : IMP-4 - ") + entryShownDate(2023, 1, 10));
        // The optional is empty when no entry is selected; it has to be checked before its fields
        // are read.
        const std::optional<entries::SelectedEntry> selected = list->selectedEntry();
        QVERIFY(selected);
        QCOMPARE(selected->key, (db::EntryKey{"IMP-4", QDate(2023, 1, 10), "M1", "MA"}));
        // IMP-4 is the sample's validated import entry, and other tests below count on that: it
        // refuses validation and keeps its cumulation mode.
        QVERIFY(selected->Validat && selected->isImport() && !selected->CumulPeDoc);
        // These seven values together identify the declaration group. The cumulation test builds a
        // neighbouring group that has 8 where this one ends in 7.
        QCOMPARE(selected->group(),
                 (db::DvGroupKey{"ROCT", "F1", "IM4", QDate(2023, 1, 12), "EUR", "CMR 1", QStringLiteral("7")}));
        QCOMPARE(selected->Regim, QStringLiteral("5300"));
    }

    // The list's "Vama" column, designed at 700 twips, shows a customs office code whole.
    void showsOfficeCodeWhole_data() { test::addEngineRows(); }
    void showsOfficeCodeWhole()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        test::ListedEntry office;
        office.codVama = QStringLiteral("ROBV0300");
        // The entry gets a key of its own, IMP-5, so that it can be selected by number; apart from
        // the office code it keeps the defaults of ListedEntry.
        test::addListedEntry(f.firm, {QStringLiteral("IMP-5"), QDate(2024, 6, 3), QStringLiteral("M1"),
                                      QStringLiteral("MA")}, office);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list);
        // Widths are measured below, so the window must really be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(list));
        ui::DataGrid* grid = test::entryGrid(list);
        // Looks the column up by its heading, so the test survives a change in column order. The
        // loop has no end check: a definition with the heading "Vama" must exist.
        int vama = 0;
        while (entries::entryListColumns().at(vama).caption != QStringLiteral("Vama"))
            ++vama;
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-5")));
        const QString shown = grid->cellText(grid->currentIndex().row(), vama);
        QCOMPARE(shown, QStringLiteral("ROBV0300"));
        // Measures the text in the grid's own font and leaves 4 pixels for the cell's edges. At 15
        // twips to the pixel, the designed 700 twips give only 46 pixels, so the column has to be
        // widened to pass.
        QVERIFY2(grid->fontMetrics().horizontalAdvance(shown) <= grid->columnWidth(vama) - 4,
                 qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(grid->columnWidth(vama))));
    }

    // The dialog offers the entries' years, newest first, and the three goods kinds; "OK" opens
    // the list with the choice, in the entry order whatever was chosen.
    void selection_data()
    {
        // An empty year or kind means that the box is left untouched, which must not restrict the
        // list.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " nothing") << engine << ""
                                             << "" << QStringList{"IMP-2", "IMP-1", "IMP-3", "IMP-4"};
            QTest::newRow(name + " year") << engine << "2023"
                                          << "" << QStringList{"IMP-3", "IMP-4"};
            QTest::newRow(name + " kind") << engine << ""
                                          << "MA" << QStringList{"IMP-1", "IMP-4"};
            // ALTELE stands for the kinds that have no choice of their own: of the two entries of
            // 2023, IMP-4 is MA and drops out, so IMP-3 remains.
            QTest::newRow(name + " year and other kinds") << engine << "2023"
                                                          << "ALTELE" << QStringList{"IMP-3"};
            QTest::newRow(name + " year and PF") << engine << "2024"
                                                 << "PF" << QStringList{"IMP-2"};
        }
    }
    void selection()
    {
        TARVIX_ENGINE();
        QFETCH(QString, year);
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        test::EntryFixture f(engine);
        test::addEntryListSample(f.firm);
        QWidget* dialog = WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Intrari"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Selectare"));
        auto* years = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("ComboFelMarfa"));
        // Both boxes start with nothing chosen, so clicking OK at once lists every entry.
        QCOMPARE(years->currentIndex(), -1);
        QCOMPARE(kinds->currentIndex(), -1);
        QStringList offered;
        for (int i = 0; i < years->count(); ++i)
            offered << years->itemText(i);
        // Each year is offered once although the sample has two entries in both 2024 and 2023.
        QCOMPARE(offered, (QStringList{"2024", "2023"}));
        if (!year.isEmpty())
            years->setCurrentIndex(years->findText(year));
        if (!kind.isEmpty())
            kinds->setCurrentIndex(kinds->findText(kind));
        // The dialog is deleted after OK, not necessarily during the click. The guarded pointer
        // turns null by itself, and QTRY_VERIFY keeps the event loop running until it does; the
        // plain dialog pointer must not be used after this.
        QPointer<QWidget> guard = dialog;
        test::click(dialog, QStringLiteral("CmdOK"));
        QTRY_VERIFY(guard.isNull());
        auto* list =
            qobject_cast<Frm_Lista_Intrari*>(WindowRegistry::instance().find(QStringLiteral("Frm_Lista_Intrari")));
        QVERIFY(list && list->isVisible());
        // Compared in order as well, since the choice must not change how the entries are sorted.
        QCOMPARE(test::entryNumbersShown(list), listed);
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A firm without entries offers only the current year.
    void selectionWithoutEntries_data() { test::addEngineRows(); }
    void selectionWithoutEntries()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        // Must run before the dialog is shown, because the test expects the years on offer to
        // reflect a firm that has no entries left.
        f.firm.exec(QStringLiteral("DELETE FROM Magazie_Antet"));
        QWidget* dialog = WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Intrari"));
        auto* years = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        QCOMPARE(years->count(), 1);
        QCOMPARE(years->itemText(0), QString::number(QDate::currentDate().year()));
        dialog->close();
    }

    // "Adauga", "Modificare" and "Vizualizare" open the real editor in their mode on the
    // selected entry; a validated entry is refused for modifying and opens to view.
    void editorModes_data()
    {
        // The mode column holds an EditorMode as a number, which leaves -1 free to mean that no
        // editor may open.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("validat");
        QTest::addColumn<int>("mode"); // -1: the editor does not open
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " add") << engine << "CmdAdauga" << 0 << int(EditorMode::Add);
            QTest::newRow(name + " modify") << engine << "CmdModificare" << 0 << int(EditorMode::Modify);
            QTest::newRow(name + " view") << engine << "CmdVizualizare" << 0 << int(EditorMode::View);
            // The same validated entry appears in two rows: modifying is refused, while viewing in
            // the next row still works.
            QTest::newRow(name + " modify validated") << engine << "CmdModificare" << 1 << -1;
            QTest::newRow(name + " view validated") << engine << "CmdVizualizare" << 1 << int(EditorMode::View);
        }
    }
    void editorModes()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, validat);
        QFETCH(int, mode);
        test::EntryFixture f(engine);
        // Set before the list is opened, so that the list reads the entry in the state under test.
        f.setValidated(validat);
        Frm_Lista_Intrari* list = test::openEntryList();
        test::click(list, command);
        Frm_INTRARI* editor = openEditor();
        // A refusal has two parts: no editor window exists, and the one message names the document
        // with its date.
        if (mode < 0) {
            QVERIFY(!editor);
            QCOMPARE(test::shownTexts(),
                     QStringList{QStringLiteral("Acest document : IMP-1 / ") + entryShownDate(2024, 3, 15)
                                 + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica")});
            return;
        }
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(int(editor->mode()), mode);
        // The header has exactly one row in every mode, adding included, where it belongs to the
        // new entry.
        QCOMPARE(editor->header()->rowCount(), 1);
        // For a new entry the number is not IMP-1, so it is checked only when an existing entry is
        // opened.
        if (mode != int(EditorMode::Add))
            QCOMPARE(editor->header()->value(0).toString(), QStringLiteral("IMP-1"));
        // The list remembers the mode in which it last opened the editor.
        QCOMPARE(int(list->lastEditorMode()), mode);
        QVERIFY(test::shownTexts().isEmpty());
    }

    // Commands that need a selected entry refuse an empty list.
    void emptyListRefuses_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        // Makes one row for each pair of engine and command, eight in all. CmdAdauga is left out
        // because adding needs no selected entry.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const char* command : {"CmdModificare", "CmdVizualizare", "CmdSterge", "CmdValidare"})
                QTest::newRow(TestServer::engineName(engine).toUtf8() + " " + command) << engine << command;
    }
    void emptyListRefuses()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        test::EntryFixture f(engine);
        // Asks for next year, in which the fixture has no entry. The list is therefore empty while
        // IMP-1 is still stored, and the count at the end can show that no command touched it.
        Frm_Lista_Intrari* list = test::openEntryList({QDate::currentDate().year() + 1, std::nullopt});
        QVERIFY(test::entryNumbersShown(list).isEmpty());
        test::click(list, command);
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati un document")});
        QVERIFY(!openEditor());
        QCOMPARE(f.headerCount(), 1);
    }

    // "Sterge" asks (No preselected); only Yes deletes, and the list reads its rows again even
    // after a view. A consumed entry is refused by the database and stays; a validated one is
    // refused before the question.
    void deleting_data()
    {
        // The shown column holds every text in the order it appears, the question as well as any
        // refusal after it.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("validat");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString date = entryShownDate(2024, 3, 15);
        const QString question = QStringLiteral("STERGETI ACEST DOCUMENT?\r\nIMP-1 - ") + date;
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " yes") << engine << "Y" << false << 0 << QStringList{question} << true;
            QTest::newRow(name + " no") << engine << "N" << false << 0 << QStringList{question} << false;
            QTest::newRow(name + " cancel") << engine << "C" << false << 0 << QStringList{question} << false;
            // Two texts are expected: the question is answered Yes first, and the refusal comes
            // only when the deletion is attempted.
            QTest::newRow(name + " consumed")
                << engine << "Y" << true << 0
                << QStringList{question, QStringLiteral("NU SE POATE STERGE\r\nDin aceast document s-a consumat")}
                << false;
            // No answer is scripted because the refusal must come before any question is asked.
            QTest::newRow(name + " validated")
                << engine << "" << false << 1
                << QStringList{QStringLiteral("Acest document : IMP-1 / ") + date
                               + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica")}
                << false;
        }
    }
    void deleting()
    {
        TARVIX_ENGINE();
        QFETCH(QString, answers);
        QFETCH(bool, consumed);
        QFETCH(int, validat);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        test::EntryFixture f(engine);
        test::addEntryListSample(f.firm);
        f.setValidated(validat);
        if (consumed)
            f.consume(2, Decimal(1));
        Frm_Lista_Intrari* list = test::openEntryList();
        // The sample makes IMP-2 the first row, so IMP-1 has to be selected explicitly; otherwise
        // the commands would act on the wrong entry.
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-1")));
        test::click(list, QStringLiteral("CmdVizualizare")); // a view does not keep the delete from re-reading
        WindowRegistry::instance().unload(QStringLiteral("Frm_INTRARI"));
        answerWith(answers);
        test::click(list, QStringLiteral("CmdSterge"));
        QCOMPARE(test::shownTexts(), shown);
        // Only the fixture's own entry is counted: the expected number is 1 although the sample
        // has added three more headers.
        QCOMPARE(f.headerCount(), deleted ? 0 : 1);
        // The three lines must go together with the header, or all stay with it.
        QCOMPARE(f.lineCount(), deleted ? 0 : 3);
        // The stored rows alone are not enough: the list must drop the entry without being opened
        // again, and must keep it when nothing was deleted.
        QCOMPARE(test::entryNumbersShown(list).contains(QStringLiteral("IMP-1")), !deleted);
    }

    // The cumulation mode, offered on the list's menu for the selected entry's declaration:
    // "OK" records the option chosen (normal when untouched) for the whole group, not beyond.
    void cumulationMode_data()
    {
        // The flag is the CumulPeDoc value expected for the whole group after OK: 0 for normal, 1
        // for per document.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("flag");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " untouched") << engine << "" << 0;
            QTest::newRow(name + " per document") << engine << "OpDocument" << 1;
        }
    }
    void cumulationMode()
    {
        TARVIX_ENGINE();
        QFETCH(QString, option);
        QFETCH(int, flag);
        test::EntryFixture f(engine);
        test::addEntryListSample(f.firm);
        test::ListedEntry group{QStringLiteral("IM"), 0, QStringLiteral("8"), QDate(2023, 1, 12)};
        // The two entries share one declaration but lie in different warehouses, M1 and M2, so the
        // change must reach the group and not just one warehouse.
        test::addListedEntry(f.firm, {"IMP-5", QDate(2023, 1, 11), "M1", "MA"}, group);
        test::addListedEntry(f.firm, {"IMP-6", QDate(2023, 1, 11), "M2", "MA"}, group);
        // The other groups hold the other mode; a validated entry (IMP-4) is read-only and keeps 0.
        f.firm.exec(QStringLiteral(
                        "UPDATE Magazie_Antet SET CumulPeDoc = 1 - ? WHERE Document_Numar NOT IN ('IMP-1', 'IMP-4')"),
                    {flag});
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(test::selectEntryRow(list, QStringLiteral("IMP-5")));
        // Triggers the action directly, without opening the menu that offers it.
        list->findChild<QAction*>(QStringLiteral("ActModCumulare"))->trigger();
        QPointer<QWidget> dialog = WindowRegistry::instance().find(QStringLiteral("Frm_Mod_Cumulare"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Selectie cumulare / doar pentru IM4"));
        // With no option clicked, OK must still record the normal mode and not leave the old
        // value.
        if (!option.isEmpty())
            test::click(dialog, option);
        test::click(dialog, QStringLiteral("CmdOK"));
        // Waits for the dialog to be deleted before the table is read, so that the result is
        // checked only once the dialog has finished.
        QTRY_VERIFY(dialog.isNull());
        const db::ResultSet rows = f.firm.query(
            QStringLiteral("SELECT Document_Numar, CumulPeDoc FROM Magazie_Antet ORDER BY Document_Numar"));
        QStringList flags;
        for (int row = 0; row < rows.rowCount(); ++row)
            flags << rows.value(row, 0).toString() + QLatin1Char('=') + rows.value(row, 1).toString();
        // IMP-5 and IMP-6 also start with this opposite value, so OK has to change them. In the
        // untouched case the flag is 0: both go from 1 to 0, while IMP-2 and IMP-3 stay at 1. A
        // write that is missing or reaches too far shows up either way.
        const QString other = QString::number(1 - flag);
        QCOMPARE(flags,
                 (QStringList{"IMP-1=0", "IMP-2=" + other, "IMP-3=" + other, "IMP-4=0",
                              "IMP-5=" + QString::number(flag), "IMP-6=" + QString::number(flag)}));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // "Validare" asks (Yes preselected): an import entry validates its whole declaration group,
    // any other entry itself alone; the list shows the new state at once. No or Cancel changes
    // nothing; a validated entry is refused before the question.
    void validating_data()
    {
        // The question column also takes the refusal text of the validated entry, since exactly
        // one text is expected in every row.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("validated"); // of IMP-5, IMP-6, IMP-7 and IMP-4 (validated before)
        const QString import = QStringLiteral("VALIDATI ACEST FEL DE INTRARE?\r\n");
        const QString domestic = QStringLiteral("VALIDATI ACEST DOCUMENT?\r\n");
        const QString tail = QStringLiteral("Daca validati acest document, nu se mai poate modifica");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // Validating IMP-5 takes IMP-6 along, as both are import entries of the same
            // declaration. IMP-4 is in every expected list because it was validated before.
            QTest::newRow(name + " import group") << engine << "IMP-5"
                                                  << "Y" << import + tail << QStringList{"IMP-4", "IMP-5", "IMP-6"};
            // IMP-7 is validated alone, and its question speaks of a document instead of a kind of
            // entry.
            QTest::newRow(name + " domestic alone") << engine << "IMP-7"
                                                    << "Y" << domestic + tail << QStringList{"IMP-4", "IMP-7"};
            QTest::newRow(name + " no") << engine << "IMP-5"
                                        << "N" << import + tail << QStringList{"IMP-4"};
            QTest::newRow(name + " cancel") << engine << "IMP-7"
                                            << "C" << domestic + tail << QStringList{"IMP-4"};
            QTest::newRow(name + " validated") << engine << "IMP-4"
                                               << ""
                                               << QStringLiteral("Acest document : IMP-4 / ")
                    + entryShownDate(2023, 1, 10) + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica")
                                               << QStringList{"IMP-4"};
        }
    }
    void validating()
    {
        TARVIX_ENGINE();
        QFETCH(QString, entry);
        QFETCH(QString, answers);
        QFETCH(QString, question);
        QFETCH(QStringList, validated);
        test::EntryFixture f(engine);
        test::addEntryListSample(f.firm);
        // IMP-5 and IMP-6 make one declaration group with IMP-4 … but for its number; IMP-7 is
        // domestic in the same group.
        test::ListedEntry group{QStringLiteral("IM"), 0, QString(), QDate(2023, 1, 12), QStringLiteral("5300")};
        test::addListedEntry(f.firm, {"IMP-5", QDate(2023, 1, 11), "M1", "MA"}, group);
        test::addListedEntry(f.firm, {"IMP-6", QDate(2023, 1, 11), "M2", "MA"}, group);
        // Changed only after IMP-5 and IMP-6 have been added, so the new origin RO, which makes
        // the entry domestic, applies to IMP-7 alone.
        group.provenienta = QStringLiteral("RO");
        group.dvData = QDate(2023, 1, 13);
        test::addListedEntry(f.firm, {"IMP-7", QDate(2023, 1, 11), "M1", "PF"}, group);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(test::selectEntryRow(list, entry));
        // Installed right before the command that asks, and after the list is open and the entry
        // selected.
        answerWith(answers);
        test::click(list, QStringLiteral("CmdValidare"));
        QCOMPARE(test::shownTexts(), QStringList{question});
        // Reads the whole table, so an entry validated by mistake outside the group shows up too.
        // The result is sorted by number, so the expected lists must be written in ascending
        // order.
        const db::ResultSet rows = f.firm.query(
            QStringLiteral("SELECT Document_Numar FROM Magazie_Antet WHERE Validat <> 0 ORDER BY Document_Numar"));
        QStringList stored;
        for (int row = 0; row < rows.rowCount(); ++row)
            stored << rows.value(row, 0).toString();
        QCOMPARE(stored, validated);
        // The list shows it at once, on the same entry.
        QCOMPARE(list->selectedEntry()->key.Document_Numar, entry);
        // Goes through every listed entry and compares its state with the stored one, without
        // opening the list again. This has to come after the check of the current entry, because
        // it moves the selection.
        for (const QString& number : test::entryNumbersShown(list)) {
            QVERIFY(test::selectEntryRow(list, number));
            QCOMPARE(list->selectedEntry()->Validat, validated.contains(number));
        }
    }

};

// Supplies main(); the .moc include has to follow because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestFrmListaIntrari)
#include "tst_frm_lista_intrari.moc"
