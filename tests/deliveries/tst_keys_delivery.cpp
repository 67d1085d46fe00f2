#include "support/DeliveryFixture.h"
#include "support/Click.h"
#include "support/Keyboard.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryWindows.h"
#include "deliveries/Frm_Iesiri.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryEditorRequest.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::DeliveryFixture;
using tarvix::ui::MessageBox;
using DL = tarvix::deliveries::DeliveryLine::Column;

namespace {

struct Step {
    const char* typed;
    Qt::Key key;
    const char* then;
};

// The delivery fixture with the editor open, every message box answered by a script.
struct Desk {
    explicit Desk(Engine engine) : f(engine) { MessageBox::installScript(); }
    ~Desk()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    bool open(EditorMode mode, const db::DeliveryKey& key)
    {
        window = qobject_cast<Frm_Iesiri*>(
            ui::WindowRegistry::instance().open(deliveries::DeliveryEditorRequest{mode, key}));
        grid = window ? window->findChild<ui::DataGrid*>(QStringLiteral("GridContinut")) : nullptr;
        return grid && test::activate(window);
    }
    DeliveryFixture f;
    QPointer<Frm_Iesiri> window;
    ui::DataGrid* grid = nullptr;
};


} // namespace

// The delivery editor typed through from the keyboard alone, the keys going where the window
// sends them: the header box after box, then a line cell after cell. Run offscreen and on a
// real display with a window manager.
class TestKeysDelivery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDeliveryWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // The header of a new delivery: Enter moves on as Tab does, each code checked as its box is
    // left, and nothing typed lands in another box.
    void headerBoxAfterBox_data() { test::addEngineRows(); }
    void headerBoxAfterBox()
    {
        TARVIX_ENGINE();
        Desk d(engine);
        QVERIFY(d.open(EditorMode::Add, {}));
        QTest::mouseClick(d.window->findChild<QLineEdit*>(QStringLiteral("GEN_TXT_DocumentNumar")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(test::keyboardName(), QStringLiteral("GEN_TXT_DocumentNumar"));
        const Step steps[] = {
            {"LIV-9", Qt::Key_Return, "GEN_TXT_DocumentData"},
            {"20.03.2024", Qt::Key_Tab, "GEN_Combo_CodMagazie"},
            {"M1", Qt::Key_Return, "GEN_Combo_CodIntrare"},
            {"MA", Qt::Key_Tab, "GEN_Combo_Destinatar"},
            {"B1", Qt::Key_Return, "GEN_Combo_Moneda"},
            {"EUR", Qt::Key_Return, "GEN_TXT_Curs"},
        };
        for (const Step& step : steps) {
            test::type(QString::fromLatin1(step.typed));
            test::press(step.key);
            QVERIFY2(test::keyboardName() == QLatin1String(step.then),
                     qPrintable(QStringLiteral("after \"%1\": %2").arg(QLatin1String(step.typed), test::keyboardName())));
        }
        QCOMPARE(d.window->findChild<QLineEdit*>(QStringLiteral("GEN_TXT_DocumentNumar"))->text(), QStringLiteral("LIV-9"));
        QCOMPARE(d.window->findChild<ui::LookupCombo*>(QStringLiteral("GEN_Combo_Destinatar"))->text(), QStringLiteral("B1"));
        QCOMPARE(d.window->findChild<ui::LookupCombo*>(QStringLiteral("GEN_Combo_Moneda"))->text(), QStringLiteral("EUR"));
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
    }

    // A new line typed cell after cell with Tab and with Enter: each key moves to the next
    // column the user can type in, within the line, and what is typed stays in its cell.
    void lineCellAfterCell_data()
    {
        test::addEngineAndMoveKeyRows();
    }
    void lineCellAfterCell()
    {
        TARVIX_ENGINE();
        QFETCH(int, key);
        Desk d(engine);
        QVERIFY(d.open(EditorMode::Modify, DeliveryFixture::deliveryKey()));
        const int row = d.grid->recordCount();
        const QList<int> visible = d.grid->visibleColumnsInOrder();
        QVERIFY(visible.size() > 3);
        test::clickGridCell(d.grid, row, DL::Pozitia);
        const struct {
            const char* typed;
            int column;
        } cells[] = {{"3", DL::Pozitia}, {"PF-2", DL::CodMaPf}, {"5", DL::CantitateSupl}};
        int at = DL::Pozitia;
        for (const auto& cell : cells) {
            // Tab on to the cell, checking each step lands on the next visible column.
            while (at != cell.column) {
                const int next = visible.at(visible.indexOf(at) + 1);
                test::press(Qt::Key(key));
                QCOMPARE(test::keyboardName(), QStringLiteral("GridContinut"));
                QCOMPARE(d.grid->currentRecord(), row);
                QCOMPARE(d.grid->currentField(), next);
                at = next;
            }
            test::type(QString::fromLatin1(cell.typed));
        }
        test::press(Qt::Key(key));
        QCOMPARE(d.grid->currentRecord(), row);
        QCOMPARE(d.grid->cellValue(row, DL::Pozitia).toString(), QStringLiteral("3"));
        QCOMPARE(d.grid->cellValue(row, DL::CodMaPf).toString(), QStringLiteral("PF-2"));
        QCOMPARE(test::shortNumber(d.grid->cellValue(row, DL::CantitateSupl)), QStringLiteral("5"));
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestKeysDelivery)
#include "tst_keys_delivery.moc"
