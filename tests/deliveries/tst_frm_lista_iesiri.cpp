#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/DeliveryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "deliveries/logic/DeliveryListQuery.h"
#include "widgets/CommandButton.h"
#include "widgets/ListColumnOrder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTableView>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

QString shownDate(int y, int m, int d)
{
    return tarvix::DisplayFormat::shortDate(QDate(y, m, d));
}

QString statusOf(const QWidget* list)
{
    return list->findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

void clickHeading(QWidget* list, int column)
{
    test::clickListHeading(list, test::deliveryGrid(list), column);
}

void searchFor(QWidget* list, const QString& caption, const QString& value, const QString& button)
{
    auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
    field->setCurrentIndex(field->findText(caption));
    list->findChild<QLineEdit*>(QStringLiteral("Txt_SearchValue"))->setText(value);
    test::click(list, button);
}

std::optional<quint32> textColourOf(QWidget* list, int row)
{
    const auto style = test::deliveryGrid(list)->events().rowStyle(row);
    return style ? style->foreColor : std::nullopt;
}

} // namespace

// The delivery list: its columns and panes, colours, sorting, search and filter, re-reading and
// the selected delivery it hands to other windows.
class TestFrmListaIesiri : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(test::deliveryNumbersShown(list), (QStringList{"LIV-2", "LIV-1", "LIV-3", "LIV-4"}));
        QCOMPARE(grid->fieldCount(), 21);
        QCOMPARE(grid->frozenColumnCount(), 2);
        QVERIFY(!grid->allowUpdate() && !grid->allowAddNew() && !grid->allowDelete());
        auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
        QCOMPARE(field->count(), 21);
        const QList<deliveries::DeliveryListColumn>& columns = deliveries::deliveryListColumns();
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(grid->caption(i), columns[i].caption);
            QCOMPARE(grid->fieldName(i).toUpper(), columns[i].field.toUpper());
            QCOMPARE(grid->columnWidthTwips(i) / 15, columns[i].widthTwips / 15); // whole pixels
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
        QCOMPARE(textColourOf(list, 0), std::optional<quint32>(0));
        QCOMPARE(statusOf(list), QStringLiteral("Selectia curenta : LIV-2 - ") + shownDate(2024, 5, 2));

        // The selection as other windows take it: the key and the named fields.
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-4")));
        QCOMPARE(statusOf(list), QStringLiteral("Selectia curenta : LIV-4 - ") + shownDate(2023, 1, 10));
        const std::optional<deliveries::SelectedDelivery> selected = list->selectedDelivery();
        QVERIFY(selected);
        QCOMPARE(selected->key, (db::DeliveryKey{"LIV-4", QDate(2023, 1, 10), "M1", "MA"}));
        QVERIFY(selected->Validat && selected->Op_Vamala && selected->Obtinere_PF && !selected->Transf_Alt_Regim);
        QCOMPARE(selected->DV_Numar, QStringLiteral("7"));
        QCOMPARE(selected->DV_Data, QDate(2023, 1, 12));
        QCOMPARE(selected->Regim, QStringLiteral("3151"));
        QCOMPARE(selected->Cod_Vama, QStringLiteral("ROCT"));
    }

    // A heading sorts by its column, then by the delivery order; the buttons go back to the
    // delivery or the declaration order. A filter goes with a new order; blue rows stay blue.
    void sorting_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("control"); // a column position, or a sort button
        QTest::addColumn<QStringList>("listed");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " Doc Numar") << engine << "0" << QStringList{"LIV-1", "LIV-2", "LIV-3", "LIV-4"};
            QTest::newRow(name + " Doc Data") << engine << "1" << QStringList{"LIV-4", "LIV-3", "LIV-1", "LIV-2"};
            QTest::newRow(name + " DV Data") << engine << "8" << QStringList{"LIV-1", "LIV-3", "LIV-4", "LIV-2"};
            QTest::newRow(name + " Regim") << engine << "12" << QStringList{"LIV-2", "LIV-1", "LIV-3", "LIV-4"};
            QTest::newRow(name + " declaration order")
                << engine << "CmdSortDV" << QStringList{"LIV-2", "LIV-4", "LIV-3", "LIV-1"};
            QTest::newRow(name + " delivery order")
                << engine << "CmdSortDoc" << QStringList{"LIV-2", "LIV-1", "LIV-3", "LIV-4"};
        }
    }
    void sorting()
    {
        TARVIX_ENGINE();
        QFETCH(QString, control);
        QFETCH(QStringList, listed);
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        searchFor(list, QStringLiteral("Marfa Consum"), QStringLiteral("MA"), QStringLiteral("CmdFilter"));
        QCOMPARE(test::deliveryNumbersShown(list).size(), 2);
        bool isColumn = false;
        const int column = control.toInt(&isColumn);
        if (isColumn)
            clickHeading(list, column);
        else
            test::click(list, control);
        QCOMPARE(test::deliveryNumbersShown(list), listed);
        QCOMPARE(textColourOf(list, listed.indexOf(QStringLiteral("LIV-4"))), std::optional<quint32>(0x00FF0000));
        if (isColumn) {
            // A second click gives the same order.
            clickHeading(list, column);
            QCOMPARE(test::deliveryNumbersShown(list), listed);
        }
        QVERIFY(test::shownTexts().isEmpty());
    }

    // "Cautare" moves to the first row that matches (twice: the same row); "Filtrare" keeps
    // only the matching rows and counts them. Numbers and flags compare equal, dates equal
    // (typed in the locale's notation), texts by their beginning without regard to case. A
    // value that does not suit the column changes nothing.
    void searchAndFilter_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("found"); // the current row after the search
        QTest::addColumn<int>("filtered");  // rows after the filter; -1: the filter changes nothing
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " number") << engine << "Doc Numar"
                                            << "LIV-3"
                                            << "LIV-3" << 1;
            QTest::newRow(name + " begins, any case") << engine << "Doc Numar"
                                                      << "liv"
                                                      << "LIV-2" << 4;
            QTest::newRow(name + " date") << engine << "Doc Data"
                                          << "30.11.2023"
                                          << "LIV-3" << 1;
            QTest::newRow(name + " flag") << engine << "Validat"
                                          << "1"
                                          << "LIV-4" << 1;
            QTest::newRow(name + " text of a number column") << engine << "Regim"
                                                             << "10"
                                                             << "LIV-2" << 1;
            QTest::newRow(name + " nothing matches") << engine << "Marfa Consum"
                                                     << "X"
                                                     << "LIV-1" << 0;
            QTest::newRow(name + " no number") << engine << "Validat"
                                               << "abc"
                                               << "LIV-1" << -1;
            QTest::newRow(name + " no date") << engine << "Doc Data"
                                             << "31.02.2023"
                                             << "LIV-1" << -1;
        }
    }
    void searchAndFilter()
    {
        TARVIX_ENGINE();
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, found);
        QFETCH(int, filtered);
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-1")));
        for (int twice = 0; twice < 2; ++twice) {
            searchFor(list, caption, value, QStringLiteral("CmdCautare"));
            QCOMPARE(list->selectedDelivery()->key.Document_Numar, found);
        }
        const QString status = statusOf(list);
        searchFor(list, caption, value, QStringLiteral("CmdFilter"));
        if (filtered < 0) {
            QCOMPARE(test::deliveryNumbersShown(list).size(), 4);
            QCOMPARE(statusOf(list), status);
        } else {
            QCOMPARE(test::deliveryNumbersShown(list).size(), filtered);
            QCOMPARE(statusOf(list), QStringLiteral("Inregistrari: %1").arg(filtered));
        }
        QVERIFY(test::shownTexts().isEmpty());
    }

    void searchNeedsColumnAndValue_data() { test::addEngineRows(); }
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
    void failingQueryIsShown()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        f.firm.exec(QStringLiteral("ALTER TABLE Iesiri_Antet RENAME TO Iesiri_Antet_Vechi"));
        QVERIFY(!test::openDeliveryList());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Lista_Iesiri")));
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("Lista iesirilor nu a putut fi citita.")),
                 qPrintable(shown.first()));
    }

    // Activated again, the list reads its rows and stays on the delivery that was current.
    void requeryKeepsCurrentDelivery_data() { test::addEngineRows(); }
    void requeryKeepsCurrentDelivery()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QVERIFY(test::selectDeliveryRow(list, QStringLiteral("LIV-3")));
        test::addListedDelivery(
            f.firm, {QStringLiteral("LIV-5"), QDate(2025, 2, 1), QStringLiteral("M1"), QStringLiteral("MA")}, 0);
        f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1 WHERE Document_Numar = ?"),
                    {QStringLiteral("LIV-3")});

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QCOMPARE(test::deliveryNumbersShown(list), (QStringList{"LIV-5", "LIV-2", "LIV-1", "LIV-3", "LIV-4"}));
        QCOMPARE(list->selectedDelivery()->key.Document_Numar, QStringLiteral("LIV-3"));
        QVERIFY(list->selectedDelivery()->Validat);
        QCOMPARE(textColourOf(list, 3), std::optional<quint32>(0x00FF0000));
    }

    // The order the user gave the columns is kept when the list closes and applied when it opens.
    void columnOrderIsKept_data() { test::addEngineRows(); }
    void columnOrderIsKept()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        const QString file = ui::ListColumnOrderPath(QStringLiteral("Frm_Lista_Iesiri"), QStringLiteral("ListaIesiri"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QPointer<Frm_Lista_Iesiri> list = test::openDeliveryList();
        test::deliveryGrid(list)->horizontalHeader()->moveSection(12, 3);
        QCOMPARE(test::deliveryGrid(list)->horizontalHeader()->visualIndex(12), 3);
        list->close();
        QTRY_VERIFY(list.isNull());
        QVERIFY(QFileInfo::exists(file));

        list = test::openDeliveryList();
        QHeaderView* header = test::deliveryGrid(list)->horizontalHeader();
        QCOMPARE(header->visualIndex(12), 3);
        QCOMPARE(header->visualIndex(3), 4);
        // The contract is by position in the list, not by where a column shows.
        QCOMPARE(test::deliveryGrid(list)->fieldName(12).toUpper(), QStringLiteral("REGIM"));
    }
};

QTEST_MAIN(TestFrmListaIesiri)
#include "tst_frm_lista_iesiri.moc"
