#include "ReferenceData.h"

#include "support/Click.h"
#include "support/FirmDatabases.h"

#include "app/WindowCatalog.h"
#include "core/Decimal.h"
#include "core/XlsxReader.h"
#include "database/RecordSet.h"
#include "lookup/ColumnSearchResult.h"
#include "lookup/Frm_CautareTabele.h"
#include "database/DbValue.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainWindowRegistration.h"
#include "reference/Frm_Actualizari_Generale.h"
#include "reference/Frm_UM_Supl.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/GridDropDown.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"
#include "session/AppState.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::FirmDatabases;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// The session with the reference rows, and the editor opened on one table.
struct Editor {
    explicit Editor(Engine engine) : session(engine) { test::addReferenceRows(session.common, session.firm); }

    Frm_Actualizari_Generale* open(int type)
    {
        window = qobject_cast<Frm_Actualizari_Generale*>(WindowRegistry::instance().open(ReferenceTableRequest{type}));
        grid = window ? window->findChild<DataGrid*>(QStringLiteral("Grid_Actualizare")) : nullptr;
        return window;
    }
    int rowOf(const QString& code) const
    {
        for (int row = 0; row < grid->recordCount(); ++row)
            if (grid->cellValue(row, 0).toString() == code)
                return row;
        return -1;
    }
    int addRow() const { return grid->recordCount(); }
    QVariant stored(const db::Database& db, const QString& sql, const QVariantList& params = {}) const
    {
        return db.scalar(sql, params);
    }

    FirmDatabases session;
    QPointer<Frm_Actualizari_Generale> window;
    DataGrid* grid = nullptr;
};

// Types into a cell as the user does: F2, the text, Enter. False when no editor opened.
bool type(DataGrid* grid, int row, int column, const QString& text)
{
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->cellEditor();
    if (!editor)
        return false;
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    if (!line)
        return false;
    line->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(line, char(c.unicode()));
        else // a letter the test keyboard has no key for, typed as its text
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// Clicks a cell with the mouse once it is the current cell (a check box toggles, a button
// column's button is pressed).
void clickCell(DataGrid* grid, int row, int column)
{
    grid->setCurrentCell(row, column);
    grid->scrollTo(grid->viewIndex(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->viewIndex(row, column)).center());
    QCoreApplication::processEvents();
}

void clickHeading(DataGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    grid->scrollTo(grid->viewIndex(0, column));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    QCoreApplication::processEvents();
}

QStringList visibleCaptions(DataGrid* grid)
{
    QStringList captions;
    for (int column : grid->visibleColumnsInOrder())
        captions << grid->caption(column);
    return captions;
}

QStringList shown()
{
    QStringList texts;
    for (const MessageBox::Shown& box : MessageBox::log())
        texts << box.text;
    return texts;
}

const QString kNotInList = QStringLiteral("Selectati o valoare din lista");

} // namespace

class TestFrmActualizariGenerale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceEditorWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        MessageBox::removeScript();
        ui::DesktopService::removeHandler();
    }

    // Every table opens under its caption with its columns, the rows of its database (the
    // guarantee letters of the firm and of brokers, the reports with a second description) and
    // the lists its columns take their codes from.
    void eachTableOpensWithItsLayout_data() { test::addEngineRows(); }
    void eachTableOpensWithItsLayout()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        const QStringList articleColumns = {
            "COD",           "Descriere RO", "Descriere alta limba", "UM Baza", "Cod vamal    11 caractere",
            "Greutate Neta", "Pret Unitar"};
        const struct {
            int type;
            QString caption;
            QStringList columns;
            int rows;
            QMap<int, int> lists; // column -> rows of its list
        } tables[] = {
            {0, "ACTUALIZARI GENERALE: FEL MARFURI", {"COD", "FEL MARFURI"}, 4, {}},
            {1, "ACTUALIZARI GENERALE: MAGAZII", {"COD", "MAGAZIE", "LOCATIE"}, 1, {}},
            {2, "ACTUALIZARI GENERALE: PARTENERI EXTERNI", {}, 2, {}},
            {3,
             "ACTUALIZARI GENERALE: MATERII PRIME",
             articleColumns + QStringList{"Tara Origine", "UM Suplimentare"},
             2,
             {}},
            {4, "ACTUALIZARI GENERALE: PRODUSE FINITE", articleColumns + QStringList{"UM Suplimentare"}, 1, {}},
            {5,
             "ACTUALIZARI GENERALE: ALTE MARFURI",
             articleColumns + QStringList{"Grupa", "UM Suplimentare"},
             1,
             {{7, 2}}},
            {6, "ACTUALIZARI RESTRICTII: TIP RESTRICTII", {"TIP Restrictie", "Descriere", "Mod Reducere"}, 2, {}},
            {7,
             "ACTUALIZARI RESTRICTII: NOTE RESTRICTII",
             {"COD", "Descriere", "Detalii Text", "Cadru Legal", "Exceptii"},
             2,
             {}},
            {8,
             "ACTUALIZARI RESTRICTII: RESTRICTII COD VAMAL",
             {"HS COD", "TIP", "NOTA", "Aplica la", "Aditional", "Inceput", "Sfirsit"},
             4,
             {{1, 2}, {2, 2}}},
            {9,
             "MANOPERA PRODUSE FINITE",
             {"COD PF", "Data Inceput", "Data Sfarsit", "Pret Unitar", "Cod Beneficiar"},
             1,
             {{0, 1}, {4, 2}}},
            {10,
             "Actualizare Scrisori de Garantie",
             {"Cod Fiscal Garant", "SG Numar", "Data Inceput", "Data Sfarsit", "SUMA", "Banca Emitenta", "Este anulata",
              "SG Comisionar"},
             2,
             {}},
            {11, "Actualizare Autorizatii", {"Numar Aut.", "Data", "ExpiraLa", "Emitent", "TIP", "Observatii"}, 1, {}},
            {12, "ACTUALIZARI GENERALE: FEL MARFA EXPORT", {"Cod fel marfa", "Descriere"}, 1, {}},
            {13,
             "Actualizare Rapoarte",
             {"Report ID", "Report Name", "Report Descriere", "Report Descriere Suplimentare"},
             1,
             {}},
        };
        for (const auto& t : tables) {
            const QByteArray what = QByteArray::number(t.type);
            QVERIFY2(e.open(t.type), what);
            QCOMPARE(e.window->windowTitle(), t.caption);
            QCOMPARE(e.grid->recordCount(), t.rows);
            if (!t.columns.isEmpty())
                QCOMPARE(visibleCaptions(e.grid), t.columns);
            for (int column = 0; column < e.grid->fieldCount(); ++column) {
                const auto& list = e.grid->column(column).dropDown;
                QVERIFY2(bool(list) == t.lists.contains(column), what + " column " + QByteArray::number(column));
                if (list) {
                    QCOMPARE(list->rowCount(), t.lists.value(column));
                    QCOMPARE(list->captions, (QStringList{"Cod", "Descriere"}));
                }
            }
            auto* dataView = e.window->findChild<QAbstractButton*>(QStringLiteral("CmdDataView"));
            QCOMPARE(dataView->isVisibleTo(e.window), t.type == 2);
            QCOMPARE(e.grid->isTransposed(), t.type == 2);
            QCOMPARE(e.grid->allowAddNew(), t.type != 13);
            QCOMPARE(e.grid->column(3).locked, t.type == 3); // the raw materials' base unit opens locked
            WindowRegistry::instance().unload(QStringLiteral("Frm_Actualizari_Generale"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!e.window);
        }

        // A larger screen widens the grid by its extra width and moves the buttons down by its
        // extra height; the goods kinds' description keeps the width taken from the design.
        AppState::instance().LayoutExtraWidth = 1500;
        AppState::instance().LayoutExtraHeight = 600;
        QVERIFY(e.open(12));
        QCOMPARE(e.grid->x(), ui::twips(500));
        QCOMPARE(e.grid->width(), ui::twips(6000 + 1500));
        QCOMPARE(e.window->findChild<QWidget*>(QStringLiteral("CmdPrint"))->y(), ui::twips(7560 + 600));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Actualizari_Generale"));
        QVERIFY(e.open(0));
        QCOMPARE(e.grid->columnWidthTwips(1), ui::twips(8335) * 15); // to the pixel
        AppState::instance().LayoutExtraWidth = 0;
        AppState::instance().LayoutExtraHeight = 0;

        // The guarantee letters of another firm are never shown.
        e.open(10);
        QCOMPARE(e.rowOf(QStringLiteral("RO300")), -1);
        QVERIFY(e.rowOf(QStringLiteral("RO200")) >= 0);
        // The partners show their fields as rows first; the button switches the view.
        e.open(2);
        QCOMPARE(e.grid->caption(0), QStringLiteral("Cod_Partener"));
        test::click(e.window, QStringLiteral("CmdDataView"));
        QVERIFY(!e.grid->isTransposed());
        QCOMPARE(e.window->findChild<QAbstractButton*>(QStringLiteral("CmdDataView"))->text(),
                 QStringLiteral("Vizualizare Inversata"));
    }

    // The main menu's items open the editor on their tables.
    void menuItemsOpenTheirTables_data() { test::addEngineRows(); }
    void menuItemsOpenTheirTables()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        auto& registry = WindowRegistry::instance();
        registerMainWindow(registry);
        QPointer<Frm_Meniu_Principal> main = registry.load<Frm_Meniu_Principal>(QStringLiteral("Frm_Meniu_Principal"));
        QVERIFY(main);
        const struct {
            const char* item;
            const char* caption;
        } items[] = {
            {"Actualizari_Magazii", "ACTUALIZARI GENERALE: MAGAZII"},
            {"RestrictiiHS", "ACTUALIZARI RESTRICTII: RESTRICTII COD VAMAL"},
            {"Manopera", "MANOPERA PRODUSE FINITE"},
            {"ActualizareSG", "Actualizare Scrisori de Garantie"},
            {"ActualizareFelMarfaEXP", "ACTUALIZARI GENERALE: FEL MARFA EXPORT"},
            {"Rep_Description", "Actualizare Rapoarte"},
        };
        for (const auto& i : items) {
            auto* action = main->findChild<QAction*>(QLatin1String(i.item));
            QVERIFY2(action, i.item);
            emit qobject_cast<QMenu*>(action->parent())->aboutToShow();
            QVERIFY2(action->isEnabled(), i.item);
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* editor = registry.find(QStringLiteral("Frm_Actualizari_Generale"));
            QVERIFY2(editor && editor->isVisible(), i.item);
            QCOMPARE(editor->windowTitle(), QLatin1String(i.caption));
        }
        QVERIFY(MessageBox::log().isEmpty());
    }

    // Ctrl+F searches the current column through the column search and shows the rows found,
    // under the table's rules; a heading click or "Toate inregistrarile" shows the whole table
    // again, the grid where it was; closing lets go of the rows found.
    void columnSearchAndTheWholeTableAgain_data() { test::addEngineRows(); }
    void columnSearchAndTheWholeTableAgain()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        app::registerAllWindows(WindowRegistry::instance());
        QVERIFY(e.open(3));
        const QRect placed = e.grid->geometry();
        e.grid->setCurrentCell(0, 1);
        QString caption;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = WindowRegistry::instance().find(QStringLiteral("FRM_cautare"));
            QVERIFY(dialog && dialog->isVisible());
            caption = dialog->windowTitle();
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("StringDeCautat")), QStringLiteral("ATA"));
            QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {},
                              QPoint(10, 10));
        });
        QTest::keyClick(e.grid, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(caption, QStringLiteral("Caut in coloana: [Denumire_RO]"));
        QCOMPARE(e.grid->recordCount(), 1);
        QCOMPARE(e.grid->cellValue(0, 0).toString(), QStringLiteral("MP2"));

        // The rows found keep the table's rules: the customs code is normalised on saving.
        QVERIFY(type(e.grid, 0, 4, QStringLiteral("85171200")));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(
            e.stored(e.session.firm, QStringLiteral("SELECT Cod_Vamal FROM MA_PF WHERE Cod_MA_PF = 'MP2'")).toString(),
            QStringLiteral("85171200000"));

        // Excel takes the whole table.
        QList<QUrl> opened;
        ui::DesktopService::installHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        test::click(e.window, QStringLiteral("Cmd_Excel"));
        QCOMPARE(opened.size(), 1);
        const XlsxReader::Rows sheet = XlsxReader::readSheet(opened.first().toLocalFile());
        QFile::remove(opened.first().toLocalFile());
        QCOMPARE(sheet.size(), 1 + 2);
        QCOMPARE(sheet.first().first(), QStringLiteral("Cod_MA_PF"));

        clickHeading(e.grid, 1); // by the description: Ata, Tesatura
        QCOMPARE(e.grid->recordCount(), 2);
        QCOMPARE(e.grid->cellValue(0, 0).toString(), QStringLiteral("MP2"));
        clickHeading(e.grid, 8); // where the units button of other articles stands: nothing
        QCOMPARE(e.grid->cellValue(0, 0).toString(), QStringLiteral("MP2"));
        for (int i = 0; i < 2; ++i)
            test::click(e.window, QStringLiteral("CmdToateInreg"));
        QCOMPARE(e.grid->cellValue(0, 0).toString(), QStringLiteral("MP1"));
        QCOMPARE(e.grid->geometry(), placed);
        QCOMPARE(e.grid->caption(9), QStringLiteral("UM Suplimentare"));

        e.window->close();
        QVERIFY(!lookup::ColumnSearchResult::instance().isOpen());
        QVERIFY(MessageBox::log().isEmpty());
    }

    // A code typed into a column with a list must be one of the list's codes (in any case,
    // Romanian letters included); any other is refused with the list opened, and not stored.
    void valueNotInListIsRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toLatin1();
            QTest::addRow("%s/group not in the list", name.data()) << engine << 5 << "AL1" << 7 << "XX" << QString();
            QTest::addRow("%s/raw materials are no other goods", name.data())
                << engine << 5 << "AL1" << 7 << "ma" << QString();
            QTest::addRow("%s/group in other case", name.data()) << engine << 5 << "AL1" << 7 << "șt"
                                                                 << "ȘT";
            QTest::addRow("%s/restriction type", name.data()) << engine << 8 << "0101" << 1 << "cer"
                                                              << "CER";
            QTest::addRow("%s/restriction note not in the list", name.data())
                << engine << 8 << "0101" << 2 << "N9" << QString();
            QTest::addRow("%s/beneficiary not a partner", name.data())
                << engine << 9 << "PF1" << 4 << "P9" << QString();
        }
    }
    void valueNotInListIsRefused()
    {
        TARVIX_ENGINE();
        QFETCH(int, table);
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Editor e(engine);
        QVERIFY(e.open(table));
        const int row = e.rowOf(code);
        QVERIFY(row >= 0);
        const QVariant before = e.grid->cellValue(row, column);
        QVERIFY(type(e.grid, row, column, typed));
        if (stored.isEmpty()) {
            QCOMPARE(shown(), QStringList{kNotInList});
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("Mesaj"));
            auto* list = qobject_cast<QComboBox*>(e.grid->cellEditor());
            QVERIFY(list); // the cell stays open on its list for the user to pick from
            QVERIFY(list->view()->isVisible());
            list->hidePopup();
            QTest::keyClick(list, Qt::Key_Escape);
            QVERIFY(e.grid->commitEdits());
            QCOMPARE(e.grid->cellValue(row, column).toString(), before.toString());
        } else {
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shown().join('|')));
            QVERIFY(e.grid->commitEdits());
            QCOMPARE(e.grid->cellValue(row, column).toString(), stored);
        }
        e.window->close();
        // What the tables hold: the typed code only when it was in the list.
        const QString sql = table == 5 ? QStringLiteral("SELECT Grupa FROM MA_PF WHERE Cod_MA_PF = 'AL1'")
            : table == 8               ? QStringLiteral("SELECT %1 FROM REST_HS WHERE HS_Code = '0101'")
                               .arg(column == 1 ? QStringLiteral("Tip_Cod") : QStringLiteral("Nota_Cod"))
                         : QStringLiteral("SELECT Cod_Beneficiar FROM PF_Manopera WHERE Cod_MA_PF = 'PF1'");
        const db::Database& db = table == 8 ? e.session.common : e.session.firm;
        QCOMPARE(e.stored(db, sql).toString(), stored.isEmpty() ? before.toString() : stored);
    }

    // A code of a code list typed into a reference table is checked where it is typed, as the
    // document grids check theirs (the grid-cell lookup): an article's customs code in today's
    // tariff (eight characters taken as the combined nomenclature), its country of origin and a
    // partner's country code in the countries' list. A code found is stored as the list spells
    // it; an unknown one is named ("NU GASESC") and the pick list opens: the row the user
    // leaves it on is taken, never the unknown code.
    void codesAreCheckedWhereTheyAreTyped_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("stored");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toLatin1();
            // The pick lists open on their first rows: the tariff's first code, the first country.
            QTest::addRow("%s/unknown customs code", name.data())
                << engine << 3 << "MP2" << 4 << "99999999999" << false << "01012100000";
            QTest::addRow("%s/customs code of eight", name.data())
                << engine << 3 << "MP2" << 4 << "84713000" << true << "84713000000";
            QTest::addRow("%s/unknown country of origin", name.data()) << engine << 3 << "MP2" << 8 << "XX" << false
                                                                       << "AD";
            QTest::addRow("%s/country of origin", name.data()) << engine << 3 << "MP2" << 8 << "cn" << true << "CN";
            QTest::addRow("%s/unknown partner country", name.data()) << engine << 2 << "P1" << 6 << "XX" << false
                                                                     << "AD";
            QTest::addRow("%s/partner country", name.data()) << engine << 2 << "P1" << 6 << "de" << true << "DE";
        }
    }
    void codesAreCheckedWhereTheyAreTyped()
    {
        TARVIX_ENGINE();
        QFETCH(int, table);
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, known);
        QFETCH(QString, stored);
        Editor e(engine);
        app::registerAllWindows(WindowRegistry::instance());
        QVERIFY(e.open(table));
        const int row = e.rowOf(code);
        QVERIFY(row >= 0);
        e.grid->setCurrentCell(row, column);
        QTest::keyClick(e.grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(e.grid->cellEditor());
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, typed);
        // An unknown code opens the pick list; the user leaves it on the row it shows.
        bool listShown = false;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* list = qobject_cast<lookup::Frm_CautareTabele*>(WindowRegistry::instance().find(
                QStringLiteral("Frm_CautareTabele")));
            if (list && list->isVisible()) {
                listShown = true;
                list->close();
            }
        });
        closer.start();
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        closer.stop();
        QCOMPARE(listShown, !known);
        QCOMPARE(shown(), known ? QStringList{} : QStringList{QStringLiteral("NU GASESC : ") + typed});
        QCOMPARE(e.grid->cellValue(row, column).toString(), stored);
        QVERIFY2(e.grid->commitEdits(), qPrintable(shown().join('|')));
        e.window->close();
        const QString sql = table == 2
            ? QStringLiteral("SELECT Cod_Tara_Partener FROM Furnizori WHERE Cod_Partener = ?")
            : QStringLiteral("SELECT %1 FROM MA_PF WHERE Cod_MA_PF = ?")
                  .arg(column == 4 ? QStringLiteral("Cod_Vamal") : QStringLiteral("Tara_Orig"));
        QCOMPARE(e.stored(e.session.firm, sql, {code}).toString(), stored);
    }

    // A new article is saved with its group and its customs code brought to eleven characters.
    void tariffCodeIsNormalised_data() { test::addEngineRows(); }
    void tariffCodeIsNormalised()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        const struct {
            const char* article;
            QString typed;
            QString stored;
        } cases[] = {
            {"MN8", "85171200", "85171200000"},
            {"MN12", "851712000001", "85171200000"},
            {"MN11", "84713000000", "84713000000"},
            {"MN0", QString(), "00000000000"},
        };
        for (int table : {3, 4}) {
            QVERIFY(e.open(table));
            for (const auto& c : cases) {
                const QString code = QLatin1String(c.article) + QString::number(table);
                const int row = e.addRow();
                QVERIFY(type(e.grid, row, 0, code));
                QVERIFY(type(e.grid, row, 1, QStringLiteral("Articol nou")));
                if (!c.typed.isEmpty())
                    QVERIFY(type(e.grid, row, 4, c.typed));
                QVERIFY2(e.grid->commitEdits(), qPrintable(shown().join('|')));
                const db::ResultSet saved = e.session.firm.query(
                    QStringLiteral("SELECT Cod_Vamal, Grupa FROM MA_PF WHERE Cod_MA_PF = ?"), {code});
                QCOMPARE(saved.rowCount(), 1);
                QCOMPARE(saved.value(0, 0).toString(), c.stored);
                QCOMPARE(saved.value(0, 1).toString(), table == 3 ? QStringLiteral("MA") : QStringLiteral("PF"));
            }
        }
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shown().join('|')));

        // Other goods are not saved without a group.
        QVERIFY(e.open(5));
        const int row = e.addRow();
        QVERIFY(type(e.grid, row, 0, QStringLiteral("AL9")));
        QVERIFY(!e.grid->commitEdits());
        QCOMPARE(shown(), QStringList{"Grupa  -  Obligatoriu de completat !"});
        QVERIFY(type(e.grid, row, 7, QStringLiteral("ac")));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(e.stored(e.session.firm, QStringLiteral("SELECT Grupa FROM MA_PF WHERE Cod_MA_PF = 'AL9'")).toString(),
                 QStringLiteral("AC"));
    }

    // New rows get their defaults: a labour price of 0 as soon as a cell is typed and no
    // beneficiary, an unticked additional flag saved as false; a description typed before the
    // article's code is kept, with the reminder that the code is required.
    void defaultsOfNewRows_data() { test::addEngineRows(); }
    void defaultsOfNewRows()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        QVERIFY(e.open(9));
        int row = e.addRow();
        QVERIFY(type(e.grid, row, 0, QStringLiteral("pf1")));
        QCOMPARE(Decimal::fromVariant(e.grid->cellValue(row, 3)), Decimal(0));
        QVERIFY(type(e.grid, row, 1, QStringLiteral("2009-01-01")));
        QVERIFY(type(e.grid, row, 2, QStringLiteral("2009-12-31")));
        QVERIFY(e.grid->commitEdits());
        const db::ResultSet price = e.session.firm.query(QStringLiteral(
            "SELECT Cod_MA_PF, Pret_Unitar, Cod_Beneficiar FROM PF_Manopera WHERE Cod_Beneficiar IS NULL"));
        QCOMPARE(price.rowCount(), 1);
        QCOMPARE(price.value(0, 0).toString(), QStringLiteral("PF1"));
        QCOMPARE(Decimal::fromVariant(price.value(0, 1)), Decimal(0));

        QVERIFY(e.open(8));
        row = e.addRow();
        const QStringList restriction = {"6109", "lic", "n2", "IMPORT"};
        for (int column = 0; column < restriction.size(); ++column)
            QVERIFY(type(e.grid, row, column, restriction.at(column)));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(
            e.stored(e.session.common, QStringLiteral("SELECT Aditional FROM REST_HS WHERE HS_Code = '6109'")).toInt(),
            0);
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shown().join('|')));

        QVERIFY(e.open(4));
        row = e.addRow();
        QVERIFY(type(e.grid, row, 1, QStringLiteral("Bluza")));
        QCOMPARE(shown(), QStringList{"Cod  -  Obligatoriu de completat !"});
        QCOMPARE(e.grid->cellValue(row, 1).toString(), QStringLiteral("Bluza"));
        QVERIFY(type(e.grid, row, 0, QStringLiteral("PF2")));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(
            e.stored(e.session.firm, QStringLiteral("SELECT Denumire_RO FROM PF WHERE Cod_MA_PF = 'PF2'")).toString(),
            QStringLiteral("Bluza"));
    }

    // A letter of another guarantor is refused unless it is a broker's letter; the refused row
    // stays in edit; empty flags are saved as false.
    void guaranteeLetterRule_data() { test::addEngineRows(); }
    void guaranteeLetterRule()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        QVERIFY(e.open(10));
        const int row = e.addRow();
        const QStringList typed = {"RO999", "SG9", "2009-01-01", "2009-12-31", "2500.50", "BRD"};
        for (int column = 0; column < typed.size(); ++column)
            QVERIFY(type(e.grid, row, column, typed.at(column)));
        QVERIFY(!e.grid->commitEdits());
        QCOMPARE(shown(), QStringList{"Posibil doar codul fiscal: RO100\r\nSau SG Comisionar"});
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("MESAJ"));
        QVERIFY(e.grid->isRowChanged());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM SG WHERE SG_Numar = 'SG9'");
        QCOMPARE(e.stored(e.session.common, count).toInt(), 0);

        clickCell(e.grid, row, 7); // "SG Comisionar"
        QVERIFY(e.grid->commitEdits());
        const db::ResultSet saved = e.session.common.query(
            QStringLiteral("SELECT Cod_Fiscal, SG_Anulata, SG_Comisionar, SG_Suma FROM SG WHERE SG_Numar = 'SG9'"));
        QCOMPARE(saved.rowCount(), 1);
        QCOMPARE(saved.value(0, 1).toInt(), 0);
        QCOMPARE(saved.value(0, 2).toInt(), 1);
        QCOMPARE(Decimal::fromVariant(saved.value(0, 3)), Decimal::fromString(u"2500.5"));

        // The firm's own letter needs no flag.
        const int own = e.addRow();
        const QStringList ownLetter = {"RO100", "SG10", "2009-01-01", "2009-12-31", "100", "BRD"};
        for (int column = 0; column < ownLetter.size(); ++column)
            QVERIFY(type(e.grid, own, column, ownLetter.at(column)));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(
            e.stored(e.session.common, QStringLiteral("SELECT SG_Comisionar FROM SG WHERE SG_Numar = 'SG10'")).toInt(),
            0);
        QCOMPARE(MessageBox::log().size(), 1);
    }

    // A delete asks "Stergeti inregistrarea ?" and only Yes deletes; the report catalogue
    // refuses every delete without a word and writes its two descriptions to their two tables.
    void deleteAsksAndReportCatalogueKeepsItsRows_data() { test::addEngineRows(); }
    void deleteAsksAndReportCatalogueKeepsItsRows()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        QVERIFY(e.open(12));
        const QString exportKinds = QStringLiteral("SELECT COUNT(*) FROM Fel_Marfa_Export");
        for (MessageBox::Answer answer :
             {MessageBox::Answer::No, MessageBox::Answer::Cancel, MessageBox::Answer::Yes}) {
            MessageBox::installScript({{answer, {}}});
            MessageBox::clearLog();
            e.grid->setCurrentCell(0, 1);
            QTest::keyClick(e.grid, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(shown(), QStringList{"Stergeti inregistrarea ?"});
            QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::YesNoCancel);
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Question);
            QCOMPARE(e.stored(e.session.firm, exportKinds).toInt(), answer == MessageBox::Answer::Yes ? 0 : 1);
        }

        // A goods kind that articles use stays: the database refuses, and the grid says why.
        QVERIFY(e.open(0));
        MessageBox::installScript({{MessageBox::Answer::Yes, {}}});
        MessageBox::clearLog();
        e.grid->setCurrentCell(e.rowOf(QStringLiteral("AC")), 1);
        QTest::keyClick(e.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(MessageBox::log().size(), 2);
        QCOMPARE(MessageBox::log().at(1).title, QStringLiteral("EROARE"));
        QVERIFY(e.rowOf(QStringLiteral("AC")) >= 0);
        QCOMPARE(e.stored(e.session.firm, QStringLiteral("SELECT COUNT(*) FROM Cod_Intrare WHERE Cod_Intrare = 'AC'"))
                     .toInt(),
                 1);

        MessageBox::clearLog();
        QVERIFY(e.open(13));
        e.grid->setCurrentCell(0, 2);
        QTest::keyClick(e.grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(e.grid->recordCount(), 1);
        QVERIFY(type(e.grid, 0, 2, QStringLiteral("Intrarile anului")));
        QVERIFY(type(e.grid, 0, 3, QStringLiteral("Pe furnizori si luni")));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(e.stored(e.session.common, QStringLiteral("SELECT REP_DESC FROM Reports WHERE REP_ID = 1")).toString(),
                 QStringLiteral("Intrarile anului"));
        QCOMPARE(e.stored(e.session.common, QStringLiteral("SELECT REP_DESCRIPTION FROM REPORTS_SEL WHERE REP_ID = 1"))
                     .toString(),
                 QStringLiteral("Pe furnizori si luni"));
        QCOMPARE(e.stored(e.session.common, QStringLiteral("SELECT COUNT(*) FROM Reports")).toInt(), 2);
        QVERIFY(MessageBox::log().isEmpty());
    }

    // Editing a filled code asks first; No leaves the cell closed. An article whose units name
    // a base unit gets that unit, locked; the units button opens the article's units.
    void codeQuestionUnitLockAndUnitsButton_data() { test::addEngineRows(); }
    void codeQuestionUnitLockAndUnitsButton()
    {
        TARVIX_ENGINE();
        Editor e(engine);
        QVERIFY(e.open(4));
        const int row = e.rowOf(QStringLiteral("PF1"));
        MessageBox::installScript({{MessageBox::Answer::No, {}}});
        e.grid->setCurrentCell(row, 0);
        QTest::keyClick(e.grid, Qt::Key_F2);
        QVERIFY(!e.grid->cellEditor());
        QCOMPARE(shown(), QStringList{"Modificati valoarea curenta ?  -  PF1"});
        QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::YesNoCancel);
        MessageBox::removeScript();
        MessageBox::installScript();
        MessageBox::clearLog();

        QVERIFY(e.open(3));
        const int mp1 = e.rowOf(QStringLiteral("MP1"));
        const int mp2 = e.rowOf(QStringLiteral("MP2"));
        QVERIFY(type(e.grid, mp2, 1, QStringLiteral("Ata neagra"))); // no base unit among its units
        QVERIFY(!e.grid->column(3).locked);
        QVERIFY(type(e.grid, mp2, 3, QStringLiteral("KG")));
        QVERIFY(e.grid->commitEdits());
        QVERIFY(type(e.grid, mp1, 1, QStringLiteral("Tesatura bumbac")));
        QVERIFY(e.grid->column(3).locked);
        QCOMPARE(e.grid->cellValue(mp1, 3).toString(), QStringLiteral("BUC"));
        QVERIFY(e.grid->commitEdits());
        QCOMPARE(e.stored(e.session.firm, QStringLiteral("SELECT UM FROM MA_PF WHERE Cod_MA_PF = 'MP2'")).toString(),
                 QStringLiteral("KG"));

        clickCell(e.grid, mp1, 9);
        auto* units = qobject_cast<Frm_UM_Supl*>(WindowRegistry::instance().find(QStringLiteral("Frm_UM_Supl")));
        QVERIFY(units);
        auto* code = units->findChild<QComboBox*>(QStringLiteral("Combo_Cod"));
        QCOMPARE(code->currentText(), QStringLiteral("MP1"));
        QVERIFY(!code->isEnabled());
        QCOMPARE(units->findChild<DataGrid*>(QStringLiteral("GridUM"))->recordCount(), 2);
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shown().join('|')));
    }
};

QTEST_MAIN(TestFrmActualizariGenerale)
#include "tst_frm_actualizari_generale.moc"
