/*
 * Tests the dialog that asks for a year and a goods kind before the delivery list opens. The
 * choices are made in its two combo boxes, CmdOK is clicked, and the delivery numbers in the list
 * that opens are compared with those expected. Dialog and list are reached through the window
 * registry, and their deletion is awaited through QPointers because it may happen later than the
 * click. The main window is made once for all tests, since the menu command that reopens the
 * dialog needs it.
 */
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "deliveries/Frm_Lista_Iesiri.h"
#include "deliveries/Frm_Selectie_Iesiri.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MenuCommandRunner.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// Null if the registry returns no window or one of another type.
Frm_Selectie_Iesiri* openSelection()
{
    return qobject_cast<Frm_Selectie_Iesiri*>(WindowRegistry::instance().show(QStringLiteral("Frm_Selectie_Iesiri")));
}

// Keeps the order of the box, so comparing the result also checks the sorting, such as newest year
// first.
QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Reads the first column, which holds the delivery number, from top to bottom. Without a grid the
// result is empty, the same as for a grid without rows.
QStringList listedNumbers(const QWidget* list)
{
    const auto* grid = list->findChild<ui::DataGrid*>(QStringLiteral("ListaIesiri"));
    QStringList numbers;
    for (int row = 0; grid && row < grid->recordCount(); ++row)
        numbers << grid->cellValue(row, 0).toString();
    return numbers;
}

// Looks the list up without opening it, so a result shows that the dialog has done so.
Frm_Lista_Iesiri* openList()
{
    return qobject_cast<Frm_Lista_Iesiri*>(WindowRegistry::instance().find(QStringLiteral("Frm_Lista_Iesiri")));
}

} // namespace

// The year and goods-kind selection before the delivery list.
class TestFrmSelectieIesiri : public QObject {
    Q_OBJECT

    Frm_Meniu_Principal* m_main = nullptr;

private slots:
    // Registration comes first, because openSelection relies on the registry.
    void initTestCase()
    {
        registerDeliveryListWindows(WindowRegistry::instance());
        // Not registered: closing the other windows never closes it.
        m_main = new Frm_Meniu_Principal;
    }
    // The main window has no parent that would delete it, so it is freed here.
    void cleanupTestCase() { delete m_main; }

    // The years of the deliveries, newest first; the current year only when there is none.
    void yearsOffered_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("years");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " deliveries") << engine << false << QStringList{"2024", "2023"};
            // With no delivery to take a year from, the box offers the current one, worked out
            // when the rows are built so that the test does not age.
            QTest::newRow(name + " none")
                << engine << true << QStringList{QString::number(QDate::currentDate().year())};
        }
    }
    void yearsOffered()
    {
        TARVIX_ENGINE();
        QFETCH(bool, empty);
        QFETCH(QStringList, years);
        test::DeliveryFixture f(engine);
        // The fixture brings a delivery of its own, so the empty case has to delete it; the other
        // case adds the sample, which reaches back to 2023.
        if (empty)
            f.firm.exec(QStringLiteral("DELETE FROM Iesiri_Antet"));
        else
            test::addListSample(f.firm);
        Frm_Selectie_Iesiri* dialog = openSelection();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Selectare"));
        auto* year = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        auto* goods = dialog->findChild<QComboBox*>(QStringLiteral("ComboFelMarfa"));
        QCOMPARE(comboTexts(year), years);
        QCOMPARE(comboTexts(goods), (QStringList{"MA", "PF", "ALTELE"}));
        // Index -1 means that nothing is chosen beforehand; either choice may be left open, as the
        // rows of okOpensNarrowedList show.
        QCOMPARE(year->currentIndex(), -1);
        QCOMPARE(goods->currentIndex(), -1);
        QVERIFY(!year->isEditable() && !goods->isEditable());
    }

    // "OK" opens the list narrowed to the chosen year and goods kind and closes the dialog.
    void okOpensNarrowedList_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QStringList>("listed");
        // The rows follow from the sample: LIV-1 is 2024 and MA, LIV-2 is 2024 and PF, LIV-3 is
        // 2023 and ALTELE, LIV-4 is 2023 and MA. An empty string leaves that choice open, so "MA"
        // alone gives LIV-1 and LIV-4, while 2023 with MA leaves LIV-4.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " nothing") << engine << ""
                                             << "" << QStringList{"LIV-2", "LIV-1", "LIV-3", "LIV-4"};
            QTest::newRow(name + " 2024") << engine << "2024"
                                          << "" << QStringList{"LIV-2", "LIV-1"};
            QTest::newRow(name + " MA") << engine << ""
                                        << "MA" << QStringList{"LIV-1", "LIV-4"};
            QTest::newRow(name + " PF") << engine << ""
                                        << "PF" << QStringList{"LIV-2"};
            QTest::newRow(name + " ALTELE") << engine << ""
                                            << "ALTELE" << QStringList{"LIV-3"};
            QTest::newRow(name + " 2023 ALTELE") << engine << "2023"
                                                 << "ALTELE" << QStringList{"LIV-3"};
            QTest::newRow(name + " 2023 MA") << engine << "2023"
                                             << "MA" << QStringList{"LIV-4"};
            // The one PF delivery is from 2024, so both conditions together match nothing and the
            // list must open empty.
            QTest::newRow(name + " 2023 PF") << engine << "2023"
                                             << "PF" << QStringList{};
        }
    }
    void okOpensNarrowedList()
    {
        TARVIX_ENGINE();
        QFETCH(QString, year);
        QFETCH(QString, goods);
        QFETCH(QStringList, listed);
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        QPointer<Frm_Selectie_Iesiri> dialog = openSelection();
        auto* yearBox = dialog->findChild<QComboBox*>(QStringLiteral("Combo_Anul"));
        auto* goodsBox = dialog->findChild<QComboBox*>(QStringLiteral("ComboFelMarfa"));
        // For an empty year findText finds no item and returns -1, which keeps the box without a
        // choice. The goods box below works the same way.
        yearBox->setCurrentIndex(yearBox->findText(year));
        goodsBox->setCurrentIndex(goodsBox->findText(goods));
        test::click(dialog, QStringLiteral("CmdOK"));
        // QTRY_VERIFY runs the event loop while it waits, which lets a deferred deletion of the
        // dialog happen; a plain QVERIFY could fail too early.
        QTRY_VERIFY(dialog.isNull());
        Frm_Lista_Iesiri* list = openList();
        QVERIFY(list && list->isVisible());
        QCOMPARE(listedNumbers(list), listed);
        // Holds for the empty result as well: no match is not reported as an error.
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A second "OK" closes the open list and opens a new one with the new choice; the main
    // window stays.
    void okReplacesOpenList_data() { test::addEngineRows(); }
    // Walks the whole round: dialog, list, menu command, dialog, new list. The first list is
    // already gone when the second CmdOK is clicked, because the menu command closed it.
    void okReplacesOpenList()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        test::addListSample(f.firm);
        // Nothing is chosen here, so the first list is not narrowed and differs from the second.
        test::click(openSelection(), QStringLiteral("CmdOK"));
        // A QPointer, so that the deletion of this list can be seen further down.
        QPointer<Frm_Lista_Iesiri> first = openList();
        QVERIFY(first);

        // The menu item opens the selection again.
        const MenuNode* item = findMenuNode(QStringLiteral("EXP_LivrariIesiri"));
        QVERIFY(item);
        // Runs the command stored in the menu table, so the test also covers the link from the
        // menu item to the dialog. The dialog is then looked up and not opened by the test itself.
        MenuCommandRunner::run(item->command, *m_main);
        auto* dialog =
            qobject_cast<Frm_Selectie_Iesiri*>(WindowRegistry::instance().find(QStringLiteral("Frm_Selectie_Iesiri")));
        QVERIFY(dialog && dialog->isVisible());
        QTRY_VERIFY(first.isNull()); // the menu closed every other window

        auto* goods = dialog->findChild<QComboBox*>(QStringLiteral("ComboFelMarfa"));
        goods->setCurrentIndex(goods->findText(QStringLiteral("PF")));
        test::click(dialog, QStringLiteral("CmdOK"));
        Frm_Lista_Iesiri* second = openList();
        QVERIFY(second);
        // LIV-2 is the sample's one PF delivery, so this result can come only from the new choice
        // and not from the list opened before.
        QCOMPARE(listedNumbers(second), QStringList{"LIV-2"});
    }
};

QTEST_MAIN(TestFrmSelectieIesiri)
#include "tst_frm_selectie_iesiri.moc"
