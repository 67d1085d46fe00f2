/*
 * Drives the filter editor through its widgets and checks the boxes, the messages shown and the
 * stored filter rows. A test builds a FilterEditor, which installs the message script and makes
 * the implicit filter, and then calls open() before it touches the grid. User rows are typed at
 * the index recordCount(), one past the last existing row, and commitEdits() reports whether the
 * row was accepted. The window registry and the message script are shared by the tests, so the
 * fixture's destructor closes the windows and removes the script.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/Frm_Filtru_Iesiri_Antet.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using ui::MessageBox;
using FR = tarvix::deliveries::ConsumptionFilterRecords;

namespace {

// The consumption fixture's delivery with its implicit filter, and the filter editor open on it.
struct FilterEditor {
    // The script and the implicit rows are set up before open() is called, so the window finds
    // both. The answers are given by the tests that need them and are otherwise empty.
    explicit FilterEditor(db::Engine engine, QList<MessageBox::ScriptedAnswer> answers = {}) : f(engine)
    {
        MessageBox::installScript(answers);
        f.makeFilter();
    }
    ~FilterEditor()
    {
        // Windows go first, while the script can still answer a message raised by closing and the
        // firm's database still exists. Sending the DeferredDelete events by hand destroys windows
        // that were merely scheduled for deletion; without it they could outlive the fixture they
        // work on.
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    // True only if the registry gave a window of the expected class and the grid was found in it.
    // The other members that use editor or grid need this to have succeeded.
    bool open()
    {
        deliveries::SelectedDelivery delivery;
        delivery.key = test::DeliveryFixture::deliveryKey();
        editor = qobject_cast<Frm_Filtru_Iesiri_Antet*>(
            ui::WindowRegistry::instance().open(deliveries::ConsumptionFilterRequest{delivery}));
        grid = editor ? editor->findChild<ui::DataGrid*>(QStringLiteral("Grid_Filtru")) : nullptr;
        return grid;
    }
    // Looks for a single-line box first and then for a multi-line one, so a test needn't know
    // which kind a name belongs to. The name must belong to one of the two, because the second
    // lookup is used without a check.
    QString text(const char* name) const
    {
        if (auto* box = editor->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return box->text();
        return editor->findChild<QPlainTextEdit*>(QString::fromLatin1(name))->toPlainText();
    }
    int userRows() const
    {
        return f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Filtru_Antet WHERE Implicit = 0")).toInt();
    }
    // Expects a single user row and joins its columns with slashes, so one comparison covers them
    // all. In SQL a NULL in any column would make the whole text NULL, and the result here an
    // empty string.
    QString userRow() const
    {
        return f.firm
            .scalar(QStringLiteral("SELECT FieldName || '/' || TableName || '/' || FieldType || '/' || Semn || '/' || "
                                   "Valoare FROM Iesiri_Filtru_Antet WHERE Implicit = 0"))
            .toString();
    }

    // Declared first and so destroyed last: the database outlives the pointers below, and the
    // destructor's body has closed the windows by then.
    test::ConsumptionFixture f;
    // Becomes null by itself when the window is destroyed, which lets a test check that closing
    // really removed it.
    QPointer<Frm_Filtru_Iesiri_Antet> editor;
    // Belongs to the editor and does not become null with it, so it must not be used once the
    // window is gone.
    ui::DataGrid* grid = nullptr;
};

} // namespace

class TestFrmFiltruIesiriAntet : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; the registry can then open the editor from a
    // ConsumptionFilterRequest.
    void initTestCase() { registerClosingWindows(ui::WindowRegistry::instance()); }

    // Opening shows the implicit rows and writes the condition at once, with the number of stock
    // rows it admits.
    void opening_data() { test::addEngineRows(); }
    void opening()
    {
        TARVIX_ENGINE();
        // The zero label must be visible exactly when the count box reads 0, so the check compares
        // the two conditions and doesn't depend on how much stock the fixture has. isVisibleTo()
        // asks about the label within its window, whether or not the window itself is on screen.
        TARVIX_DB({
            FilterEditor w(engine);
            QVERIFY(w.open());
            QVERIFY(w.grid->recordCount() > 0);
            for (int row = 0; row < w.grid->recordCount(); ++row)
                QCOMPARE(w.grid->cellValue(row, FR::Implicit).toInt(), 1);
            QVERIFY(!w.text("Txt_SQL").isEmpty());
            QVERIFY(!w.text("Txt_NrInregistrari").isEmpty());
            QCOMPARE(w.editor->findChild<QLabel*>(QStringLiteral("Lbl_Zero"))->isVisibleTo(w.editor),
                     w.text("Txt_NrInregistrari") == QLatin1String("0"));
            QVERIFY(test::shownTexts().isEmpty());
        });
    }

    // A user row takes its field from the list (with its table and kind), its operator from
    // the list; a date value is kept in ISO form and an operator beginning with IS makes the
    // value NULL.
    void userRow_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // Typed in small letters but stored as Cod_Furnizor: the list's own spelling replaces
            // what was typed.
            QTest::newRow(e + " text") << engine << "cod_furnizor"
                                       << "="
                                       << "F1"
                                       << "Cod_Furnizor/Magazie_Antet/Text/=/F1";
            // The day comes first when typed, so 20.03.2024 is stored as 2024-03-20.
            QTest::newRow(e + " date") << engine << "DV_Data"
                                       << ">="
                                       << "20.03.2024"
                                       << "DV_Data/Magazie_Antet/DateTime/>=/2024-03-20";
            // The typed x is dropped in favour of the word NULL. It is stored as text, since a
            // real SQL NULL would empty the whole joined string.
            QTest::newRow(e + " null test") << engine << "Cod_Vama"
                                            << "IS"
                                            << "x"
                                            << "Cod_Vama/Magazie_Antet/Text/IS/NULL";
        }
    }
    void userRow()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QString, sign);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        // The field is typed first because the row takes its table and kind from it, then the
        // operator and the value. The stored row is read after commitEdits() has succeeded, and no
        // message may have appeared on the way.
        TARVIX_DB({
            FilterEditor w(engine);
            QVERIFY(w.open());
            const int row = w.grid->recordCount();
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::FieldName, field));
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::Semn, sign));
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::Valoare, value));
            QVERIFY(w.grid->commitEdits());
            QCOMPARE(w.userRow(), stored);
            QVERIFY(test::shownTexts().isEmpty());
        });
    }

    // A field outside the list is refused; an implicit row is neither changed nor deleted; a
    // user row is deleted on Yes.
    void refusals_data() { test::addEngineRows(); }
    void refusals()
    {
        TARVIX_ENGINE();
        // The refusals come at different moments. The implicit row accepts the typed text and is
        // refused at commitEdits(), so cancelRowChanges() must clear it before the next part. The
        // deletion is refused at once and the row count stays the same. A field outside the list
        // is refused while it is typed, so there enterIntoCell() itself returns false. The log is
        // cleared between the parts so that each comparison sees one message.
        TARVIX_DB({
            FilterEditor w(engine, {{MessageBox::Answer::Yes, QString()}});
            QVERIFY(w.open());
            QVERIFY(test::enterIntoCell(*w.grid, 0, FR::Valoare, QStringLiteral("altceva")));
            QVERIFY(!w.grid->commitEdits());
            QCOMPARE(test::shownTexts(), QStringList{"Filtru implicit nu se poate modifica\r\nApasati [ESC] de 2 ori"});
            w.grid->cancelRowChanges();

            MessageBox::clearLog();
            const int rows = w.grid->recordCount();
            w.grid->setCurrentCell(0, FR::FieldName);
            w.grid->deleteCurrentRow();
            QCOMPARE(test::shownTexts(), QStringList{"Filtru implicit nu se poate sterge"});
            QCOMPARE(w.grid->recordCount(), rows);

            MessageBox::clearLog();
            QVERIFY(!test::enterIntoCell(*w.grid, rows, FR::FieldName, QStringLiteral("Cantitate_ramasa")));
            QCOMPARE(test::shownTexts(), QStringList{"Selectati o valoare din lista"});
        });
    }

    // A change of an implicit row is refused once: the message, a modal box over the window,
    // does not bring the refusal back when the window is active again; the first Esc gives the
    // row its stored value back; changed and refused again, the window still closes, and nothing
    // is written.
    void implicitRowGivenBackAndClosable_data() { test::addEngineRows(); }
    void implicitRowGivenBackAndClosable()
    {
        TARVIX_ENGINE();
        // Key_Down tries to leave the changed row and so triggers the refusal; the current record
        // must stay 0. The dialog sits in its own block so that it is gone before the editor is
        // activated again, and the list must still hold one message. A single Escape has to
        // restore the stored value, although the message speaks of two. After the second refusal
        // close() must still return true, the deferred deletion is run by hand so that the
        // QPointer turns null, and the final count proves that 'altceva' was not stored.
        TARVIX_DB({
            FilterEditor w(engine);
            QVERIFY(w.open());
            w.editor->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.editor));
            const QString refusal = QStringLiteral("Filtru implicit nu se poate modifica\r\nApasati [ESC] de 2 ori");
            const QVariant stored = w.grid->cellValue(0, FR::Valoare);
            QVERIFY(test::enterIntoCell(*w.grid, 0, FR::Valoare, QStringLiteral("altceva")));
            QTest::keyClick(w.grid, Qt::Key_Down);
            QCOMPARE(test::shownTexts(), QStringList{refusal});
            QCOMPARE(w.grid->currentRecord(), 0);
            {
                QDialog box;
                box.setModal(true);
                box.show();
                box.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&box));
            }
            w.editor->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.editor));
            QCOMPARE(test::shownTexts(), QStringList{refusal});
            QTest::keyClick(w.grid, Qt::Key_Escape);
            QVERIFY(!w.grid->isRowChanged());
            QCOMPARE(w.grid->cellValue(0, FR::Valoare), stored);
            QCOMPARE(test::shownTexts(), QStringList{refusal});

            QVERIFY(test::enterIntoCell(*w.grid, 0, FR::Valoare, QStringLiteral("altceva")));
            QTest::keyClick(w.grid, Qt::Key_Down);
            QCOMPARE(test::shownTexts(), QStringList({refusal, refusal}));
            QVERIFY(w.editor->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!w.editor);
            QCOMPARE(
                w.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Filtru_Antet WHERE Valoare = 'altceva'"))
                    .toInt(),
                0);
        });
    }

    // A filter that admits no stock row shows 0 and the warning.
    void nothingAdmitted_data() { test::addEngineRows(); }
    void nothingAdmitted()
    {
        TARVIX_ENGINE();
        // No stock row has the supplier NIMENI, so this one added condition brings the count to 0.
        // The button is clicked after the commit so that the condition and its count take in the
        // new row.
        TARVIX_DB({
            FilterEditor w(engine);
            QVERIFY(w.open());
            const int row = w.grid->recordCount();
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::FieldName, QStringLiteral("Cod_Furnizor")));
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::Semn, QStringLiteral("=")));
            QVERIFY(test::enterIntoCell(*w.grid, row, FR::Valoare, QStringLiteral("NIMENI")));
            QVERIFY(w.grid->commitEdits());
            test::click(w.editor, QStringLiteral("CmdGenereazaSQL"));
            QCOMPARE(w.text("Txt_NrInregistrari"), QStringLiteral("0"));
            QVERIFY(w.editor->findChild<QLabel*>(QStringLiteral("Lbl_Zero"))->isVisibleTo(w.editor));
        });
    }
};

// The windows are widgets, which need the full application object that this macro creates.
QTEST_MAIN(TestFrmFiltruIesiriAntet)
#include "tst_frm_filtru_iesiri_antet.moc"
