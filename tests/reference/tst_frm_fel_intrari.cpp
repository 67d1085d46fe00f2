/*
 * Edits operation kinds and their taxes through the two grids of the window and checks what
 * reaches FEL_INTRARI_ANTET and FEL_INTRARI_CONTINUT. A test usually stores its kinds with
 * addKind, opens the window with openKinds, types with the cell helpers and then compares both the
 * grid and the tables. The order matters: the kinds are stored before the window opens, and events
 * are processed after a new or changed code, before anything is read back. Rows are found by their
 * code through rowOf, because a row number can change when the kinds are read again. Messages go
 * to a log that the tests read, and a script answers the questions about deleting.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/CommonSession.h"
#include "support/ShownTexts.h"

#include "reference/CustomsCodeWindows.h"
#include "reference/Frm_Fel_Intrari.h"
#include "widgets/DataGrid.h"
#include "widgets/GridDropDown.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::CommonSession;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Column positions in the kinds grid, counted from 0 in the order of the captions checked in the
// first test. Three more columns, 9 to 11, follow Exemption and have no name here. Moving a column
// means changing this list, and the field names in listCellsTakeOnlyListCodes as well.
enum KindColumn { Code, Description, Operation, Regime, Nature, Payment, Suspensive, Customs, Exemption };
// Starts at 1 because column 0 of the tax grid is there but hidden.
enum TaxColumn { TaxCode = 1, TaxDescription, TaxPayment, TaxPercent };

Frm_Fel_Intrari* openKinds()
{
    ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    auto* window = qobject_cast<Frm_Fel_Intrari*>(WindowRegistry::instance().show(QStringLiteral("Frm_Fel_Intrari")));
    // Lets the work queued while the window opened finish before a test reads the grids.
    QCoreApplication::processEvents();
    return window;
}

DataGrid* kindsGrid(QWidget* window)
{
    return window->findChild<DataGrid*>(QStringLiteral("GridAntet"));
}

DataGrid* taxGrid(QWidget* window)
{
    return window->findChild<DataGrid*>(QStringLiteral("GridContinut"));
}

// Finds the record whose code matches exactly, or -1 if there is none. The result holds only until
// the kinds are read again, since they then come in the order of their codes.
int rowOf(DataGrid* grid, const QString& code)
{
    for (int row = 0; row < grid->recordCount(); ++row)
        if (grid->cellValue(row, 0).toString() == code)
            return row;
    return -1;
}

// The codes a column's list offers.
QStringList listCodes(DataGrid* grid, int column)
{
    QStringList codes;
    const auto& list = grid->column(column).dropDown;
    // A column without a list gives the same empty result as one whose list has no entries left.
    for (int row = 0; list && row < list->rowCount(); ++row)
        codes << list->code(row).toString();
    return codes;
}

// A kind with one tax row, stored before the window opens.
void addKind(const db::Database& common, const QString& code)
{
    // Customs is the only flag set here; the suspensive and partial exemption flags are not given.
    // The flag tests start from this state.
    common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE, Operatiune, Regim, OP_VAMALA) "
                               "VALUES (?, 'Import definitiv', 'IM4', '4000', 1)"),
                {code});
    // Stored after the kind, so that the tax row never has a code without a kind.
    common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_CONTINUT (COD_INTERN, Taxe_Cod, Taxe_Desc, ModPlata_COD, "
                               "Procent_Aplicare) VALUES (?, '01', 'Taxe vamale', 'A', 100)"),
                {code});
}

// The window opened on the kinds given (each with one tax row), its kinds grid with the focus.
DataGrid* openKindsOf(const db::Database& common, const QStringList& codes)
{
    for (const QString& code : codes)
        addKind(common, code);
    // The window is opened once all the kinds are in the table, so the grid has them from the
    // start.
    DataGrid* kinds = kindsGrid(openKinds());
    kinds->setFocus();
    return kinds;
}

QString flags(const db::Database& common, const QString& code)
{
    const db::ResultSet rows = common.query(
        QStringLiteral(
            "SELECT OP_SUSPENSIVA, OP_VAMALA, EXONERARE_PARTIALA FROM FEL_INTRARI_ANTET WHERE COD_INTERN = ?"),
        {code});
    // A missing kind gives a text that no set of flags can equal, so a row that was not stored
    // cannot pass for 000.
    if (rows.isEmpty())
        return QStringLiteral("(none)");
    // One digit for each flag, in the order suspensive, customs, partial exemption: 010 is a
    // customs operation with neither of the others.
    return QStringLiteral("%1%2%3")
        .arg(rows.value(0, 0).toInt())
        .arg(rows.value(0, 1).toInt())
        .arg(rows.value(0, 2).toInt());
}

int count(const db::Database& common, const QString& sql)
{
    return common.scalar(sql).toInt();
}

} // namespace

// The editor of operation kinds through its two grids, on both engines.
class TestFrmFelIntrari : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCustomsCodeWindows(WindowRegistry::instance()); }

    // An empty table opens on one new row that is not stored; the columns and lists are laid out.
    void opensWithItsColumnsAndLists_data() { test::addEngineRows(); }
    void opensWithItsColumnsAndLists()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        Frm_Fel_Intrari* window = openKinds();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Fel Intrari / Operatiuni"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("FEL INTRARI / OPERATIUNI  -  MOD TAXARE"));
        DataGrid* kinds = kindsGrid(window);
        QStringList captions;
        for (int column = 0; column < kinds->fieldCount(); ++column)
            captions << kinds->caption(column);
        QCOMPARE(captions,
                 (QStringList{"COD INTERN", "Descriere", "Operatiune", "Regim", "Nat. Tranz", "Mod. Plata",
                              "Op. Suspensiva sau Consuma din Op. Suspensiva", "Operatiune Vamala",
                              "Exonerare Partiala", "Exonerare Procent", "Exonerare nr luni", "Cadru Legal"}));
        // These flags are shown as check boxes, which is why the other tests toggle them and do
        // not type into them.
        QVERIFY(kinds->column(Suspensive).checkBox && kinds->column(Customs).checkBox);
        QCOMPARE(listCodes(kinds, Nature).first(), QStringLiteral("1.1"));
        QVERIFY(listCodes(kinds, Operation).contains(QStringLiteral("IM4")));
        QVERIFY(listCodes(kinds, Regime).contains(QStringLiteral("5100")));
        QCOMPARE(listCodes(kinds, Payment).first(), QStringLiteral("000"));
        DataGrid* taxes = taxGrid(window);
        QCOMPARE(taxes->caption(TaxCode), QStringLiteral("Cod Taxare"));
        // The tax codes are compared as a whole list; for the other lists one known entry is
        // enough.
        QCOMPARE(listCodes(taxes, TaxCode), (QStringList{"01", "03", "04", "09"}));
        QVERIFY(listCodes(taxes, TaxPayment).contains(QStringLiteral("A")));
        // Hidden, but still counted, so the visible tax columns start at 1.
        QVERIFY(taxes->column(0).hidden);

        QCOMPARE(window->kinds()->rowCount(), 1);
        QVERIFY(window->kinds()->isEditing());
        // The row in the grid exists only in the window: opening the form has written nothing.
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_ANTET")), 0);
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A kind is stored with its flags settled: blank ones 0, and one that is no customs
    // operation neither suspensive nor partly exempted.
    void savesKindDefaults_data()
    {
        QTest::addColumn<Engine>("engine");
        // The columns to tick, as KindColumn values. Those left out stay blank in the new row.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("stored"); // suspensive, customs, partial exemption
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/none ticked", name.data()) << e << QList<int>{} << "000";
            QTest::addRow("%s/customs with both", name.data())
                << e << QList<int>{Suspensive, Customs, Exemption} << "111";
            // Suspensive and partial exemption are ticked without customs. What was entered
            // amounts to 101, and 000 is stored.
            QTest::addRow("%s/not customs clears both", name.data()) << e << QList<int>{Suspensive, Exemption} << "000";
            QTest::addRow("%s/customs only", name.data()) << e << QList<int>{Customs} << "010";
        }
    }
    void savesKindDefaults()
    {
        TARVIX_ENGINE();
        QFETCH(QList<int>, ticked);
        QFETCH(QString, stored);
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        // Records are counted from 0, so the number of stored records is also the position of the
        // new row beneath them: 1 here, under IMP.
        const int row = kinds->recordCount();
        // A new kind: its description, its flags, then its code, which stores it.
        QVERIFY(test::enterIntoCell(*kinds, row, Description, QStringLiteral("Operatiune noua")));
        // The flags have to be ticked before the code is entered, because entering the code is
        // what writes the row.
        for (int flag : ticked)
            test::toggleCell(*kinds, row, flag);
        QVERIFY(test::enterIntoCell(*kinds, row, Code, QStringLiteral("NOU")));
        // Gives the work that follows a changed code time to run before the table is read.
        QCoreApplication::processEvents();
        QCOMPARE(flags(s.common, QStringLiteral("NOU")), stored);
        // The cursor has to be on the new kind still, after it was stored.
        QCOMPARE(kinds->cellValue(kinds->currentRecord(), Code).toString(), QStringLiteral("NOU"));

        // The same rule when a stored kind is changed: customs unticked clears the other two.
        const int imp = rowOf(kinds, QStringLiteral("IMP"));
        // addKind ticked customs alone. The first two toggles bring the row to 111, the third
        // takes customs away, and on saving the rule clears the other two as well: 000.
        test::toggleCell(*kinds, imp, Suspensive);
        test::toggleCell(*kinds, imp, Exemption);
        test::toggleCell(*kinds, imp, Customs);
        // No code is changed this time, so nothing stores the row by itself and the test has to
        // commit it.
        QVERIFY(kinds->commitEdits());
        QCOMPARE(flags(s.common, QStringLiteral("IMP")), QStringLiteral("000"));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A tax chosen from the list brings its description; a blank percentage is stored as 100;
    // the row takes the current kind's code.
    void taxRowTakesItsDefaults_data() { test::addEngineRows(); }
    void taxRowTakesItsDefaults()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        // Two kinds, so that the test can tell whether the new tax goes to the current one, TRZ,
        // and leaves IMP as it was.
        TARVIX_DB(addKind(s.common, QStringLiteral("TRZ")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        DataGrid* taxes = taxGrid(window);
        // Moving the cursor to a kind fills the tax grid with its rows; the single record is the
        // tax 01 that addKind stored.
        kinds->setCurrentCell(rowOf(kinds, QStringLiteral("TRZ")), Description);
        QCOMPARE(taxes->recordCount(), 1);
        const int row = taxes->recordCount();
        QVERIFY(test::enterIntoCell(*taxes, row, TaxCode, QStringLiteral("09")));
        // The description is already there once the code is accepted, before the row is committed.
        QCOMPARE(taxes->cellValue(row, TaxDescription).toString(), QStringLiteral("Comision vamal"));
        QVERIFY(test::enterIntoCell(*taxes, row, TaxPayment, QStringLiteral("h"))); // the list's spelling is stored
        // The percentage was never typed. It is settled when the row is stored, which is why it is
        // checked in the table below.
        QVERIFY(taxes->commitEdits());
        const db::ResultSet stored =
            s.common.query(QStringLiteral("SELECT Taxe_Desc, ModPlata_COD, Procent_Aplicare FROM FEL_INTRARI_CONTINUT "
                                          "WHERE COD_INTERN = 'TRZ' AND Taxe_Cod = '09'"));
        QCOMPARE(stored.rowCount(), 1);
        QCOMPARE(stored.value(0, 0).toString(), QStringLiteral("Comision vamal"));
        QCOMPARE(stored.value(0, 1).toString(), QStringLiteral("H"));
        QCOMPARE(stored.value(0, 2).toDouble(), 100.0);
        // Still the one row from addKind: the new tax did not go to the other kind.
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_CONTINUT WHERE COD_INTERN = 'IMP'")),
                 1);

        // Each kind shows its own tax rows only.
        kinds->setCurrentCell(rowOf(kinds, QStringLiteral("IMP")), Description);
        QCOMPARE(taxes->recordCount(), 1);
        QCOMPARE(taxes->cellValue(0, TaxCode).toString(), QStringLiteral("01"));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A code not in its list is refused and the list opens; another letter case is accepted.
    void listCellsTakeOnlyListCodes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("near");   // the entry the refused cell's list opens on
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            // The stored value is the spelling of the list, IM5, not the one typed.
            QTest::addRow("%s/operation in other case", name.data()) << e << int(Operation) << "im5"
                                                                     << "IM5" << "";
            QTest::addRow("%s/unknown operation", name.data()) << e << int(Operation) << "IM0"
                                                               << "" << "IM4";
            // The last column is empty for accepted codes, because it is read only after a
            // refusal.
            QTest::addRow("%s/nature of transaction", name.data()) << e << int(Nature) << "9.9"
                                                                   << "9.9" << "";
            QTest::addRow("%s/unknown nature", name.data()) << e << int(Nature) << "9.8"
                                                            << "" << "9.9";
            // 41 differs from 4.1 by its point alone. It is refused all the same, not corrected,
            // but the list opens on 4.1.
            QTest::addRow("%s/nature without its point", name.data()) << e << int(Nature) << "41"
                                                                      << "" << "4.1";
            QTest::addRow("%s/payment", name.data()) << e << int(Payment) << "001"
                                                     << "001" << "";
            // The nearest entry need not share its beginning with the typed text: 999 opens the
            // list on 002.
            QTest::addRow("%s/unknown payment", name.data()) << e << int(Payment) << "999"
                                                             << "" << "002";
        }
    }
    void listCellsTakeOnlyListCodes()
    {
        TARVIX_ENGINE();
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, near);
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        const bool accepted = test::enterIntoCell(*kinds, 0, column, typed);
        // An empty expected value stands for a refusal, so one comparison covers both kinds of
        // row.
        QCOMPARE(accepted, !stored.isEmpty());
        if (!accepted) {
            QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati o valoare din lista")});
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("Mesaj"));
            // After a refusal the cell is still being edited, and its editor is the combo box with
            // the open list.
            auto* list = qobject_cast<QComboBox*>(kinds->cellEditor());
            QVERIFY(list);
            // The list opens on the entry nearest to the typed text, in view.
            const QModelIndex shown = list->view()->currentIndex();
            // The code is in the first column of the list, while the current index may be in
            // another column of the same row.
            QCOMPARE(shown.siblingAtColumn(0).data().toString(), near);
            // Being current is not enough: the entry has to be scrolled to where the user can see
            // it.
            QVERIFY(list->view()->viewport()->rect().intersects(list->view()->visualRect(shown)));
            list->hidePopup();
            // Gives up the refused entry, so that no open list or unfinished edit is left when the
            // session ends.
            QTest::keyClick(kinds->cellEditor(), Qt::Key_Escape);
            return;
        }
        QVERIFY(kinds->commitEdits());
        // Field names in the order of KindColumn, so the column number picks the field: 2 is
        // Operatiune, 4 NAT_TRANZ and 5 Plata_COD.
        const QStringList names{"COD_INTERN", "DESCRIERE", "Operatiune", "Regim", "NAT_TRANZ", "Plata_COD"};
        // No condition is needed, since addKind stored the only kind in the table.
        QCOMPARE(s.common.scalar(QStringLiteral("SELECT %1 FROM FEL_INTRARI_ANTET").arg(names.at(column))).toString(),
                 stored);
    }

    // An accepted operation leaves in the regime list the regimes of its last character; an
    // operation that no regime belongs to is emptied; Refresh shows every regime again.
    void operationNarrowsTheRegimes_data() { test::addEngineRows(); }
    void operationNarrowsTheRegimes()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        // An operation that is in the list but has no regimes: none of them belongs to 9.
        TARVIX_DB(s.common.exec(QStringLiteral(
            "INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM9', 'Fara regimuri')")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        QVERIFY(test::enterIntoCell(*kinds, 0, Operation, QStringLiteral("IM5")));
        // The last character of IM5 is 5, so 5100 and 5300 are left.
        QCOMPARE(listCodes(kinds, Regime), (QStringList{"5100", "5300"}));
        QVERIFY(!test::enterIntoCell(*kinds, 0, Regime, QStringLiteral("4071")));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati o valoare din lista")});
        // The refused text stays in the cell for the user to mend.
        auto* regime = qobject_cast<QComboBox*>(kinds->cellEditor());
        QVERIFY(regime);
        // The list is closed first, so that the keys go to the edit line.
        regime->hidePopup();
        // Selecting everything makes 5300 replace the refused 4071; otherwise it would be added to
        // it.
        regime->lineEdit()->selectAll();
        QTest::keyClicks(regime->lineEdit(), QStringLiteral("5300"));
        test::pressEnter(regime);
        // No editor is left, which means that the second text was accepted.
        QVERIFY(!kinds->cellEditor());

        QVERIFY(test::enterIntoCell(*kinds, 0, Operation, QStringLiteral("IM9")));
        // IM9 passes as an entry of the list and is then taken out of the cell again, since no
        // regime goes with it. The regime list is empty for the same reason.
        QVERIFY(kinds->cellValue(0, Operation).isNull());
        QVERIFY(listCodes(kinds, Regime).isEmpty());
        QVERIFY(kinds->commitEdits());
        QVERIFY(s.common.scalar(QStringLiteral("SELECT Operatiune FROM FEL_INTRARI_ANTET")).isNull());
        // Emptying the operation does not touch the regime entered before: 5300 is stored beside a
        // blank operation.
        QCOMPARE(s.common.scalar(QStringLiteral("SELECT Regim FROM FEL_INTRARI_ANTET")).toString(),
                 QStringLiteral("5300"));

        window->findChild<QPushButton*>(QStringLiteral("CmdRefresh"))->click(); // hidden: the window runs it
        // 4000 and 8000 belong to other operations than the ones entered here, so finding both
        // shows that the list is no longer narrowed.
        QVERIFY(listCodes(kinds, Regime).contains(QStringLiteral("4000")));
        QVERIFY(listCodes(kinds, Regime).contains(QStringLiteral("8000")));
    }

    // A new internal code is stored at once and the kinds are read again: the tax rows go
    // with the kind, the regimes are unfiltered and the cursor stays on the kind.
    void changedCodeReadsTheKindsAgain_data() { test::addEngineRows(); }
    void changedCodeReadsTheKindsAgain()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("AAA")));
        TARVIX_DB(addKind(s.common, QStringLiteral("MMM")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        const int row = rowOf(kinds, QStringLiteral("AAA"));
        // Not committed on its own. The operation is still waiting in the row when the code is
        // changed, and it has to be stored together with it.
        QVERIFY(test::enterIntoCell(*kinds, row, Operation, QStringLiteral("IM7")));
        QCOMPARE(listCodes(kinds, Regime), QStringList{"7100"});
        QVERIFY(test::enterIntoCell(*kinds, row, Code, QStringLiteral("ZZZ")));
        QCoreApplication::processEvents();
        // The kind was renamed, not copied: the old code is gone, and the checks below find its
        // operation and its tax under the new one.
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_ANTET WHERE COD_INTERN = 'AAA'")), 0);
        QCOMPARE(s.common.scalar(QStringLiteral("SELECT Operatiune FROM FEL_INTRARI_ANTET WHERE COD_INTERN = 'ZZZ'"))
                     .toString(),
                 QStringLiteral("IM7"));
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_CONTINUT WHERE COD_INTERN = 'ZZZ'")),
                 1);
        QCOMPARE(kinds->cellValue(kinds->currentRecord(), Code).toString(), QStringLiteral("ZZZ"));
        QCOMPARE(rowOf(kinds, QStringLiteral("ZZZ")), 1); // read again in the order of the codes
        // The tax grid follows the cursor, so it shows the row that moved from AAA to ZZZ.
        QCOMPARE(taxGrid(window)->recordCount(), 1);
        // 4000 was not among the regimes of IM7. Reading the kinds again has put the whole list
        // back.
        QVERIFY(listCodes(kinds, Regime).contains(QStringLiteral("4000")));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // Tab and Enter move to the next cell, from the grid and from an open editor (whose value
    // is kept), and from the last column to the first of the next row.
    void tabAndEnterMoveToTheNextCell_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("fromColumn");
        // Added to the starting row, so 1 means one record further down.
        QTest::addColumn<int>("toRow"); // 0 the same row, 1 the next
        QTest::addColumn<int>("toColumn");
        const int last = 11; // CADRU_LEGAL
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            // Both keys have to behave alike, so each of them gets the same four cases: on a cell
            // and in an editor, in a middle column and in the last one. With two engines this
            // makes 16 rows.
            for (const auto& [key, keyName] : {std::pair{int(Qt::Key_Tab), "Tab"}, std::pair{int(Qt::Key_Return), "Enter"}}) {
                QTest::addRow("%s/%s on a cell", name.data(), keyName) << e << key << false << int(Description) << 0
                                                                        << int(Operation);
                QTest::addRow("%s/%s in an editor", name.data(), keyName) << e << key << true << int(Description) << 0
                                                                           << int(Operation);
                // From column 11 of one kind the cursor goes to column 0 of the next.
                QTest::addRow("%s/%s on the last column", name.data(), keyName) << e << key << false << last << 1
                                                                                 << int(Code);
                QTest::addRow("%s/%s in the last column's editor", name.data(), keyName)
                    << e << key << true << last << 1 << int(Code);
            }
        }
    }
    void tabAndEnterMoveToTheNextCell()
    {
        TARVIX_ENGINE();
        QFETCH(int, key);
        QFETCH(bool, editing);
        QFETCH(int, fromColumn);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        CommonSession s(engine);
        DataGrid* kinds = nullptr;
        // Two kinds are stored and the test starts on AAA, the first of them, so that there is a
        // next row to move to.
        TARVIX_DB(kinds = openKindsOf(s.common, {QStringLiteral("AAA"), QStringLiteral("MMM")}));
        const int row = rowOf(kinds, QStringLiteral("AAA"));
        if (editing) {
            // typeIntoCell hands back the editor still open, so it is the key under test that has
            // to end the edit, keep the text and move on.
            QWidget* editor = test::typeIntoCell(*kinds, row, fromColumn, QStringLiteral("Scris"));
            QVERIFY(editor);
            // Sent to the editor, which has the keyboard while a cell is being edited; in the
            // other branch the grid gets the key itself.
            QTest::keyClick(editor, Qt::Key(key));
        } else {
            kinds->setCurrentCell(row, fromColumn);
            QTest::keyClick(kinds, Qt::Key(key));
        }
        QCoreApplication::processEvents();
        // With AAA at 0, a move within the row stays at 0 and a move from the last column ends at
        // 1.
        QCOMPARE(kinds->currentRecord(), row + toRow);
        QCOMPARE(kinds->currentField(), toColumn);
        // The cell left behind has to keep what was typed, since leaving by key counts as
        // accepting it.
        if (editing)
            QCOMPARE(kinds->cellValue(row, fromColumn).toString(), QStringLiteral("Scris"));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A new kind's code, once typed, is stored without the kinds being read again: the new row
    // stays where it was typed, current, and the row a later click lands on is the row shown
    // there.
    void newCodeKeepsItsRow_data() { test::addEngineRows(); }
    void newCodeKeepsItsRow()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        DataGrid* kinds = nullptr;
        TARVIX_DB(kinds = openKindsOf(s.common, {QStringLiteral("AAA"), QStringLiteral("MMM")}));
        // Position 2, beneath AAA and MMM. BBB sorts between these two, so reading the kinds again
        // would move it to position 1; that it stays at 2 shows that this did not happen.
        const int added = kinds->recordCount();
        QWidget* editor = test::typeIntoCell(*kinds, added, Code, QStringLiteral("BBB"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // The Tab moves on by one column in the same row, although the row was stored on the way.
        QCOMPARE(kinds->currentRecord(), added);
        QCOMPARE(kinds->currentField(), int(Description));
        QCOMPARE(kinds->cellValue(added, Code).toString(), QStringLiteral("BBB"));
        const int mmm = rowOf(kinds, QStringLiteral("MMM"));
        // A real click at the place where MMM is drawn, not a call that sets the cursor. If the
        // grid's records and its drawn rows had come apart, the click would land on another kind.
        QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualRect(kinds->viewIndex(mmm, Description)).center());
        QCoreApplication::processEvents();
        QCOMPARE(kinds->cellValue(kinds->currentRecord(), Code).toString(), QStringLiteral("MMM"));
        QCOMPARE(rowOf(kinds, QStringLiteral("BBB")), added);
        // Stored exactly once: neither the Tab nor leaving the row by the click wrote a second
        // copy.
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_ANTET WHERE COD_INTERN = 'BBB'")), 1);
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A kind that exists already is refused by the database: the error is shown and the row
    // stays in edit, unsaved.
    void duplicateCodeIsRefused_data() { test::addEngineRows(); }
    void duplicateCodeIsRefused()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        // The code differs from the stored IMP in letter case alone, and both engines have to
        // treat it as the same code.
        QVERIFY(test::enterIntoCell(*kinds, kinds->recordCount(), Code, QStringLiteral("imp")));
        QCoreApplication::processEvents();
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        // The refused row is kept as a pending change, so what was typed is not lost, while the
        // table still has its one kind.
        QVERIFY(kinds->isRowChanged());
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_ANTET")), 1);
    }

    // Deleting asks first; only Yes deletes, and the kind's tax rows go with it.
    void deleteAsksFirst_data() { test::addEngineRows(); }
    void deleteAsksFirst()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        Frm_Fel_Intrari* window = openKinds();
        DataGrid* kinds = kindsGrid(window);
        // One answer for each of the three attempts, used in this order. No and Cancel both have
        // to leave the kind alone.
        MessageBox::installScript({{MessageBox::Answer::No, QString()},
                                   {MessageBox::Answer::Cancel, QString()},
                                   {MessageBox::Answer::Yes, QString()}});
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The cursor is put back on the kind for each attempt, because the key acts on the
            // current record.
            kinds->setCurrentCell(0, Description);
            QTest::keyClick(kinds, Qt::Key_Delete, Qt::ControlModifier);
            // The first two attempts leave one kind, and the third, answered with Yes, leaves
            // none.
            QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_ANTET")), attempt < 2 ? 1 : 0);
        }
        // The question came once per attempt, the third time included.
        QCOMPARE(test::shownTexts(), QStringList(3, QStringLiteral("Stergeti inregistrarea ?")));
        QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::YesNoCancel);
        // The tax row that addKind stored with the kind has gone with it.
        QCOMPARE(count(s.common, QStringLiteral("SELECT COUNT(*) FROM FEL_INTRARI_CONTINUT")), 0);
    }

    // Going into the tax rows stores the kind being typed, so that its taxes have a kind.
    void taxRowsNeedAStoredKind_data() { test::addEngineRows(); }
    void taxRowsNeedAStoredKind()
    {
        TARVIX_ENGINE();
        CommonSession s(engine);
        TARVIX_DB(addKind(s.common, QStringLiteral("IMP")));
        Frm_Fel_Intrari* window = openKinds();
        // Widgets get focus events only in an active window. Without this wait the move to the tax
        // grid could go unnoticed and the kind would not be stored.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        DataGrid* kinds = kindsGrid(window);
        kinds->setFocus();
        QVERIFY(test::enterIntoCell(*kinds, 0, Description, QStringLiteral("Descriere schimbata")));
        // Entering a cell ends the edit of that cell only; the row itself is still unsaved at this
        // point.
        QVERIFY(kinds->isRowChanged());
        // The focus change is handled within this call, so the table can be read straight after
        // it.
        taxGrid(window)->setFocus();
        QCOMPARE(s.common.scalar(QStringLiteral("SELECT DESCRIERE FROM FEL_INTRARI_ANTET")).toString(),
                 QStringLiteral("Descriere schimbata"));
        QVERIFY(!kinds->isRowChanged());
    }
};

// Qt runs the private slots in the order of their declaration, each test once for every row that
// its _data function adds; initTestCase goes first.
QTEST_MAIN(TestFrmFelIntrari)
#include "tst_frm_fel_intrari.moc"
