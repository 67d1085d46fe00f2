/*
 * Opens the restrictions window for a customs code through the window registry and checks its
 * title, grid, text boxes and closing. Each test builds a Restrictions fixture for the engine of
 * its data row, which seeds the databases, and then calls open(). Only after that may the grid and
 * boxes be read, because they are looked up through the window open() stores. Both tests end by
 * closing the window and checking that the guarded pointer has become null.
 */
#include "ReferenceData.h"

#include "support/Click.h"
#include "support/FirmDatabases.h"

#include "reference/Frm_HS_Restrictii.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/logic/RestrictionsRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QTest>
#include <QTextEdit>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::FirmDatabases;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

struct Restrictions {
    explicit Restrictions(Engine engine) : session(engine) { test::addReferenceRows(session.common, session.firm); }

    // Gives false when the registry yields no window of this type or the window has no HS_REST
    // grid. Callers check it before anything else, since box() dereferences the window without a
    // test of its own.
    bool open(const QString& code)
    {
        window = qobject_cast<Frm_HS_Restrictii*>(WindowRegistry::instance().open(RestrictionsRequest{code}));
        grid = window ? window->findChild<DataGrid*>(QStringLiteral("HS_REST")) : nullptr;
        return grid;
    }
    QString box(const char* name) const { return window->findChild<QTextEdit*>(QLatin1String(name))->toPlainText(); }
    QStringList boxes() const { return {box("TextDesc"), box("TextNota"), box("TextExceptii")}; }

    FirmDatabases session;
    // Becomes null once the window is destroyed, which is how the tests observe closing. The plain
    // grid pointer below gets no such reset and must not be used after that.
    QPointer<Frm_HS_Restrictii> window;
    DataGrid* grid = nullptr;
};

} // namespace

class TestFrmHsRestrictii : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceEditorWindows(WindowRegistry::instance()); }

    // The restrictions of a code are those given for the code or for its beginning whose period
    // has not ended; the boxes show the note of the selected one; Esc closes the window.
    void showsRestrictionsInForce_data() { test::addEngineRows(); }
    void showsRestrictionsInForce()
    {
        TARVIX_ENGINE();
        Restrictions r(engine);
        QVERIFY(r.open(QStringLiteral("85171200000")));
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Restictii cod vamal : 85171200000"));
        QStringList rows;
        for (int row = 0; row < r.grid->recordCount(); ++row)
            rows << r.grid->cellValue(row, 0).toString() + QLatin1Char('/') + r.grid->cellValue(row, 1).toString();
        // 8517 is the beginning of 85171200000, so its LIC row is listed along with the CER row of
        // the full code.
        QCOMPARE(rows, (QStringList{"8517/LIC", "85171200000/CER"}));
        QStringList captions;
        for (int column : r.grid->visibleColumnsInOrder())
            captions << r.grid->caption(column);
        QCOMPARE(
            captions,
            (QStringList{"Cod vamal", "Tip", "Se aplica la", "Perioada de la", "Perioada pana la", "Cadru Legal"}));
        // Index 8 counts hidden columns too: only six captions are visible, yet the grid answers
        // for a ninth column.
        QCOMPARE(r.grid->cellValue(0, 8).toString(), QStringLiteral("Legea 1/2000"));
        QCOMPARE(r.boxes(), (QStringList{"Aparate de telecomunicatii", "Licenta ANCOM", "Uz personal"}));
        r.grid->setCurrentCell(1, 3);
        QCOMPARE(r.boxes(), (QStringList{"Conformitate", "Certificat CE", QString()}));
        QVERIFY(!r.grid->allowUpdate() && !r.grid->allowAddNew() && !r.grid->allowDelete());

        r.grid->setFocus();
        QTest::keyClick(r.grid, Qt::Key_Escape);
        // Deferred deletions wait for an event loop, so they are delivered by hand here before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!r.window);
        QVERIFY(MessageBox::log().isEmpty());
    }

    // A code without restrictions shows its caption, an empty grid and empty boxes, silently.
    void codeWithoutRestrictions_data() { test::addEngineRows(); }
    void codeWithoutRestrictions()
    {
        TARVIX_ENGINE();
        Restrictions r(engine);
        QVERIFY(r.open(QStringLiteral("39269097900")));
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Restictii cod vamal : 39269097900"));
        QCOMPARE(r.grid->recordCount(), 0);
        QCOMPARE(r.boxes(), (QStringList{QString(), QString(), QString()}));
        QVERIFY(MessageBox::log().isEmpty());
        test::click(r.window, QStringLiteral("CmdClose"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!r.window);
    }
};

QTEST_MAIN(TestFrmHsRestrictii)
#include "tst_frm_hs_restrictii.moc"
