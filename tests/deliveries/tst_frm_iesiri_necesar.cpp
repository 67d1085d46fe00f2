/*
 * Runs the material need editor of one delivery through its real window and checks what it shows,
 * asks and stores, on both SQLite and PostgreSQL. A helper ties together the fixture's database,
 * the scripted message box answers and the open window, so a test opens the editor, types into the
 * grids, commits, and then compares the message texts and the stored need rows. Windows are opened
 * through the shared registry, so they must be registered before the first test runs.
 */
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"

#include "deliveries/ClosingWindows.h"
#include "deliveries/Frm_Iesiri_Necesar.h"
#include "deliveries/Frm_Iesiri_Necesar_Stoc.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"
#include "core/Decimal.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using ui::MessageBox;
using NR = tarvix::deliveries::MaterialNeedRecords;

namespace {

// Compared with the message word for word, line breaks included. With rate 95 and quantity 10 the
// formula gives (5 / 95) x 10 = 0.526316, so a typed waste of 0.5 brings the question up.
const QString kNeedQuestion = QStringLiteral(
    "Conditia ratei de randament nu este verificata\r\nDESEURI = [(100 - RATA) / RATA] X CANTITATE\r\nContinuati ?");

// The delivery fixture's LIV-1 (finished products, waste) in the need editor.
struct NeedEditor {
    explicit NeedEditor(db::Engine engine, QList<MessageBox::ScriptedAnswer> answers = {}) : f(engine)
    {
        MessageBox::installScript(answers);
    }
    // Order matters: the windows close while the script can still answer them and while the
    // fixture, destroyed after this body, still has its database.
    ~NeedEditor()
    {
        ui::WindowRegistry::instance().closeAll();
        // Deferred deletions normally wait for the event loop. Handling them here destroys the
        // closed windows before the fixture goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }
    // Succeeds only if the window has the expected type and both grids were found, so a test must
    // check the result before it uses the pointers.
    bool open()
    {
        editor = qobject_cast<Frm_Iesiri_Necesar*>(
            ui::WindowRegistry::instance().open(deliveries::MaterialNeedRequest{test::DeliveryFixture::deliveryKey()}));
        products = editor ? editor->findChild<ui::DataGrid*>(QStringLiteral("GridPFObtinute")) : nullptr;
        need = editor ? editor->findChild<ui::DataGrid*>(QStringLiteral("GridNecesar")) : nullptr;
        return products && need;
    }
    // Needs an open editor and the name of an existing label, since neither pointer is checked.
    QString label(const char* name) const { return editor->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Renders the need table as one text, with fields joined by spaces and rows by semicolons. An
    // empty table gives an empty text, which the tests use to prove that nothing was stored. The
    // query sets no order, so an exact comparison suits at most one row, as in the tests here.
    QString stored() const
    {
        const db::ResultSet rows = f.firm.query(
            QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, PF_Cantitate_Obtinuta, Necesar_Tip, Necesar_Cod_MA_PF, "
                           "Necesar_UM, Necesar_Rata, Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Necesar_Pe_Unitar "
                           "FROM Iesiri_Necesar"));
        QStringList out;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList values;
            for (int c = 0; c < rows.fieldCount(); ++c) {
                // Column 1 and columns 5 to 8 are quantities, the rate and the need per unit. They
                // go through Decimal so that trailing zeros do not affect the comparison; the
                // other columns stay plain text.
                const auto number = c == 1 || c >= 5 ? Decimal::fromVariant(rows.value(row, c)) : std::nullopt;
                // The need per unit to 6 decimals: the engines keep different numbers of them.
                values << (number ? (c == 8 ? number->round(6, Decimal::Rounding::HalfEven) : *number).toShortString()
                                  : rows.value(row, c).toString());
            }
            out << values.join(u' ');
        }
        return out.join(u';');
    }

    test::ConsumptionFixture f;
    // Becomes null by itself when the window is destroyed. The two grid pointers below do not, so
    // they may be used only while the window exists.
    QPointer<Frm_Iesiri_Necesar> editor;
    ui::DataGrid* products = nullptr;
    ui::DataGrid* need = nullptr;
};

} // namespace

// Qt Test runs each test once for every row of the slot with the same name plus "_data". The names
// given to QFETCH must match the columns added there.
class TestFrmIesiriNecesar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerClosingWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // "Vizualizare Stoc Disponibil" shows the need of the editor's delivery against its stock:
    // LIV-1 needs 2 + 0.5 of MAT-1; the need of another delivery (LIV-2, 3 of MAT-2) is not shown.
    void stockButtonShowsThisDeliverysNeed_data() { test::addEngineRows(); }
    // Filters are made for both deliveries, so the single row expected can only come from the
    // window restricting itself to the editor's delivery. Checking that the stock window is not
    // loaded before the click proves that the button opened it.
    void stockButtonShowsThisDeliverysNeed()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            NeedEditor w(engine);
            const db::DeliveryKey other{QStringLiteral("LIV-2"), QDate(2024, 3, 21), QStringLiteral("M1"),
                                        QStringLiteral("MA")};
            w.f.addDelivery(other);
            w.f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("2"), QStringLiteral("0.5"));
            w.f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-2"), QStringLiteral("3"), QStringLiteral("0"),
                        false, QStringLiteral("100"), other);
            w.f.makeFilter();
            w.f.makeFilter(other);
            QVERIFY(w.open());
            QVERIFY(!ui::WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Iesiri_Necesar_Stoc")));
            test::click(w.editor, QStringLiteral("CmdVizualizareStoc"));
            auto* stock = qobject_cast<Frm_Iesiri_Necesar_Stoc*>(
                ui::WindowRegistry::instance().find(QStringLiteral("Frm_Iesiri_Necesar_Stoc")));
            QVERIFY(stock);
            QCOMPARE(stock->rows().rowCount(), 1);
            QCOMPARE(QStringList({stock->rows().value(0, 0).toString(), stock->rows().value(0, 4).toString(),
                                  test::shortNumber(stock->rows().value(0, 9))}),
                     (QStringList{"LIV-1", "MAT-1", "2.5"}));
        });
    }

    // The product lines above, their need below; the caption follows the product line chosen.
    void productLines_data() { test::addEngineRows(); }
    // The bare caption is checked before a line is chosen, because moving the current cell changes
    // it. Grid rows count from 0, so row 1 is the second product line, PF-2.
    void productLines()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            NeedEditor w(engine);
            QVERIFY(w.open());
            QCOMPARE(w.label("Label1"), QStringLiteral("PRODUSE FINITE OBTINUTE"));
            QCOMPARE(w.label("Label2"), QStringLiteral("NECESARUL PENTRU :"));
            QCOMPARE(w.products->recordCount(), 2);
            QCOMPARE(w.products->caption(NR::CodMaPf), QStringLiteral("Cod PF / Material"));
            QVERIFY(!w.products->allowUpdate());
            w.products->setCurrentCell(1, NR::CodMaPf);
            QCOMPARE(w.label("Label2"), QStringLiteral("NECESARUL PENTRU : PF-2   Parfum"));
        });
    }

    // A need row typed by hand: the material looked up, the waste the rate implies computed as
    // soon as rate and quantity are there, a waste that disagrees asking first; stored with the
    // kind "S", the product line's product and quantity and the need per unit.
    void handMadeRow_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("waste"); // typed after the rate and quantity; empty: as computed
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // Expected text of the stored row, with %1 standing for the waste. The last figure is
            // the need per unit: 10 of material for 36 of product gives 0.277778.
            const QString row = QStringLiteral("PF-1 36 S MAT-2 BUC 95 10 %1 0.277778");
            QTest::newRow(e + " computed waste")
                << engine << "" << int(MessageBox::Answer::Ok) << false << row.arg(QStringLiteral("0.526316"));
            QTest::newRow(e + " other waste, yes")
                << engine << "0.5" << int(MessageBox::Answer::Yes) << true << row.arg(QStringLiteral("0.5"));
            // The empty expected text also tells the test that the commit must fail.
            QTest::newRow(e + " other waste, no") << engine << "0.5" << int(MessageBox::Answer::No) << true << "";
        }
    }
    // The computed waste is checked before another one is typed over it. The material is typed in
    // lower case but expected as MAT-2 in the table, so the lookup has to supply the code as
    // stored. Comparing the whole list of messages also catches an unexpected extra one.
    void handMadeRow()
    {
        TARVIX_ENGINE();
        QFETCH(QString, waste);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        TARVIX_DB({
            NeedEditor w(engine, {{MessageBox::Answer(answer), QString()}});
            QVERIFY(w.open());
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCodMaPf, QStringLiteral("mat-2")));
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarRata, QStringLiteral("95")));
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCantitate, QStringLiteral("10")));
            QCOMPARE(Decimal::fromVariant(w.need->cellValue(0, NR::NecesarCantitateRebuturi))->toShortString(),
                     QStringLiteral("0.526316"));
            if (!waste.isEmpty())
                QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCantitateRebuturi, waste));
            QCOMPARE(w.need->commitEdits(), !stored.isEmpty());
            QCOMPARE(test::shownTexts(), asked ? QStringList{kNeedQuestion} : QStringList{});
            QCOMPARE(w.stored(), stored);
        });
    }

    // A row without its waste is refused by the first missing column; a rate of 0 is refused.
    void refusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = TestServer::engineName(engine).toUtf8();
            // An empty rate means the cell is never typed into, which differs from typing 0 as in
            // the next row.
            QTest::newRow(e + " no rate") << engine << ""
                                          << "Rata [%]  -  Obligatoriu de completat !";
            QTest::newRow(e + " rate 0") << engine << "0"
                                         << "Rata trebuie sa fie mai mare decat 0 si cel mult 100";
        }
    }
    // The waste is typed as 0 in both cases, leaving the rate as the only cause of refusal. A rate
    // of 0 would put a zero divisor into the waste formula. Only the last message is compared, and
    // the table must stay empty.
    void refusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, rate);
        QFETCH(QString, message);
        TARVIX_DB({
            NeedEditor w(engine);
            QVERIFY(w.open());
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCodMaPf, QStringLiteral("MAT-2")));
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCantitate, QStringLiteral("10")));
            QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarCantitateRebuturi, QStringLiteral("0")));
            if (!rate.isEmpty())
                QVERIFY(test::enterIntoCell(*w.need, 0, NR::NecesarRata, rate));
            QVERIFY(!w.need->commitEdits());
            QCOMPARE(test::shownTexts().last(), message);
            QCOMPARE(w.stored(), QString());
        });
    }
};

// Supplies the main function with its application object. The moc output is included after the
// class because Q_OBJECT is used in a source file.
QTEST_MAIN(TestFrmIesiriNecesar)
#include "tst_frm_iesiri_necesar.moc"
