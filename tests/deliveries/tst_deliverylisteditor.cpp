/*
 * Clicks a command in the delivery list and inspects the editor window that comes up. The data
 * rows pair the command with the delivery's validated flag on both engines and give the expected
 * state of two groups of controls, whose names come from shared tables. Both windows go through
 * the one WindowRegistry, so they are registered before the first test runs.
 */
#include "DeliveryModeControls.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "deliveries/DeliveryWindows.h"
#include "deliveries/Frm_Iesiri.h"

#include <QLineEdit>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// A QLineEdit counts as locked when it is read-only, even if it is still enabled; a control of
// another class counts as locked when it is disabled.
bool isLockedControl(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->isReadOnly();
    return !control->isEnabled();
}

} // namespace

// The delivery list and the real delivery editor together: the list's commands open the editor
// in the delivery's mode, with the controls that mode locks or hides.
class TestDeliveryListEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDeliveryListWindows(WindowRegistry::instance());
        registerDeliveryWindows(WindowRegistry::instance());
    }

    void editorModes_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("validat");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("hidden");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " modify open") << engine << "CmdModificare" << 0 << false << false;
            // Under CmdModificare a validated delivery is both locked and hidden, while
            // CmdVizualizare locks in either state and hides nothing, so the two expectations need
            // separate columns.
            QTest::newRow(name + " modify closed") << engine << "CmdModificare" << 1 << true << true;
            QTest::newRow(name + " view open") << engine << "CmdVizualizare" << 0 << true << false;
            QTest::newRow(name + " view closed") << engine << "CmdVizualizare" << 1 << true << false;
        }
    }
    void editorModes()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(int, validat);
        QFETCH(bool, locked);
        QFETCH(bool, hidden);
        test::DeliveryFixture f(engine);
        // The flag is set before the list is opened and the command clicked, so the editor opens
        // on a delivery already in the state under test.
        f.setDeliveryValidated(validat);
        Frm_Lista_Iesiri* list = test::openDeliveryList();
        test::click(list, command);
        auto* editor = qobject_cast<Frm_Iesiri*>(WindowRegistry::instance().find(QStringLiteral("Frm_Iesiri")));
        QVERIFY(editor && editor->isVisible());
        for (const char* name : test::kDeliveryLockedControls) {
            const QWidget* control = editor->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(control, name);
            // Unlocked, the general fields can be typed in; some others the editor keeps
            // read-only of its own (the guarantee's date follows its letter).
            if (locked || QByteArray(name).startsWith("GEN_"))
                QVERIFY2(isLockedControl(control) == locked, name);
        }
        for (const char* name : test::kDeliveryHiddenChecks) {
            const QWidget* control = editor->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(control, name);
            // isHidden reports the control's own hidden state, so a control on a tab page that is
            // not showing is not taken for hidden.
            QVERIFY2(control->isHidden() == hidden, name);
        }
    }
};

QTEST_MAIN(TestDeliveryListEditor)
#include "tst_deliverylisteditor.moc"
