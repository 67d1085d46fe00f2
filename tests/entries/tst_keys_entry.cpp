#include "EntryEditorSession.h"

#include "support/Click.h"
#include "support/Keyboard.h"
#include "support/OperationKindFixture.h"
#include "support/ShownTexts.h"

#include "discharge/logic/ExpiryLists.h"
#include "entries/EntryWindows.h"
#include "entries/logic/EntryColumns.h"
#include "lookup/LookupWindows.h"

#include <QApplication>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::EditorSession;
using L = tarvix::entries::EntryLine::Column;

namespace {

// One step of the keyboard path: what is typed (maybe nothing), the key pressed after it, and
// the box that has the keyboard then.
struct Step {
    const char* typed;
    Qt::Key key;
    const char* then;
};


} // namespace

// The entry editor typed through from the keyboard alone, the keys going where the window sends
// them: the header box after box with Enter and Tab, then a line cell after cell. Run offscreen
// and on a real display with a window manager.
class TestKeysEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEntryWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // The header of a new entry: Enter moves on as Tab does, a code is checked as the box is
    // left, and the delivery condition's place box comes right after the condition.
    void headerBoxAfterBox_data() { test::addEngineRows(); }
    void headerBoxAfterBox()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Add));
        QVERIFY(test::activate(s.window));
        QTest::mouseClick(s.box(QStringLiteral("GEN_TXT_DocumentNumar")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(test::keyboardName(), QStringLiteral("GEN_TXT_DocumentNumar"));
        const Step steps[] = {
            {"100", Qt::Key_Return, "GEN_TXT_DocumentData"},
            {"01.03.2024", Qt::Key_Return, "IMP_TXT_DVData"},
            {"", Qt::Key_Tab, "GEN_Combo_CodMagazie"},
            {"M1", Qt::Key_Return, "GEN_Combo_CodIntrare"},
            {"MA", Qt::Key_Return, "GEN_Combo_Provenienta"},
            {"IM", Qt::Key_Return, "GEN_Combo_Furnizor"},
            {"F1", Qt::Key_Tab, "IMP_Combo_CondLivrare"},
            {"DAP", Qt::Key_Tab, "IMP_TXT_CondLivrareLoc"},
            {"Sibiu", Qt::Key_Tab, "GEN_Combo_Moneda"},
            {"EUR", Qt::Key_Return, "GEN_TXT_Curs"},
        };
        for (const Step& step : steps) {
            test::type(QString::fromLatin1(step.typed));
            test::press(step.key);
            QVERIFY2(test::keyboardName() == QLatin1String(step.then),
                     qPrintable(QStringLiteral("after \"%1\": %2").arg(QLatin1String(step.typed), test::keyboardName())));
        }
        QCOMPARE(s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->text(), QStringLiteral("100"));
        QCOMPARE(s.combo(QStringLiteral("GEN_Combo_CodMagazie"))->text(), QStringLiteral("M1"));
        QCOMPARE(s.combo(QStringLiteral("GEN_Combo_Furnizor"))->text(), QStringLiteral("F1"));
        QCOMPARE(s.combo(QStringLiteral("IMP_Combo_CondLivrare"))->text(), QStringLiteral("DAP"));
        QCOMPARE(s.box(QStringLiteral("IMP_TXT_CondLivrareLoc"))->text(), QStringLiteral("Sibiu"));
        QCOMPARE(s.combo(QStringLiteral("GEN_Combo_Moneda"))->text(), QStringLiteral("EUR"));
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
    }

    // A suspensive kind chosen in the editor shows the temporary regime's group and the customs
    // office; the term typed there is saved with the header. A kind that is not suspensive hides
    // them again.
    void suspensiveEntryTakesItsTerm_data() { test::addEngineRows(); }
    void suspensiveEntryTakesItsTerm()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        TARVIX_DB(test::addOperationKind(s.session.common, QStringLiteral("IM5-PA"), QStringLiteral("Perfectionare activa"),
                                         QStringLiteral("IM5"), QStringLiteral("5100"), true));
        TARVIX_DB(test::addOperationKind(s.session.common, QStringLiteral("IM4-LC"), QStringLiteral("Import definitiv"),
                                         QStringLiteral("IM4"), QStringLiteral("4000"), false));
        QVERIFY(s.open(EditorMode::Modify, test::EntryFixture::entryKey()));
        QVERIFY(test::activate(s.window));
        QLineEdit* term = s.box(QStringLiteral("TMP_TXT_Termen"));
        QVERIFY(!term->isVisible());
        ui::LookupCombo* kind = s.combo(QStringLiteral("IMP_Combo_Fel_Intrare"));
        QTest::mouseClick(kind->lineEdit(), Qt::LeftButton);
        QCoreApplication::processEvents();
        test::type(QStringLiteral("IM5-PA"));
        test::press(Qt::Key_Return);
        QVERIFY(term->isVisible());
        QVERIFY(s.combo(QStringLiteral("IMP_Combo_VamaIntrare"))->isVisible());
        QVERIFY(s.box(QStringLiteral("TMP_TXT_AutNumar"))->isVisible());
        // The group's boxes stand inside the editor at its designed size, where the clerk sees them.
        for (const char* name : {"TMP_TXT_Termen", "TMP_TXT_AutNumar", "TMP_TXT_CFGarant", "TMP_Check_Restituire_Totala"}) {
            const QWidget* w = s.window->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(s.window->rect().contains(QRect(w->mapTo(s.window, QPoint(0, 0)), w->size())), name);
        }
        QTest::mouseClick(term, Qt::LeftButton);
        QCoreApplication::processEvents();
        test::type(QStringLiteral("15.09.2024"));
        test::press(Qt::Key_Return);
        QCOMPARE(test::keyboardName(), QStringLiteral("TMP_TXT_AutNumar"));
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(s.session.firm.scalar(QStringLiteral("SELECT Termen FROM Magazie_Antet WHERE Document_Numar = ?"),
                                       {QStringLiteral("IMP-1")})
                     .toDate(),
                 QDate(2024, 9, 15));
        QCOMPARE(s.session.firm.scalar(QStringLiteral("SELECT Fel_Import FROM Magazie_Antet WHERE Document_Numar = ?"),
                                       {QStringLiteral("IMP-1")})
                     .toString(),
                 QStringLiteral("IM5-PA"));
        // With its declaration's number, the entry's term reaches the term reminders ("Termene")
        // once it is near: 14 days ahead on 01.09.2024, not yet on 01.08.2024.
        TARVIX_DB(s.session.retypeHeader(test::EntryFixture::entryKey(), QStringLiteral("DV_Numar"), QStringLiteral("417")));
        TARVIX_DB({
            const db::ResultSet near = discharge::expiringDeclarations(s.session.firm, QDate(2024, 9, 1));
            QCOMPARE(near.rowCount(), 1);
            QCOMPARE(near.value(0, QStringLiteral("DV_Numar")).toString(), QStringLiteral("417"));
            QCOMPARE(near.value(0, QStringLiteral("ZileRamase")).toInt(), 14);
            QCOMPARE(discharge::expiringDeclarations(s.session.firm, QDate(2024, 8, 1)).rowCount(), 0);
        });
        // Opened again, the entry shows its term; another kind hides the group.
        s.close();
        QVERIFY(s.open(EditorMode::Modify, test::EntryFixture::entryKey()));
        QVERIFY(test::activate(s.window));
        QVERIFY(s.box(QStringLiteral("TMP_TXT_Termen"))->isVisible());
        QCOMPARE(s.box(QStringLiteral("TMP_TXT_Termen"))->text(), QStringLiteral("15.09.2024"));
        QVERIFY(s.choose(QStringLiteral("IMP_Combo_Fel_Intrare"), QStringLiteral("IM4-LC")));
        QVERIFY(!s.box(QStringLiteral("TMP_TXT_Termen"))->isVisible());
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
    }

    // A line typed cell after cell with Tab and with Enter: each key moves one cell on, an
    // article brings its fields, and what is typed stays in its own cell.
    void lineCellAfterCell_data()
    {
        test::addEngineAndMoveKeyRows();
    }
    void lineCellAfterCell()
    {
        TARVIX_ENGINE();
        QFETCH(int, key);
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Modify, test::EntryFixture::entryKey()));
        QVERIFY(test::activate(s.window));
        const int row = s.grid->recordCount(); // the new line's place
        test::clickGridCell(s.grid, row, L::DocumentPozitia);
        const struct {
            const char* typed;
            int then;
        } cells[] = {
            {"4", L::TaraOrigine},
            {"DE", L::CodMaPf},
            {"MP2", L::CodVamal},
            {"", L::Denumire},
            {"", L::UmSupl},
            {"", L::CantitateSupl},
            {"7", L::ValoareValuta},
        };
        for (const auto& cell : cells) {
            test::type(QString::fromLatin1(cell.typed));
            test::press(Qt::Key(key));
            QCOMPARE(test::keyboardName(), QStringLiteral("GridContinut"));
            QCOMPARE(s.grid->currentRecord(), row);
            QCOMPARE(s.grid->currentField(), cell.then);
        }
        QCOMPARE(s.grid->cellValue(row, L::DocumentPozitia).toString(), QStringLiteral("4"));
        QCOMPARE(s.grid->cellValue(row, L::TaraOrigine).toString(), QStringLiteral("DE"));
        QCOMPARE(s.grid->cellValue(row, L::CodMaPf).toString(), QStringLiteral("MP2"));
        QCOMPARE(s.grid->cellValue(row, L::Denumire).toString(), QStringLiteral("Ata"));
        QCOMPARE(s.grid->cellValue(row, L::UmSupl).toString(), QStringLiteral("M"));
        QCOMPARE(test::shortNumber(s.grid->cellValue(row, L::CantitateSupl)), QStringLiteral("7"));
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestKeysEntry)
#include "tst_keys_entry.moc"
