/*
 * Opens the delivery list on a sample of four deliveries and checks what it shows and what it
 * hands on. The expected columns come from deliveryListColumns(), the same definitions for grid
 * and search box, while row order, texts and colours are written out here. Small helpers read the
 * status label, a row's colour and run a search by setting the controls and clicking a button. The
 * other two tests cover a search with missing input and a query that fails.
 */
#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/DeliveryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "deliveries/logic/DeliveryListQuery.h"
#include "widgets/CommandButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// Formats expected dates with the shared display format, so the tests need no fixed date text.
QString shownDate(int y, int m, int d)
{
    return tarvix::DisplayFormat::shortDate(QDate(y, m, d));
}

QString statusOf(const QWidget* list)
{
    return list->findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

// Sets column and value and then clicks the button named. A caption that is not in the box gives
// index -1 from findText, which leaves the search without a column.
void searchFor(QWidget* list, const QString& caption, const QString& value, const QString& button)
{
    auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
    field->setCurrentIndex(field->findText(caption));
    list->findChild<QLineEdit*>(QStringLiteral("Txt_SearchValue"))->setText(value);
    test::click(list, button);
}

// Gives nullopt both for a row without a style and for a style without a text colour, so a
// comparison with 0 demands that black was set explicitly.
std::optional<quint32> textColourOf(QWidget* list, int row)
{
    const auto style = test::deliveryGrid(list)->events().rowStyle(row);
    return style ? style->foreColor : std::nullopt;
}

} // namespace

// The delivery list: its columns and panes, colours, a search without column or value, a failing
// query and the selected delivery it hands to other windows (the contract every document list
// keeps: tests/app/tst_documentlists).
class TestFrmListaIesiri : public QObject {
    Q_OBJECT

private slots:
    // Must run before the first list is opened, since windows are made through the registry.
    void initTestCase() { registerDeliveryListWindows(WindowRegistry::instance()); }

    void showsDeliveries_data() { test::addEngineRows(); }
    void showsDeliveries()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(),
                 QStringLiteral(
                     "Lista Iesirilor - Livrarilor   Materii Prime / Materiale / Produse Finite / Diverse marfuri"));
        ui::DataGrid* grid = test::deliveryGrid(list);
        // The row numbers used further down rest on this order: row 0 is LIV-2 and row 3 is LIV-4,
        // the closed one.
        QCOMPARE(test::deliveryNumbersShown(list), (QStringList{"LIV-2", "LIV-1", "LIV-3", "LIV-4"}));
        QCOMPARE(grid->fieldCount(), 21);
        QCOMPARE(grid->frozenColumnCount(), 2);
        QVERIFY(!grid->allowUpdate() && !grid->allowAddNew() && !grid->allowDelete());
        auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
        QCOMPARE(field->count(), 21);
        const QList<deliveries::DeliveryListColumn>& columns = deliveries::deliveryListColumns();
        // One index serves the column definitions, the grid and the search box, so all three must
        // keep the same order. Widths are divided by 15, the twips in a pixel at 96 dpi, so a
        // difference within the same pixel does not count: 995 and 1000 twips both give 66.
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(grid->caption(i), columns[i].caption);
            // Compared in upper case because the case of a field name can depend on the engine;
            // PostgreSQL folds unquoted names to lower case.
            QCOMPARE(grid->fieldName(i).toUpper(), columns[i].field.toUpper());
            // The designed width, wider where the heading or the widest value needs it.
            QVERIFY2(grid->columnWidthTwips(i) / 15 >= columns[i].widthTwips / 15, qPrintable(columns[i].caption));
            QCOMPARE(grid->column(i).checkBox, columns[i].checkBox);
            QCOMPARE(field->itemText(i), columns[i].caption);
        }
        // Toggle-style commands in the usual colours, plain ones in their own.
        const auto button = [list](const char* name) {
            return list->findChild<ui::CommandButton*>(QLatin1String(name));
        };
        QVERIFY(!button("CmdAdauga")->isPlain());
        QCOMPARE(button("CmdSterge")->backColour(), QColor(255, 128, 128));
        QCOMPARE(button("CmdDeschide")->backColour(), QColor(255, 255, 192));
        QVERIFY(!button("CmdSortDoc")->font().bold());
        QCOMPARE(button("CmdAdauga")->toolTip(), QStringLiteral("Adauga un document nou"));
        // The commands not built yet are disabled and say so, like those of the entry list.
        for (const char* name : {"CmdDVNr", "CmdSAD"}) {
            QVERIFY(!button(name)->isEnabled());
            QCOMPARE(button(name)->toolTip(), QStringLiteral("Fereastra acestei comenzi nu este inca disponibila"));
        }
        // Closed deliveries in blue, the others in black.
        QCOMPARE(textColourOf(list, 3), std::optional<quint32>(0x00FF0000));
        // The colour value holds blue in its highest colour byte, so 0x00FF0000 above is blue and
        // not red.
        QCOMPARE(textColourOf(list, 0), std::optional<quint32>(0));
        // Nothing has been selected yet, so the list starts with its first row as the current one.
        QCOMPARE(statusOf(list), QStringLiteral("Selectia curenta : LIV-2 - ") + shownDate(2024, 5, 2));

        // The selection as other windows take it: the key and the named fields.
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-4")));
        QCOMPARE(statusOf(list), QStringLiteral("Selectia curenta : LIV-4 - ") + shownDate(2023, 1, 10));
        // The result is optional, hence the QVERIFY before its fields are read.
        const std::optional<deliveries::SelectedDelivery> selected = list->selectedDelivery();
        QVERIFY(selected);
        QCOMPARE(selected->key, (db::DeliveryKey{"LIV-4", QDate(2023, 1, 10), "M1", "MA"}));
        // LIV-4 has three flags set and one clear, so a selection that left them all at one value
        // would fail.
        QVERIFY(selected->Validat && selected->Op_Vamala && selected->Obtinere_PF && !selected->Transf_Alt_Regim);
        QCOMPARE(selected->DV_Numar, QStringLiteral("7"));
        QCOMPARE(selected->DV_Data, QDate(2023, 1, 12));
        QCOMPARE(selected->Regim, QStringLiteral("3151"));
        QCOMPARE(selected->Cod_Vama, QStringLiteral("ROCT"));
    }

    void searchNeedsColumnAndValue_data() { test::addEngineRows(); }
    // The first click has no column chosen and brings the first message; the second has the column
    // "Regim" but an empty value and brings the other. No sample is added, so the list holds just
    // the fixture's LIV-1, and it must still show it after both refusals.
    void searchNeedsColumnAndValue()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        test::click(list, QStringLiteral("CmdCautare"));
        searchFor(list, QStringLiteral("Regim"), QString(), QStringLiteral("CmdFilter"));
        QCOMPARE(test::shownTexts(),
                 (QStringList{"Coloana de cautare  -  Obligatoriu de completat !",
                              "Expresie de cautare  -  Obligatoriu de completat !"}));
        QCOMPARE(test::deliveryNumbersShown(list), QStringList{"LIV-1"});
    }

    // A list query that fails is shown, not taken for an empty list.
    void failingQueryIsShown_data() { test::addEngineRows(); }
    // Renaming the table makes the query itself fail while the connection still works. The window
    // must then be neither returned nor left in the registry, where a later lookup could find it.
    void failingQueryIsShown()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        f.firm.exec(QStringLiteral("ALTER TABLE Iesiri_Antet RENAME TO Iesiri_Antet_Vechi"));
        QVERIFY(!test::openDeliveryList());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Lista_Iesiri")));
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        // Only the start of the message is fixed, so any detail after it may differ between
        // engines.
        QVERIFY2(shown.first().startsWith(QStringLiteral("Lista iesirilor nu a putut fi citita.")),
                 qPrintable(shown.first()));
    }

};

QTEST_MAIN(TestFrmListaIesiri)
#include "tst_frm_lista_iesiri.moc"
