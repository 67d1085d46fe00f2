/*
 * Checks how the main window switches between its working modules: which menu groups are visible,
 * which module item is checked and what the title says. Switches go either through the menu action
 * or straight through applyWorkingModule, and two helpers read the resulting state back from the
 * window's menus and actions. Each test builds its own main window, but the window registry is
 * shared and has to be emptied by the test that uses it.
 */
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/WorkingModule.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace tarvix;

namespace {
const QStringList kAlwaysVisible = {"Diverse", "ActualizariGenerale", "Meniu", "Setari",
                                    "ReparareReindexare", "Ajutor_", "Iesire_"};
const QStringList kModuleItems = {"Meniu_Import", "Meniu_Export", "Meniu_Deblocari"};

// Menus in neither the module groups nor kAlwaysVisible are ignored. Visibility is read from the
// menu's action, so the main window need not be shown. The result is sorted because the order of
// child objects carries no meaning here, and callers must sort what they compare it with.
QStringList visibleGroups(const Frm_Meniu_Principal& window)
{
    QStringList visible;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->menuAction()->isVisible() && (WorkingModule::moduleGroups().contains(menu->objectName())
                                                || kAlwaysVisible.contains(menu->objectName())))
            visible << menu->objectName();
    visible.sort();
    return visible;
}

// Returns a list rather than one name, so that no checked item or two checked items also fail the
// comparison. Every name in kModuleItems must exist as an action, since the lookup is used without
// a null test.
QStringList checkedItems(const Frm_Meniu_Principal& window)
{
    QStringList checked;
    for (const QString& name : kModuleItems)
        if (window.findChild<QAction*>(name)->isChecked())
            checked << name;
    return checked;
}
} // namespace

class TestWorkingModule : public QObject {
    Q_OBJECT

private slots:
    void switchFromMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("moduleGroups");
        QTest::addColumn<QString>("caption");
        QTest::newRow("import") << "Meniu_Import"
                                << QStringList{"IMP_Facturi_Import", "IMP_Tabele_Referinta", "IMP_Tarif_Vamal",
                                               "IMP_ActualizariImport"}
                                << "Tarvix   versiunea  3.00    Modulul :  IMPORT";
        QTest::newRow("export") << "Meniu_Export"
                                << QStringList{"EXP_Livrari_Iesiri", "EXP_Facturi_Export", "EXP_Produse_Finite"}
                                << "Tarvix   versiunea  3.00    Modulul :  EXPORT-GESTIUNE";
        QTest::newRow("deblocari") << "Meniu_Deblocari"
                                   << QStringList{"DEB_DVOT", "DEB_Exp", "DEB_Rapoarte", "DEB_SG"}
                                   << "Tarvix   versiunea  3.00    Modulul :  DEBLOCARI";
    }
    void switchFromMenu()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, moduleGroups);
        QFETCH(QString, caption);
        Frm_Meniu_Principal window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvix   versiunea  3.00"));

        // Start from another module so the switch has something to change; switch twice to
        // see that choosing the module in force changes nothing.
        window.applyWorkingModule(item == "Meniu_Import" ? "DEBLOCARI" : "IMPORT");
        for (int i = 0; i < 2; ++i) {
            // Triggering a checkable action normally toggles it, so the second pass would show if
            // choosing the current module cleared its own check mark.
            window.findChild<QAction*>(item)->trigger();
            // For import this makes 4 module groups plus 7 permanent ones, 11 names, so a group
            // left over from the previous module fails the comparison.
            QStringList expected = moduleGroups + kAlwaysVisible;
            expected.sort();
            QCOMPARE(visibleGroups(window), expected);
            QCOMPARE(checkedItems(window), QStringList{item});
            QCOMPARE(window.windowTitle(), caption);
        }
    }

    void otherNamesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        // Differs from the accepted "IMPORT" in case alone, so the match has to be case-sensitive.
        QTest::newRow("small letters") << "import";
        QTest::newRow("caption as written") << "Export-Gestiune";
        QTest::newRow("empty") << "";
        QTest::newRow("firm selection line") << "SELECTARE FIRMA";
    }
    void otherNamesChangeNothing()
    {
        QFETCH(QString, name);
        Frm_Meniu_Principal window;
        // Puts a known module in force first, so that the later comparisons have a state that a
        // wrongly accepted name would alter.
        QVERIFY(window.applyWorkingModule("EXPORT-GESTIUNE"));
        const QStringList groups = visibleGroups(window);
        const QString caption = window.windowTitle();

        QVERIFY(!window.applyWorkingModule(name));
        QCOMPARE(visibleGroups(window), groups);
        QCOMPARE(checkedItems(window), QStringList{"Meniu_Export"});
        QCOMPARE(window.windowTitle(), caption);
    }

    void switchLeavesOpenWindowsOpen()
    {
        auto& registry = tarvix::ui::WindowRegistry::instance();
        Frm_Meniu_Principal window;
        auto* list = new QWidget;
        // The name is set before adoption, and isLoaded asks for the window by it below.
        list->setObjectName("Frm_Lista_Intrari");
        registry.adopt(list);
        list->show();
        window.applyWorkingModule("IMPORT");
        window.findChild<QAction*>("Meniu_Deblocari")->trigger();
        QVERIFY(registry.isLoaded("Frm_Lista_Intrari"));
        QVERIFY(list->isVisible());
        // The registry outlives this test, so the adopted list is closed here rather than left in
        // it.
        registry.closeAll();
    }
};

QTEST_MAIN(TestWorkingModule)
#include "tst_workingmodule.moc"
