#include "ReferenceData.h"

#include "support/CommonSession.h"
#include "support/FirmDatabases.h"
#include "support/Click.h"
#include "support/Keyboard.h"
#include "support/ShownTexts.h"

#include "reference/CustomsCodeWindows.h"
#include "reference/Frm_Actualizari_Generale.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::ui::DataGrid;
using tarvix::ui::WindowRegistry;

namespace {


QString text(const db::Database& db, const QString& sql, const QVariantList& params)
{
    return db.scalar(sql, params).toString();
}

} // namespace

// The editable reference grids typed through from the keyboard alone, the keys going where the
// window sends them: the operation kinds and the partners. Run offscreen and on a real display
// with a window manager.
class TestKeysReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCustomsCodeWindows(WindowRegistry::instance());
        registerReferenceEditorWindows(WindowRegistry::instance());
    }
    void cleanup()
    {
        ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
        QCoreApplication::processEvents();
    }

    // A new kind typed cell after cell: the code, Tab or Enter, the description, Tab or Enter.
    // Each key moves one cell on within the row; nothing typed is lost or lands in another cell.
    void kindTypedCellAfterCell_data()
    {
        test::addEngineAndMoveKeyRows();
    }
    void kindTypedCellAfterCell()
    {
        TARVIX_ENGINE();
        QFETCH(int, key);
        test::CommonSession s(engine);
        QWidget* window = WindowRegistry::instance().show(QStringLiteral("Frm_Fel_Intrari"));
        QVERIFY(window);
        QVERIFY(test::activate(window));
        auto* kinds = window->findChild<DataGrid*>(QStringLiteral("GridAntet"));
        const int row = kinds->recordCount() - 1; // the new row an empty table opens on
        test::clickGridCell(kinds, row, 0);
        test::type(QStringLiteral("BBB"));
        test::press(Qt::Key(key));
        QCOMPARE(test::keyboardName(), QStringLiteral("GridAntet"));
        QCOMPARE(kinds->currentRecord(), row);
        QCOMPARE(kinds->currentField(), 1);
        QCOMPARE(kinds->cellValue(row, 0).toString(), QStringLiteral("BBB"));
        test::type(QStringLiteral("Import nou"));
        test::press(Qt::Key(key));
        QCOMPARE(kinds->currentRecord(), row);
        QCOMPARE(kinds->currentField(), 2);
        QCOMPARE(kinds->cellValue(row, 0).toString(), QStringLiteral("BBB"));
        QCOMPARE(kinds->cellValue(row, 1).toString(), QStringLiteral("Import nou"));
        // Leaving the kind for the next row stores it.
        test::clickGridCell(kinds, row + 1, 0);
        QCOMPARE(text(s.common, QStringLiteral("SELECT DESCRIERE FROM FEL_INTRARI_ANTET WHERE COD_INTERN = ?"),
                      {QStringLiteral("BBB")}),
                 QStringLiteral("Import nou"));
        QVERIFY(test::shownTexts().isEmpty());
    }

    // A new partner typed from the keyboard in each view of the partners: the code, Tab, the
    // name, Tab. Tab goes to the next field of the same partner; the name typed after it is the
    // partner's name, stored with its code.
    void partnerTypedFieldAfterField_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("transposed");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/fields as rows", name.data()) << e << true;
            QTest::addRow("%s/fields as columns", name.data()) << e << false;
        }
    }
    void partnerTypedFieldAfterField()
    {
        TARVIX_ENGINE();
        QFETCH(bool, transposed);
        test::FirmDatabases s(engine);
        test::addReferenceRows(s.common, s.firm);
        auto* window =
            qobject_cast<Frm_Actualizari_Generale*>(WindowRegistry::instance().open(ReferenceTableRequest{2}));
        QVERIFY(window);
        QVERIFY(test::activate(window));
        auto* grid = window->findChild<DataGrid*>(QStringLiteral("Grid_Actualizare"));
        if (grid->isTransposed() != transposed)
            QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("CmdDataView")), Qt::LeftButton);
        QCOMPARE(grid->isTransposed(), transposed);
        const int row = grid->recordCount(); // the new partner's place
        QCOMPARE(grid->cellValue(row, 0).toString(), QString()); // the new partner's place
        test::clickGridCell(grid, row, 0);
        test::type(QStringLiteral("P3"));
        test::press(Qt::Key_Tab);
        QCOMPARE(test::keyboardName(), QStringLiteral("Grid_Actualizare"));
        QCOMPARE(grid->currentRecord(), row);
        QCOMPARE(grid->currentField(), 1);
        test::type(QStringLiteral("Partener Trei"));
        test::press(Qt::Key_Tab);
        QCOMPARE(grid->currentRecord(), row);
        QCOMPARE(grid->currentField(), 2);
        QCOMPARE(grid->cellValue(row, 0).toString(), QStringLiteral("P3"));
        QCOMPARE(grid->cellValue(row, 1).toString(), QStringLiteral("Partener Trei"));
        // Leaving the partner for another stores it.
        test::clickGridCell(grid, 0, 0);
        QCOMPARE(text(s.firm, QStringLiteral("SELECT Nume_Partener FROM Furnizori WHERE Cod_Partener = ?"),
                      {QStringLiteral("P3")}),
                 QStringLiteral("Partener Trei"));
        QVERIFY(test::shownTexts().isEmpty());
    }
};

QTEST_MAIN(TestKeysReference)
#include "tst_keys_reference.moc"
