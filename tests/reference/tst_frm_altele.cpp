/*
 * Opens the link tree window through the menu's own table and command runner and compares its
 * nodes with keys rebuilt from the database; the rule that places regimes is also tested alone.
 * Each window test makes a Fixture on the engine of its data row, changes the code tables by SQL,
 * calls runMenu and then reads the tree. The SQL has to come first, because the tree is filled
 * when the window opens and not at a later activation. The main window lives for the whole run,
 * and the tree window is fetched by name from the WindowRegistry singleton.
 */
#include "support/TempInstallation.h"
#include "support/CommonSession.h"
#include "support/TestServer.h"

#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MenuCommandRunner.h"
#include "reference/CodeListWindows.h"
#include "reference/FRM_Altele.h"
#include "reference/logic/LinkTreeRegimeRule.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

using Fixture = test::CommonSession;

// The key is kept in the item's data under KeyRole, apart from the visible text. Two nodes can
// show the same text, as both "8000 - Tranzit" nodes do, and only their keys tell them apart. The
// item must not be null.
QString keyOf(const QTreeWidgetItem* item)
{
    return item->data(0, FRM_Altele::KeyRole).toString();
}

// Walks the tree at every depth and gives the first node whose key matches exactly. Null means
// that no node has the key, which the tests use to show that a code stands nowhere.
QTreeWidgetItem* findKey(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

QStringList topKeys(QTreeWidget* tree)
{
    QStringList keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        keys << keyOf(tree->topLevelItem(i));
    return keys;
}

QStringList childKeys(QTreeWidgetItem* item)
{
    QStringList keys;
    // The item is tested in the loop condition, so a null parent, such as a findKey without a
    // match, gives an empty list and is not dereferenced.
    for (int i = 0; item && i < item->childCount(); ++i)
        keys << keyOf(item->child(i));
    return keys;
}

// The expected keys of a query's first column, each followed by the ending.
QStringList keysOf(const db::Database& db, const QString& sql, const QString& prefix, const QString& ending)
{
    QStringList keys;
    const db::ResultSet rows = db.query(sql);
    // The rows keep the order of the query, so an ORDER BY in it also fixes the expected order of
    // the nodes. With the prefix "30A" and the ending " ID_1", a row holding AT becomes "30AAT
    // ID_1".
    for (int row = 0; row < rows.rowCount(); ++row)
        keys << prefix + rows.value(row, 0).toString() + ending;
    return keys;
}

} // namespace

// The link trees as the menu opens them: operation kinds with their regimes placed by the
// first characters of the regime and its group, and agreements with the countries that signed.
class TestFrmAltele : public QObject {
    Q_OBJECT

    Frm_Meniu_Principal* m_main = nullptr;

    // Looks the item up in the menu table, runs its command and then takes the window from the
    // registry. Null covers an unknown item, an unavailable command, a window that did not open
    // and one that did not become active in time, so callers check the result before they use it.
    FRM_Altele* runMenu(const QString& item)
    {
        const MenuNode* node = findMenuNode(item);
        if (!node || !MenuCommandRunner::isAvailable(node->command))
            return nullptr;
        MenuCommandRunner::run(node->command, *m_main);
        auto* window = qobject_cast<FRM_Altele*>(WindowRegistry::instance().find(QStringLiteral("FRM_Altele")));
        if (window && !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    static QTreeWidget* treeOf(QWidget* window) { return window->findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }

private slots:
    void initTestCase()
    {
        // The windows have to be registered before the first menu command, since they are found by
        // name. The main window is created once and passed to each command.
        registerCodeListWindows(WindowRegistry::instance());
        m_main = new Frm_Meniu_Principal;
    }
    // The main window has no parent that would delete it.
    void cleanupTestCase() { delete m_main; }

    void placementRule_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("regime");
        // The expected places in one string: each as parent key, ">" and node key, with "|"
        // between two places. An empty string means that the regime gets no place.
        QTest::addColumn<QString>("places");
        // A regime beginning with 0 goes under 00 plus the group, here 001. The node key is the
        // group followed by the regime: 1 and 0100 give 10100.
        QTest::newRow("0 under 00 and the group") << "1" << "0100" << "001 ID_1>10100 ID_2";
        QTest::newRow("1 export") << "1" << "1000" << "EX1 ID_1>11000 ID_2";
        QTest::newRow("3 export") << "3" << "3151" << "EX3 ID_1>33151 ID_2";
        // The parent takes just the first character of the group, 4, while the node key keeps the
        // whole group: 45 and 4000 give 454000.
        QTest::newRow("4 import, longer group") << "45" << "4000" << "IM4 ID_1>454000 ID_2";
        QTest::newRow("5 import") << "5" << "5100" << "IM5 ID_1>55100 ID_2";
        QTest::newRow("9 import") << "9" << "9100" << "IM9 ID_1>99100 ID_2";
        // The regime begins with 4, yet the parent is IM7, because the group is 7.
        QTest::newRow("group decides the parent") << "7" << "4071" << "IM7 ID_1>74071 ID_2";
        // One regime at two places needs two different keys, so here the key also begins with the
        // side: IM or EX, then 8, then 8000.
        QTest::newRow("8 under both") << "8" << "8000" << "IM8 ID_1>IM88000 ID_2|EX8 ID_1>EX88000 ID_2";
        QTest::newRow("letter") << "A" << "A100" << "";
        // Group 4 alone would lead to IM4, but without a regime code there is nothing to place.
        QTest::newRow("empty code") << "4" << "" << "";
    }
    void placementRule()
    {
        QFETCH(QString, group);
        QFETCH(QString, regime);
        QFETCH(QString, places);
        QStringList got;
        for (const LinkTreeRegimeRule::Place& p : LinkTreeRegimeRule::places(group, regime))
            got << p.parentKey + ">" + p.key;
        // An empty list joins to an empty string, so the codes without a place need no case of
        // their own.
        QCOMPARE(got.join("|"), places);
    }

    void operationsTree_data() { test::addEngineRows(); }
    void operationsTree()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // These rows add the edges of the placement rule to the sample tables: 0100 belongs under
        // the new operation 001, A100 begins with a letter, and 9100 in group 9 would need an
        // operation IM9.
        TARVIX_DB({
            f.common.exec(QStringLiteral("INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES (?, ?, ?)"),
                          {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("Fara declaratie")});
            const QString regime = QStringLiteral("INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES (?, ?, ?)");
            f.common.exec(regime, {QStringLiteral("1"), QStringLiteral("0100"), QStringLiteral("Regim zero")});
            f.common.exec(regime, {QStringLiteral("A"), QStringLiteral("A100"), QStringLiteral("Cod cu litera")});
            f.common.exec(regime, {QStringLiteral("9"), QStringLiteral("9100"), QStringLiteral("Fara operatiune")});
        });
        FRM_Altele* window = runMenu(QStringLiteral("Fel_OP_Reg"));
        QVERIFY(window);
        QTreeWidget* tree = treeOf(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Fel operatiuni si Regimuri vamale"));
        QVERIFY(tree->isVisible());
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("TitluBara"))->isVisible());
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("prgLoad"));
        QVERIFY(!bar->isVisible());
        // Every regime row moved the bar, those that got no node as well.
        const int regimeRows = f.common.scalar(QStringLiteral("SELECT COUNT(*) FROM Regimuri")).toInt();
        QCOMPARE(bar->maximum(), regimeRows);
        QCOMPARE(bar->value(), regimeRows);

        // The same engine sorts the expected codes, so the comparison holds whatever order that
        // engine gives to letters and digits.
        QCOMPARE(topKeys(tree), keysOf(f.common, QStringLiteral("SELECT Op_COD FROM Operatiuni ORDER BY Op_COD"),
                                       QString(), QStringLiteral(" ID_1")));
        QCOMPARE(findKey(tree, QStringLiteral("EX1 ID_1"))->text(0), QStringLiteral("EX1 - EXPORT DEFINITIV"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            QVERIFY(!tree->topLevelItem(i)->isExpanded());

        // Transit stands under the import and the export operation of its group.
        QTreeWidgetItem* transitIn = findKey(tree, QStringLiteral("IM88000 ID_2"));
        QTreeWidgetItem* transitOut = findKey(tree, QStringLiteral("EX88000 ID_2"));
        // Both nodes are checked before their parents are read through the pointers.
        QVERIFY(transitIn && transitOut);
        QCOMPARE(keyOf(transitIn->parent()), QStringLiteral("IM8 ID_1"));
        QCOMPARE(keyOf(transitOut->parent()), QStringLiteral("EX8 ID_1"));
        QCOMPARE(transitIn->text(0), QStringLiteral("8000 - Tranzit"));
        QCOMPARE(transitOut->text(0), QStringLiteral("8000 - Tranzit"));

        // Regimes come in the server's order: compared as a set.
        QStringList suspensive = childKeys(findKey(tree, QStringLiteral("IM5 ID_1")));
        suspensive.sort();
        QCOMPARE(suspensive, (QStringList{"55100 ID_2", "55300 ID_2"}));
        QCOMPARE(childKeys(findKey(tree, QStringLiteral("001 ID_1"))), QStringList{"10100 ID_2"});
        QCOMPARE(findKey(tree, QStringLiteral("10100 ID_2"))->text(0), QStringLiteral("0100 - Regim zero"));
        // The rule sends a regime of group 3 to EX3, as the row for 3151 shows, so EU3 has no
        // children.
        QVERIFY(childKeys(findKey(tree, QStringLiteral("EU3 ID_1"))).isEmpty());
        // A code beginning with a letter, and a regime whose operation kind is missing, stand nowhere.
        QVERIFY(!findKey(tree, QStringLiteral("AA100 ID_2")));
        QVERIFY(!findKey(tree, QStringLiteral("99100 ID_2")));
        QVERIFY(MessageBox::log().isEmpty());

        // Node texts can be retyped on screen; a later activation does not read the tables again.
        QVERIFY(transitIn->flags() & Qt::ItemIsEditable);
        const int tops = tree->topLevelItemCount();
        // IM9 is added behind the open window. If the next activation read the tables again, the
        // number of top nodes would grow by one.
        TARVIX_DB(f.common.exec(QStringLiteral("INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM9', 'Nou')")));
        // Another window has to take the activation first; otherwise activating the tree window
        // would change nothing and test nothing.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(tree->topLevelItemCount(), tops);
    }

    // The agreements with Include set, in code order, with their countries by country code;
    // opening the other menu item rebuilds the window in the other mode.
    void agreementsTree_data() { test::addEngineRows(); }
    void agreementsTree()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // A signatory of an agreement that is left out of the tree stands nowhere.
        TARVIX_DB(f.common.exec(QStringLiteral("INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('100', 'RO')")));
        // The operations are opened first, so that the agreements come into a window already used
        // in the other mode. A node left over from the operations would break the comparison of
        // the top keys below.
        QVERIFY(runMenu(QStringLiteral("Fel_OP_Reg")));

        FRM_Altele* window = runMenu(QStringLiteral("Acorduri_Tari"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Acorduri si tari semnatare"));
        QTreeWidget* tree = treeOf(window);
        // Include <> 0 accepts a flag stored as 1 as well as one stored as -1.
        const QStringList included = keysOf(
            f.common, QStringLiteral("SELECT Pref_COD FROM Preferinte WHERE Include <> 0 ORDER BY Pref_COD"), QString(),
            QStringLiteral(" ID"));
        QCOMPARE(topKeys(tree), included);
        // First it is settled that agreement 100 is not among the included ones; only then does
        // the missing node 100RO show that its signatory was left out with it.
        QVERIFY(!included.contains(QStringLiteral("100 ID")));
        QVERIFY(!findKey(tree, QStringLiteral("100RO ID_1")));

        QTreeWidgetItem* european = findKey(tree, QStringLiteral("30A ID"));
        QCOMPARE(european->text(0), QStringLiteral("ACORDUL EUROPEAN ROMANIA - UNIUNEA EUROPEANA - EXEMPLU"));
        QCOMPARE(childKeys(european), keysOf(f.common,
                                             QStringLiteral("SELECT Tara_COD FROM Tari_Pref WHERE Pref_COD = '30A' "
                                                            "ORDER BY Tara_COD"),
                                             QStringLiteral("30A"), QStringLiteral(" ID_1")));
        // The key is the agreement 30A followed by the country AT.
        QCOMPARE(findKey(tree, QStringLiteral("30AAT ID_1"))->text(0), QStringLiteral("AT - Austria"));
        QVERIFY(MessageBox::log().isEmpty());
    }

    // A list that cannot be read: the error is shown once, what was read stays on screen.
    void failingQueryKeepsWhatWasRead_data() { test::addEngineRows(); }
    void failingQueryKeepsWhatWasRead()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // Only the regimes are dropped. The operations can still be read, so the top nodes load
        // before the second list fails.
        TARVIX_DB(f.common.exec(QStringLiteral("DROP TABLE Regimuri")));
        FRM_Altele* window = runMenu(QStringLiteral("Fel_OP_Reg"));
        QVERIFY(window);
        QTreeWidget* tree = treeOf(window);
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QVERIFY(tree->isVisible());
        QVERIFY(findKey(tree, QStringLiteral("IM4 ID_1")));
        // 44000 stands for group 4 and regime 4000, which would be under IM4 had the regimes been
        // read.
        QVERIFY(!findKey(tree, QStringLiteral("44000 ID_2")));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestFrmAltele)
#include "tst_frm_altele.moc"
