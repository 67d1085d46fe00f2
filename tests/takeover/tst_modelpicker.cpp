/*
 * Checks the window for picking a stored import model in its two forms, one that deletes the
 * chosen model and one that opens it in the editor. The boolean in ImportModelPickerRequest
 * selects the form: true shows CmdSterge, false shows CmdModifica. Both tests store the same two
 * models, press the button with nothing chosen to get the required-field message, and then choose
 * a model and press it again. The outcome is read from the window, the registry and the database
 * tables.
 */
#include "ModelWindowsFixture.h"

#include "support/Click.h"
#include "support/ShownTexts.h"

#include "takeover/Frm_Selectie_Mod_Preluare.h"
#include "takeover/Frm_Structura_Fisiere.h"
#include "takeover/TakeoverRegistration.h"
#include "widgets/LookupCombo.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using test::ModelColumnRow;
using test::ModelWindows;
using ui::MessageBox;

namespace {

// A model whose name holds a quote, with two column rows, and a second model.
void storePickerModels(const ModelWindows& w)
{
    const QList<ModelColumnRow> rows{{1, QStringLiteral("Magazie_Continut"), QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"), 0},
                                     {2, QStringLiteral("Magazie_Continut"), QStringLiteral("Cantitate"), QStringLiteral("NUMBER"), 0}};
    // The quote in the name would end an SQL text literal early if the name were put into a
    // statement as it stands, so both tests choose this model.
    w.storeTextModel(QStringLiteral("Factura 'Nord'"), QStringLiteral("IMPORT"), QStringLiteral(";"), rows);
    // This model has no column rows, so the column rows counted in the tests all belong to the
    // other one: 2 while it exists and 0 once it is deleted.
    w.storeTextModel(QStringLiteral("Livrare Sud"), QStringLiteral("LIVRARE"), QStringLiteral("TAB"), {});
}

// Reads the first column of the box's own list and not the database, so it shows whether the
// window has refreshed what it offers.
QStringList listedModels(const ui::LookupCombo* box)
{
    QStringList names;
    for (int row = 0; row < box->list()->rowCount(); ++row)
        names << box->list()->index(row, 0).data().toString();
    return names;
}

} // namespace

class TestModelPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // "Sterge Fisa" asks about the chosen model with its destination; Yes deletes it with its
    // column rows, No and Cancel delete nothing; either way the list is read again and the box
    // emptied. Nothing chosen is a required-field message.
    void deleteModel_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // The answer travels as an int and is cast back to MessageBox::Answer in the test, so the
        // column type and QFETCH must both stay int.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("modelsLeft");
        QTest::addColumn<int>("columnRowsLeft");
        // The order matters, because the names are compared one by one with the rows of the list.
        const QStringList both{QStringLiteral("Factura 'Nord'"), QStringLiteral("Livrare Sud")};
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            QTest::newRow(e + " yes") << engine << int(MessageBox::Answer::Yes) << QStringList{both.last()} << 0;
            QTest::newRow(e + " no") << engine << int(MessageBox::Answer::No) << both << 2;
            QTest::newRow(e + " cancel") << engine << int(MessageBox::Answer::Cancel) << both << 2;
        }
    }
    // Presses the same button twice, first with an empty box and then with a model chosen, and
    // compares what is left with the expectations of the data row.
    void deleteModel()
    {
        TARVIX_ENGINE();
        QFETCH(int, answer);
        QFETCH(QStringList, modelsLeft);
        QFETCH(int, columnRowsLeft);
        // The scripted answers follow the order of the messages: Ok is for the required-field
        // message and the second answer is for the delete question. The box must end up empty even
        // after No or Cancel. Both tables are counted, so column rows left behind by a deletion
        // would be noticed.
        TARVIX_DB({
            ModelWindows w(engine, {{MessageBox::Answer::Ok, QString()}, {MessageBox::Answer(answer), QString()}});
            storePickerModels(w);
            auto* picker = qobject_cast<Frm_Selectie_Mod_Preluare*>(
                ui::WindowRegistry::instance().open(ImportModelPickerRequest{true}));
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Selectie Mod Preluare"));
            QVERIFY(picker->findChild<QWidget*>(QStringLiteral("CmdSterge"))->isVisibleTo(picker));
            QVERIFY(!picker->findChild<QWidget*>(QStringLiteral("CmdModifica"))->isVisibleTo(picker));
            auto* box = picker->findChild<ui::LookupCombo*>(QStringLiteral("TDBSelectieModPreluare"));
            test::click(picker, QStringLiteral("CmdSterge"));
            QCOMPARE(test::shownTexts(), QStringList{"Nume  -  Obligatoriu de completat !"});
            box->setEditText(QStringLiteral("Factura 'Nord'"));
            test::click(picker, QStringLiteral("CmdSterge"));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Stergeti modul de preluare ? \r\nFactura 'Nord' - IMPORT"));
            QCOMPARE(listedModels(box), modelsLeft);
            QVERIFY(box->currentText().isEmpty());
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut")), columnRowsLeft);
            QCOMPARE(w.count(QStringLiteral("SELECT COUNT(*) FROM StructuraPreluare")), columnRowsLeft);
        });
    }

    // "Modifica" opens the chosen model (a quote in its name) in the editor with its column
    // rows, and the picker closes; the window of "Setare Existenta" has no delete button.
    void modifyOpensEditor_data() { test::addEngineRows(); }
    // The chosen name must reach the editor unchanged, and its two column rows must be loaded with
    // it.
    void modifyOpensEditor()
    {
        TARVIX_ENGINE();
        // QPointer turns null when its widget is destroyed, which is how the test sees that the
        // picker is gone. A deletion requested with deleteLater waits for the event loop, so the
        // posted DeferredDelete events are sent by hand before the check. The editor is then
        // looked up in the registry by its name.
        TARVIX_DB({
            ModelWindows w(engine);
            storePickerModels(w);
            QPointer<QWidget> picker = ui::WindowRegistry::instance().open(ImportModelPickerRequest{false});
            QVERIFY(picker);
            QVERIFY(!picker->findChild<QWidget*>(QStringLiteral("CmdSterge"))->isVisibleTo(picker));
            test::click(picker, QStringLiteral("CmdModifica"));
            QCOMPARE(test::shownTexts(), QStringList{"Nume structura  -  Obligatoriu de completat !"});
            picker->findChild<ui::LookupCombo*>(QStringLiteral("TDBSelectieModPreluare"))
                ->setEditText(QStringLiteral("Factura 'Nord'"));
            test::click(picker, QStringLiteral("CmdModifica"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!picker);
            auto* editor = qobject_cast<Frm_Structura_Fisiere*>(
                ui::WindowRegistry::instance().find(QStringLiteral("Frm_Structura_Fisiere")));
            QVERIFY(editor);
            QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("NumeSalvare"))->text(), QStringLiteral("Factura 'Nord'"));
            QCOMPARE(editor->columns()->rowCount(), 2);
        });
    }
};

QTEST_MAIN(TestModelPicker)
#include "tst_modelpicker.moc"
