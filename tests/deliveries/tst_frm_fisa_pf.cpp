/*
 * Drives the technical sheet editor and the window that selects a sheet, and checks the outcome in
 * the header table Fisa_PF_Antet and the line table Fisa_PF_Continut. A test builds SheetWindows,
 * calls storeSheet() first if it needs an existing sheet, and then opens a window. Input goes
 * through the combo, the boxes and the grid, while sheetValue() reads what reached the database.
 * Windows and message answers live in shared objects, which the destructor of SheetWindows clears.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/Frm_Fisa_PF.h"
#include "deliveries/Frm_Selectie_Fisa.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::DeliveryFixture;
using tarvix::test::TestServer;
using ui::MessageBox;
using SH = tarvix::deliveries::TechSheetRecords;

namespace {

// The delivery fixture's firm with the sheet windows at hand, every message answered by a script.
struct SheetWindows {
    // The answers are a list, so a test with several messages gives one for each in the order they
    // appear.
    explicit SheetWindows(db::Engine engine, QList<MessageBox::ScriptedAnswer> answers = {}) : f(engine)
    {
        MessageBox::installScript(answers);
    }
    ~SheetWindows()
    {
        // The order matters: the windows are closed and destroyed while their firm and the
        // scripted answers still exist, and the script is removed last.
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }

    // A stored sheet of PF-1: 2 units, its lines MAT-1 (1.5 KG) and MAT-2.
    void storeSheet() const
    {
        // The header is stored before its line. Its 2 units let a test see that a refused 0 left
        // the number alone, and Consum_Brut 0 means that the sheet starts with net quantities.
        f.firm.exec(
            QStringLiteral("INSERT INTO Fisa_PF_Antet (Cod_PF, Data_Intocmirii, Nr_Unitati_Pe_Fisa, Consum_Brut) "
                           "VALUES ('PF-1', ?, 2, 0)"),
            {QDate(2024, 1, 15)});
        // The sheet's single line. Tests build on that: the line count must still be 1 after a
        // refused entry, and the quantity 1.5 is read back as 15 tenths.
        f.firm.exec(
            QStringLiteral("INSERT INTO Fisa_PF_Continut (Cod_PF, Cod_MA, Denumire_MA, Cantitate_Inclusa, UM_MA, "
                           "Rata, Consum_Unitar) VALUES ('PF-1', 'MAT-1', 'Material 1', 1.5, 'KG', 100, 0)"));
    }
    // The product stays empty for a new sheet and names the stored one when modifying. The result
    // is true only if the window, its grid and its product combo were all found, so the tests can
    // use the three pointers without further checks.
    bool open(EditorMode mode, const QString& product = {})
    {
        editor = qobject_cast<Frm_Fisa_PF*>(ui::WindowRegistry::instance().open(TechSheetRequest{mode, product}));
        grid = editor ? editor->findChild<ui::DataGrid*>(QStringLiteral("Grid_Fisa_PF")) : nullptr;
        product_ = editor ? editor->findChild<ui::LookupCombo*>(QStringLiteral("TXT_Cod_PF")) : nullptr;
        return grid && product_;
    }
    // Reads the first column of the combo's list in the order shown, so comparing the result
    // checks the order of the products as well as their codes.
    QStringList productList() const
    {
        QStringList codes;
        for (int row = 0; row < product_->list()->rowCount(); ++row)
            codes << product_->list()->index(row, 0).data().toString();
        return codes;
    }
    // Tells the grid that it was entered by mouse, without relying on the window being active. In
    // a new sheet this is the step that stores the header, so it has to come before the lines are
    // typed.
    void focusLines() const
    {
        // sendEvent() delivers at once and doesn't take ownership, so the event can live on the
        // stack.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(grid, &in);
    }
    // Asks the firm's database and not the window, so a value that is merely displayed doesn't
    // pass for a stored one.
    QVariant sheetValue(const QString& sql) const { return f.firm.scalar(sql); }

    // First member, so the database is destroyed after the pointers to the windows.
    DeliveryFixture f;
    QPointer<Frm_Fisa_PF> editor;
    // This grid and the combo below belong to the editor and are valid only while it exists.
    ui::DataGrid* grid = nullptr;
    ui::LookupCombo* product_ = nullptr;
};

void addSheetEngineRows()
{
    tarvix::test::addEngineRows();
}

} // namespace

class TestFrmFisaPf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The windows of both groups must be known to the registry before a test opens one.
        registerClosingWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // A new sheet offers the products without one; entering its lines stores the header with
    // the day's date, one unit and net quantities; a line typed by its material takes the name
    // and unit of the article, rate 100 and no whole units. The product then stays.
    void newSheet_data() { addSheetEngineRows(); }
    void newSheet()
    {
        TARVIX_ENGINE();
        // No sheet is stored yet, so both products are offered. The codes are typed as pf-2 and
        // mat-1 and must be stored as PF-2 and MAT-1. The header must exist as soon as the lines
        // get the focus, and the product is locked from then on. The expected unit is read from
        // MA_PF, so the test doesn't depend on which unit the article has. The rate is cast to
        // INTEGER so that both engines write it as 100, without decimals.
        TARVIX_DB({
            SheetWindows w(engine);
            QVERIFY(w.open(EditorMode::Add));
            QCOMPARE(w.productList(), (QStringList{"PF-1", "PF-2"}));
            w.product_->setEditText(QStringLiteral("pf-2"));
            QVERIFY(w.product_->checkText());
            w.focusLines();
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT COUNT(*) FROM Fisa_PF_Antet WHERE Cod_PF = 'PF-2' AND "
                                                 "Nr_Unitati_Pe_Fisa = 1 AND Consum_Brut = 0"))
                         .toInt(),
                     1);
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT Data_Intocmirii FROM Fisa_PF_Antet")).toDate(),
                     QDate::currentDate());
            QVERIFY(!w.product_->isEnabled());

            QVERIFY2(test::enterIntoCell(*w.grid, 0, SH::CodMa, QStringLiteral("mat-1")),
                     qPrintable(test::shownTexts().join(u'|')));
            QVERIFY(test::enterIntoCell(*w.grid, 0, SH::CantitateInclusa, QStringLiteral("2.5")));
            QVERIFY(w.grid->commitEdits());
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT Cod_MA || '/' || UM_MA || '/' || CAST(Rata AS INTEGER) || '/' "
                                                 "|| Consum_Unitar FROM Fisa_PF_Continut WHERE Cod_PF = 'PF-2'"))
                         .toString(),
                     QStringLiteral("MAT-1/")
                         + w.sheetValue(QStringLiteral("SELECT UM FROM MA_PF WHERE Cod_MA_PF = 'MAT-1'")).toString()
                         + QStringLiteral("/100/0"));
            QVERIFY(test::shownTexts().isEmpty());
        });
    }

    // A line is stored only with its material, name, quantity and unit, a quantity not below 0
    // and a rate above 0 and at most 100; the first fault is named and the line stays.
    void lineRefusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("gross");
        QTest::addColumn<QString>("message");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // An empty quantity or rate means that the cell is not typed at all, so this row has a
            // material but no quantity.
            QTest::newRow(e + " no quantity") << engine << "MAT-2"
                                              << ""
                                              << "" << false << "Cantitate neta  -  Obligatoriu de completat !";
            // The same omission with the waste box ticked: the message names the column by its
            // changed caption.
            QTest::newRow(e + " no quantity, gross sheet")
                << engine << "MAT-2"
                << ""
                << "" << true << "Cantitate + Deseuri  -  Obligatoriu de completat !";
            QTest::newRow(e + " negative quantity") << engine << "MAT-2"
                                                    << "-1"
                                                    << "" << false << "Cantitate neta nu poate fi negativa";
            // The lower limit is excluded, so exactly 0 is refused. The quantity 1 is valid, which
            // leaves the rate as the only fault.
            QTest::newRow(e + " rate 0") << engine << "MAT-2"
                                         << "1"
                                         << "0" << false << "Rata trebuie sa fie mai mare decat 0 si cel mult 100";
        }
    }
    void lineRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(bool, gross);
        QFETCH(QString, message);
        // The box is set before the line is typed, as it decides the caption used in the message.
        // The new line goes in after the stored MAT-1 line; commitEdits() must return false, and
        // the count of 1 shows that just the old line is in the table.
        TARVIX_DB({
            SheetWindows w(engine);
            w.storeSheet();
            QVERIFY(w.open(EditorMode::Modify, QStringLiteral("PF-1")));
            w.editor->findChild<QCheckBox*>(QStringLiteral("CHK_Consum_Brut"))->setChecked(gross);
            const int row = w.grid->recordCount();
            QVERIFY(test::enterIntoCell(*w.grid, row, SH::CodMa, code));
            if (!quantity.isEmpty())
                QVERIFY(test::enterIntoCell(*w.grid, row, SH::CantitateInclusa, quantity));
            if (!rate.isEmpty())
                QVERIFY(test::enterIntoCell(*w.grid, row, SH::Rata, rate));
            QVERIFY(!w.grid->commitEdits());
            QCOMPARE(test::shownTexts().last(), message);
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT COUNT(*) FROM Fisa_PF_Continut")).toInt(), 1);
        });
    }

    // An existing sheet keeps its product; the waste box changes only the quantity column's
    // caption and colour, and "Retine Modificari" stores the header as the boxes show it.
    void existingSheet_data() { addSheetEngineRows(); }
    void existingSheet()
    {
        TARVIX_ENGINE();
        // The expected V2/1/15 is the new version, the ticked waste box and 1.5 * 10. The 15 shows
        // that ticking the box did not recalculate the quantity, and the cast to INTEGER avoids
        // differences in how the engines write decimals. The join gives a single row because the
        // sheet has one line. Afterwards 0 units are refused and the stored 2 must remain.
        TARVIX_DB({
            SheetWindows w(engine);
            w.storeSheet();
            QVERIFY(w.open(EditorMode::Modify, QStringLiteral("PF-1")));
            QCOMPARE(w.productList(), QStringList{"PF-1"});
            QVERIFY(!w.product_->isEnabled());
            QCOMPARE(w.grid->recordCount(), 1);
            QCOMPARE(w.grid->caption(SH::CantitateInclusa), QStringLiteral("Cantitate neta"));
            w.editor->findChild<QCheckBox*>(QStringLiteral("CHK_Consum_Brut"))->setChecked(true);
            QCOMPARE(w.grid->caption(SH::CantitateInclusa), QStringLiteral("Cantitate + Deseuri"));
            w.editor->findChild<QLineEdit*>(QStringLiteral("Txt_Versiunea"))->setText(QStringLiteral("V2"));
            test::click(w.editor, QStringLiteral("CmdUpdate"));
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT Versiunea || '/' || Consum_Brut || '/' || "
                                                 "CAST(Cantitate_Inclusa * 10 AS INTEGER) FROM Fisa_PF_Antet a JOIN "
                                                 "Fisa_PF_Continut c ON c.Cod_PF = a.Cod_PF"))
                         .toString(),
                     QStringLiteral("V2/1/15"));
            // No number of units, or none above 0, is refused.
            w.editor->findChild<QLineEdit*>(QStringLiteral("Txt_Nr_Unitati_Pe_Fisa"))->setText(QStringLiteral("0"));
            test::click(w.editor, QStringLiteral("CmdUpdate"));
            QCOMPARE(test::shownTexts().last(),
                     QStringLiteral("Numar unitati pe fisa trebuie sa fie mai mare decat 0"));
            QCOMPARE(
                w.sheetValue(QStringLiteral("SELECT CAST(Nr_Unitati_Pe_Fisa AS INTEGER) FROM Fisa_PF_Antet")).toInt(),
                2);
        });
    }

    // The selection lists the products with a sheet; "Modifica" opens the chosen one in the
    // editor and closes; "Sterge Fisa" deletes it only on Yes and lists again; nothing chosen is
    // a required-field message.
    void selection_data()
    {
        // The answer travels through the table as an int and is cast back to MessageBox::Answer in
        // the test.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sheetsLeft");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // Yes leaves no sheet and No leaves the one that was stored; the same number is
            // expected in the table and in the picker's list.
            QTest::newRow(e + " yes") << engine << int(MessageBox::Answer::Yes) << 0;
            QTest::newRow(e + " no") << engine << int(MessageBox::Answer::No) << 1;
        }
    }
    void selection()
    {
        TARVIX_ENGINE();
        QFETCH(int, answer);
        QFETCH(int, sheetsLeft);
        // The script's Ok answers the required-field message of the first click, made with nothing
        // chosen; the answer under test then meets the question of the second click. Opened with
        // true, the picker shows the delete button and hides the open button. Lines are counted
        // instead of headers, which gives the same number here because the sheet has one line, and
        // also shows that the lines go with the sheet. The combo must be empty after either
        // answer.
        TARVIX_DB({
            SheetWindows w(engine, {{MessageBox::Answer::Ok, QString()}, {MessageBox::Answer(answer), QString()}});
            w.storeSheet();
            auto* picker =
                qobject_cast<Frm_Selectie_Fisa*>(ui::WindowRegistry::instance().open(TechSheetPickerRequest{true}));
            QVERIFY(picker);
            QVERIFY(picker->findChild<QWidget*>(QStringLiteral("CmdSterge"))->isVisibleTo(picker));
            QVERIFY(!picker->findChild<QWidget*>(QStringLiteral("CmdDeschide"))->isVisibleTo(picker));
            auto* box = picker->findChild<ui::LookupCombo*>(QStringLiteral("TDBSelectieCodProdus"));
            test::click(picker, QStringLiteral("CmdSterge"));
            QCOMPARE(test::shownTexts(), QStringList{"Cod produs Finit  -  Obligatoriu de completat !"});
            box->setEditText(QStringLiteral("PF-1"));
            test::click(picker, QStringLiteral("CmdSterge"));
            QVERIFY(
                test::shownTexts().last().startsWith(QStringLiteral("Stergeti fisa pentru produsul ? \r\nPF-1 - ")));
            QCOMPARE(w.sheetValue(QStringLiteral("SELECT COUNT(*) FROM Fisa_PF_Continut")).toInt(), sheetsLeft);
            QCOMPARE(box->list()->rowCount(), sheetsLeft);
            QVERIFY(box->currentText().isEmpty());
        });
    }

    // The picker is opened with false here, and its other button leads to the editor.
    void selectionOpensEditor_data() { addSheetEngineRows(); }
    void selectionOpensEditor()
    {
        TARVIX_ENGINE();
        // The picker is held in a QPointer because it closes itself on the click; once the
        // deferred deletion has run, the pointer must be null. The editor was opened by the picker
        // and not by the test, so it is looked up in the registry by its name. Its one line and
        // its locked product show that it opened on the stored sheet.
        TARVIX_DB({
            SheetWindows w(engine);
            w.storeSheet();
            QPointer<QWidget> picker = ui::WindowRegistry::instance().open(TechSheetPickerRequest{false});
            QVERIFY(picker);
            picker->findChild<ui::LookupCombo*>(QStringLiteral("TDBSelectieCodProdus"))
                ->setEditText(QStringLiteral("PF-1"));
            test::click(picker, QStringLiteral("CmdDeschide"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!picker);
            auto* editor =
                qobject_cast<Frm_Fisa_PF*>(ui::WindowRegistry::instance().find(QStringLiteral("Frm_Fisa_PF")));
            QVERIFY(editor);
            QCOMPARE(editor->lines()->rowCount(), 1);
            QVERIFY(!editor->findChild<QWidget*>(QStringLiteral("TXT_Cod_PF"))->isEnabled());
        });
    }
};

// Runs the slots in the order they are declared, each test once for every row of its _data
// function.
QTEST_MAIN(TestFrmFisaPf)
#include "tst_frm_fisa_pf.moc"
