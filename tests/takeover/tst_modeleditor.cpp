/*
 * Drives the import model editor through typed values, key presses and clicks, then checks both
 * what the window shows and what the database tables hold. A test that opens the editor builds
 * ModelWindows first and ModelEditor second, so the editor is destroyed before the database
 * fixture under it. Message texts are read back through test::shownTexts, which lets a test
 * compare the wording and order of what the user was told. Windows come from the shared
 * WindowRegistry, so the registration in initTestCase has to run before a test opens one.
 */
#include "ModelWindowsFixture.h"

#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "takeover/Frm_Help.h"
#include "takeover/Frm_Structura_Fisiere.h"
#include "takeover/TakeoverRegistration.h"
#include "takeover/logic/ImportModelStore.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QLabel>
#include <QTest>

using namespace tarvix;
using test::ModelColumnRow;
using test::ModelWindows;
using MR = takeover::ImportModelRecords;
using ui::MessageBox;

namespace {

// The header boxes shown without their label shown beside them, on their left.
QStringList unlabelled(const QWidget* window)
{
    // Collects names in the order of the list below. An empty result means that each visible box
    // has a label, which is why the layout test compares it with an empty QStringList.
    QStringList found;
    // Each name must be the object name of a child widget, because the pointer from findChild is
    // used straight away. Renaming a box in the window means changing it here too.
    for (const char* name : {"NumeSalvare", "ModPreluare", "TipFisier", "ExtensieFisier", "SimbolPref", "FormatNr",
                             "DefaultLocation", "SortOrder", "DataBaseFormat", "DataBaseName", "TableName",
                             "Structura", "Delimitator", "ExistaCapTabel", "WorkSheetName"}) {
        const auto* box = window->findChild<QWidget*>(QLatin1String(name));
        // isVisibleTo tells whether the box would show if the window were shown, so the check does
        // not depend on the window being on screen. Boxes hidden by the current layout need no
        // label.
        if (!box->isVisibleTo(window))
            continue;
        bool labelled = false;
        // A label counts when it is visible, has text, ends left of the box, overlaps it
        // vertically and leaves a gap under 30 pixels. For a box starting at x = 120, a label
        // whose right edge is at 100 gives a gap of 20 and passes, while one ending at 90 gives 30
        // and does not. Geometry is relative to the parent widget, so the comparison holds only
        // for labels and boxes with the same parent.
        for (const QLabel* label : window->findChildren<QLabel*>())
            labelled = labelled
                || (label->isVisibleTo(window) && !label->text().isEmpty()
                    && label->geometry().right() < box->geometry().left()
                    && label->geometry().bottom() >= box->geometry().top()
                    && label->geometry().top() <= box->geometry().bottom()
                    && box->geometry().left() - label->geometry().right() < 30);
        if (!labelled)
            found << QLatin1String(name);
    }
    return found;
}

// Reads the items of the list and not the current text, so a value merely typed into an editable
// box does not count as offered.
QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there. The names and types given to QFETCH must therefore match those given to addColumn.
class TestModelEditor : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, not once for each data row.
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // The seven lists come from the shipped item files and offer every value the readers act on.
    void comboLists_data()
    {
        QTest::addColumn<QString>("combo");
        // The values are a minimum. The test looks for each of them, so further items in a list do
        // not make it fail.
        QTest::addColumn<QStringList>("needed");
        QTest::newRow("destination") << "ModPreluare" << QStringList{"IMPORT", "LIVRARE", "NECESAR"};
        QTest::newRow("kind") << "TipFisier" << QStringList{"TEXT", "EXCEL", "DATABASE"};
        QTest::newRow("numbers") << "FormatNr" << QStringList{"RO", "EN"};
        QTest::newRow("database") << "DataBaseFormat" << QStringList{"ACCESS"};
        QTest::newRow("structure") << "Structura" << QStringList{"DELIMITATA", "FIXA"};
        QTest::newRow("delimiter") << "Delimitator" << QStringList{"TAB", "SPATIU"};
        QTest::newRow("extension") << "ExtensieFisier" << QStringList{"txt", "csv", "xls", "xlsx", "mdb"};
    }
    void comboLists()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, needed);
        ModelWindows w(db::Engine::Sqlite);
        test::ModelEditor e(EditorMode::Add);
        QVERIFY(e.window);
        // The temporary byte array lives until the end of the full expression, so the character
        // pointer stays valid while the control is looked up and its items are copied.
        const QStringList items = comboItems(e.control<QComboBox>(combo.toLatin1().constData()));
        for (const QString& value : needed)
            QVERIFY2(items.contains(value), qPrintable(value));
    }

    // Choosing a destination table sets the row's header flag; choosing a field (typed in any
    // letter case) fills Format from its type and the greatest size from its length, Null for a
    // field without one. A table or field not in the list is refused.
    void fieldChoice_data()
    {
        // Runs the same five choices on both engines. The typed and field columns differ where the
        // stored name must take the spelling of the list and not that of the user.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("maxSize");
        QTest::addColumn<int>("header");
        // An invalid QVariant stands for a size that must be NULL in the database. The test
        // compares isNull on both sides first and compares numbers only when a size is expected.
        const QVariant none;
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            // The engine name in front of the row name keeps the ten row names distinct and shows
            // in a failure which database was in use.
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            // Table and field are both typed in lower case here, and the stored field must come
            // back as Cod_MA_PF.
            QTest::newRow(e + " line text") << engine << "IMPORT" << "magazie_continut" << "cod_ma_pf" << "Cod_MA_PF"
                                            << "TEXT" << none << 0;
            QTest::newRow(e + " line number") << engine << "IMPORT" << "Magazie_Continut" << "Cantitate"
                                              << "Cantitate" << "NUMBER" << none << 0;
            QTest::newRow(e + " header date") << engine << "IMPORT" << "Magazie_Antet" << "Document_Data"
                                              << "Document_Data" << "DATA" << none << 1;
            QTest::newRow(e + " delivery header") << engine << "LIVRARE" << "Iesiri_Antet" << "Document_Numar"
                                                  << "Document_Numar" << "TEXT" << none << 1;
            // The field is declared VARCHAR(20), so typing COD must store the name cod, the format
            // TEXT and a greatest size of 20.
            QTest::newRow(e + " field with a length") << engine << "NECESAR" << "Preluare_Lungime" << "COD" << "cod"
                                                      << "TEXT" << QVariant(20) << 0;
        }
    }
    // Fills one grid row cell by cell and then reads that row back from the database, so both the
    // lookups and the saving are covered.
    void fieldChoice()
    {
        TARVIX_ENGINE();
        QFETCH(QString, destination);
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, format);
        QFETCH(QVariant, maxSize);
        QFETCH(int, header);
        // The order of entry matters: the table is chosen before the field, as the fields on offer
        // belong to a table. Each wrong value is tried first and must be refused with a message. A
        // cell editor still open after that is closed with Escape, so the refused text cannot mix
        // with the next entry. The row is queried only after commitEdits has succeeded, because
        // edits still pending in the grid would not be in the table.
        TARVIX_DB({
            ModelWindows w(engine);
            // The shipped destination tables declare no field length: a table of the test's own,
            // offered for "NECESAR", has one.
            w.f.firm.exec(QStringLiteral("CREATE TABLE Preluare_Lungime (cod VARCHAR(20), nume TEXT)"));
            w.f.common.exec(QStringLiteral("INSERT INTO Cmb_Tabel (Tabel_Destinatie, Destinatia, Antet) "
                                           "VALUES ('Preluare_Lungime', 'NECESAR', 0)"));
            test::ModelEditor e(EditorMode::Add);
            QVERIFY(e.window);
            QVERIFY(test::newTextModel(e, QStringLiteral("Model 1"), destination));
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet")), 1);
            QVERIFY(test::enterIntoCell(*e.grid, 0, MR::NumarColoana, QStringLiteral("3")));
            QVERIFY(!test::enterIntoCell(*e.grid, 0, MR::TabelDestinatie, QStringLiteral("Tabel_Necunoscut")));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Selectati o valoare din lista"));
            if (QWidget* editor = e.grid->cellEditor())
                QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(test::enterIntoCell(*e.grid, 0, MR::TabelDestinatie, table));
            QCOMPARE(e.grid->cellValue(0, MR::Antet).toInt(), header);
            QVERIFY(!test::enterIntoCell(*e.grid, 0, MR::DestColumnName, QStringLiteral("Camp_Necunoscut")));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Selectati o valoare din lista"));
            if (QWidget* editor = e.grid->cellEditor())
                QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(test::enterIntoCell(*e.grid, 0, MR::DestColumnName, typed));
            QVERIFY(e.grid->commitEdits());
            const db::ResultSet rows = w.f.firm.query(
                QStringLiteral("SELECT Nume_Structura, Numar_Coloana, Antet, Dest_ColumnName, Format, Marime_Maxima, "
                               "Column_Header, Delimitator FROM StructuraPreluare"));
            QCOMPARE(rows.rowCount(), 1);
            QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("Model 1"));
            QCOMPARE(rows.value(0, 1).toInt(), 3);
            QCOMPARE(rows.value(0, 2).toInt(), header);
            QCOMPARE(rows.value(0, 3).toString(), field);
            QCOMPARE(rows.value(0, 4).toString(), format);
            QCOMPARE(rows.value(0, 5).isNull(), maxSize.isNull());
            if (!maxSize.isNull())
                QCOMPARE(rows.value(0, 5).toInt(), maxSize.toInt());
            QCOMPARE(rows.value(0, 6).toInt(), 0);
            QCOMPARE(rows.value(0, 7).toString(), QStringLiteral(";"));
        });
    }

    // The header shows the fields of the kind of file; the character positions are a fixed
    // text's only. A text without a structure says so at once and keeps the grid hidden.
    void layouts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QStringList>("shownFields");
        QTest::addColumn<QStringList>("hiddenFields");
        // True where the grid must show the CaracterInceput and CaracterSfirsit columns, which of
        // these four rows is the fixed text alone.
        QTest::addColumn<bool>("positions");
        QTest::newRow("fixed text") << "TEXT" << "FIXA" << QStringList{"Structura", "ExistaCapTabel", "SchemaIni", "SortOrder"}
                                    << QStringList{"Delimitator", "TableName", "WorkSheetName"} << true;
        QTest::newRow("delimited text") << "TEXT" << "DELIMITATA"
                                        << QStringList{"Structura", "Delimitator", "SchemaIni", "SortOrder"}
                                        << QStringList{"TableName", "WorkSheetName", "DataBaseFormat"} << false;
        // The structure is empty for a workbook and for a database because the test types one only
        // when the kind is TEXT.
        QTest::newRow("workbook") << "EXCEL" << "" << QStringList{"WorkSheetName", "SortOrder"}
                                  << QStringList{"Structura", "SchemaIni", "TableName", "Delimitator"} << false;
        QTest::newRow("database") << "DATABASE" << ""
                                  << QStringList{"DataBaseFormat", "DataBaseName", "TableName", "SortOrder"}
                                  << QStringList{"Structura", "SchemaIni", "WorkSheetName"} << false;
    }
    // Starts from an empty editor, whose grid is hidden, and chooses the kind as a user would.
    // Labels are checked before and after the choice, since the choice changes which boxes are
    // visible.
    void layouts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, structure);
        QFETCH(QStringList, shownFields);
        QFETCH(QStringList, hiddenFields);
        QFETCH(bool, positions);
        ModelWindows w(db::Engine::Sqlite);
        test::ModelEditor e(EditorMode::Add);
        QVERIFY(e.window);
        QVERIFY(!e.grid->isVisibleTo(e.window));
        QCOMPARE(unlabelled(e.window), QStringList());
        e.type("TipFisier", kind);
        // Choosing TEXT alone must give exactly one message and leave the grid hidden. Only the
        // structure typed next brings the grid up, whereas the other kinds show it without this
        // step.
        if (kind == QLatin1String("TEXT")) {
            QCOMPARE(test::shownTexts(), QStringList{"Structura  -  Obligatoriu de completat !"});
            QVERIFY(!e.grid->isVisibleTo(e.window));
            e.type("Structura", structure);
        }
        QVERIFY(e.grid->isVisibleTo(e.window));
        for (const QString& name : shownFields)
            QVERIFY2(e.shown(name.toLatin1().constData()), qPrintable(name));
        for (const QString& name : hiddenFields)
            QVERIFY2(!e.shown(name.toLatin1().constData()), qPrintable(name));
        // isFieldHidden is negated so that it can be compared with the expected visibility. Both
        // columns are checked because they must appear and disappear together.
        QCOMPARE(!e.grid->isFieldHidden(MR::CaracterInceput), positions);
        QCOMPARE(!e.grid->isFieldHidden(MR::CaracterSfirsit), positions);
        QCOMPARE(unlabelled(e.window), QStringList());
    }

    // A destination field's type letter gives the column's Format; another letter keeps it.
    void formatOfTypeLetter_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << "T" << "TEXT";
        QTest::newRow("number") << "N" << "NUMBER";
        QTest::newRow("date") << "D" << "DATA";
        QTest::newRow("flag") << "B" << "BOOLEAN";
        // An unknown letter, a lower-case one and an empty text share one expected result. The
        // match is therefore case-sensitive: N gives NUMBER, but n keeps the earlier format.
        QTest::newRow("other letter") << "X" << "TEXT-KEPT";
        QTest::newRow("lower case") << "n" << "TEXT-KEPT";
        QTest::newRow("none") << "" << "TEXT-KEPT";
    }
    // Calls the static function directly, so it needs neither a window nor a database. TEXT-KEPT
    // is passed as the current format because no letter produces it, so getting it back proves
    // that the value was kept and not derived.
    void formatOfTypeLetter()
    {
        QFETCH(QString, letter);
        QFETCH(QString, format);
        QCOMPARE(takeover::ImportModelStore::formatOfTypeLetter(letter, QStringLiteral("TEXT-KEPT")).toString(), format);
    }

    // Entering the grid without a destination asks for it and stores nothing.
    void destinationRequiredForTheGrid_data() { test::addEngineRows(); }
    // The kind is EXCEL because it needs no structure, which leaves the missing destination as the
    // only thing to report. The count of 0 shows that the header was not stored either, although a
    // name had already been typed.
    void destinationRequiredForTheGrid()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ModelWindows w(engine);
            test::ModelEditor e(EditorMode::Add);
            QVERIFY(e.window);
            e.type("NumeSalvare", QStringLiteral("Fara destinatie"));
            e.type("TipFisier", QStringLiteral("EXCEL"));
            e.enterGrid();
            QCOMPARE(test::shownTexts(), QStringList{"Mod preluare  -  Obligatoriu de completat !"});
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet")), 0);
        });
    }

    // Leaving the structure with neither a structure nor a kind asks for both, one after the
    // other; the grid stays hidden.
    void structureAndKindRequired()
    {
        ModelWindows w(db::Engine::Sqlite);
        test::ModelEditor e(EditorMode::Add);
        QVERIFY(e.window);
        // Typing an empty text is enough to trigger the check, and the kind has not been touched
        // since the editor opened.
        e.type("Structura", QString());
        // The extra parentheses keep the preprocessor from splitting the list at its comma, since
        // braces do not protect macro arguments. The lists are compared element by element, so the
        // structure message has to come first.
        QCOMPARE(test::shownTexts(), (QStringList{"Structura  -  Obligatoriu de completat !",
                                                  "Tip Fisier  -  Obligatoriu de completat !"}));
        QVERIFY(!e.grid->isVisibleTo(e.window));
    }

    // A model changed in the editor: its rename carries its column rows along; its header rows
    // come first when it is opened again; a header change not saved is dropped by Esc in the
    // grid and on closing. F1 opens the help at the editor's topic.
    void existingModel_data() { test::addEngineRows(); }
    // Follows one stored model through opening, renaming, a change undone with Esc and a change
    // abandoned by closing.
    void existingModel()
    {
        TARVIX_ENGINE();
        // The inner block destroys the editor before the final queries, so they see what is left
        // after closing. The rename is saved by CmdUpdate, and both column rows must then be found
        // under the new name. FormatNr is set to EN twice: the first time Esc in the grid brings
        // RO back, the second time the window closes without saving. The database must still hold
        // RO at the end.
        TARVIX_DB({
            ModelWindows w(engine);
            w.storeTextModel(QStringLiteral("Factura"), QStringLiteral("IMPORT"), QStringLiteral("TAB"),
                             {{2, QStringLiteral("Magazie_Continut"), QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"), 0},
                              {1, QStringLiteral("Magazie_Antet"), QStringLiteral("Document_Numar"),
                               QStringLiteral("TEXT"), 1}});
            {
                test::ModelEditor e(EditorMode::Modify, QStringLiteral("Factura"));
                QVERIFY(e.window);
                QCOMPARE(e.control<QComboBox>("Delimitator")->currentText(), QStringLiteral("TAB"));
                QCOMPARE(e.grid->cellValue(0, MR::DestColumnName).toString(), QStringLiteral("Document_Numar"));
                QCOMPARE(e.grid->cellValue(1, MR::DestColumnName).toString(), QStringLiteral("Cod_MA_PF"));
                QTest::keyClick(e.control("NumeSalvare"), Qt::Key_F1);
                auto* help = qobject_cast<Frm_Help*>(ui::WindowRegistry::instance().find(QStringLiteral("Frm_Help")));
                QVERIFY(help);
                QVERIFY(help->findChild<QLineEdit*>(QStringLiteral("Txt_Adresa"))->text().endsWith("/Help.htm#G0002"));
                e.type("NumeSalvare", QStringLiteral("Factura Noua"));
                test::click(e.window, QStringLiteral("CmdUpdate"));
                QCOMPARE(e.window->columns()->rowCount(), 2);
                e.type("FormatNr", QStringLiteral("EN"));
                QTest::keyClick(e.grid, Qt::Key_Escape);
                QCOMPARE(e.control<QComboBox>("FormatNr")->currentText(), QStringLiteral("RO"));
                e.type("FormatNr", QStringLiteral("EN"));
                e.window->close();
            }
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraPreluare WHERE Nume_Structura = ?"),
                             {QStringLiteral("Factura Noua")}),
                     2);
            QCOMPARE(w.f.firm.scalar(QStringLiteral("SELECT Format_Nr FROM StructuraFisiereAntet")).toString(),
                     QStringLiteral("RO"));
        });
    }

    // A stored model reads back typed: header columns first, then by column number, a size
    // and positions left empty read as none; a model saved whole replaces the stored one.
    void storedModelReadsBack_data() { test::addEngineRows(); }
    // Tests load and save of ImportModelStore without opening the editor, comparing typed fields
    // where the other tests read cells or raw query results.
    void storedModelReadsBack()
    {
        TARVIX_ENGINE();
        // The model is stored as Factura but loaded as factura, so the lookup ignores letter case;
        // a name not stored gives an empty optional. The copy then loses its header column, and
        // the remaining one gets a size, a group flag and a formula. Comparing the whole reloaded
        // model catches a field that save or load leaves out. The count of 1 instead of 2 shows
        // that saving removed the old column rows and did not add to them.
        TARVIX_DB({
            ModelWindows w(engine);
            w.storeTextModel(QStringLiteral("Factura"), QStringLiteral("IMPORT"), QStringLiteral("SPATIU"),
                             {{2, QStringLiteral("Magazie_Continut"), QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"), 0},
                              {1, QStringLiteral("Magazie_Antet"), QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), 1}});
            const std::optional<takeover::ImportModel> stored =
                takeover::ImportModelStore::load(w.f.firm, QStringLiteral("factura"));
            QVERIFY(stored);
            QCOMPARE(stored->Nume_Structura, QStringLiteral("Factura"));
            QCOMPARE(stored->Tip_Fisier, QStringLiteral("TEXT"));
            QCOMPARE(stored->Structura, QStringLiteral("DELIMITATA"));
            QCOMPARE(stored->Delimitator, QStringLiteral("SPATIU"));
            QCOMPARE(stored->Format_Nr, QStringLiteral("RO"));
            QVERIFY(!stored->Column_Header);
            QCOMPARE(stored->columns.size(), 2);
            QCOMPARE(stored->columns.at(0).Dest_ColumnName, QStringLiteral("Document_Numar"));
            QVERIFY(stored->columns.at(0).Antet);
            QCOMPARE(stored->columns.at(1).Numar_Coloana, 2);
            QVERIFY(!stored->columns.at(1).Marime_Maxima && !stored->columns.at(1).Caracter_Inceput);
            QVERIFY(!takeover::ImportModelStore::load(w.f.firm, QStringLiteral("Alt model")));

            takeover::ImportModel changed = *stored;
            changed.Column_Header = true;
            changed.Sort_Order = QStringLiteral("ORDER BY F1");
            changed.columns.removeFirst();
            changed.columns[0].Marime_Maxima = 20;
            changed.columns[0].GRUP = true;
            changed.columns[0].FORMULA = QStringLiteral("SUM");
            takeover::ImportModelStore::save(w.f.firm, changed);
            QCOMPARE(takeover::ImportModelStore::load(w.f.firm, QStringLiteral("Factura")), std::optional(changed));
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut")), 1);
        });
    }
};

// Supplies main with the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestModelEditor)
#include "tst_modeleditor.moc"
