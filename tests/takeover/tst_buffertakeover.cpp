#include "ModelWindowsFixture.h"

#include "support/BoxTyping.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "core/Decimal.h"
#include "takeover/Frm_Preluare_Tampon.h"
#include "takeover/TakeoverRegistration.h"
#include "widgets/LookupCombo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using test::ModelEditor;
using test::ModelWindows;
using MR = takeover::ImportModelRecords;

namespace {

// The road's three invoice lines: article code, name, quantity, value, as another system writes
// them, one per line, ";" between fields.
const QByteArray kInvoiceLines = "MAT-1;Material unu;10,5;1.234,56\n"
                                 "MAT-2;Material doi;2;20,00\n"
                                 "MAT-3;Material trei;1;3,10\n";

// A delimited-text model of that destination made in the editor: its usual file, the four
// columns of the invoice lines (code and name as text, quantity and value as numbers).
bool makeInvoiceModel(const QString& name, const QString& destination, const QString& usualFile)
{
    ModelEditor e(EditorMode::Add);
    if (!e.window)
        return false;
    e.type("DefaultLocation", usualFile);
    e.type("FormatNr", QStringLiteral("RO"));
    if (!test::newTextModel(e, name, destination))
        return false;
    const QString table = destination == QLatin1String("IMPORT") ? QStringLiteral("Magazie_Continut")
                                                                : QStringLiteral("Iesiri_Continut");
    const char* const fields[] = {"Cod_MA_PF", "Denumire", "Cantitate", "Valoare_Valuta"};
    for (int row = 0; row < 4; ++row) {
        if (!test::enterIntoCell(*e.grid, row, MR::NumarColoana, QString::number(row + 1))
            || !test::enterIntoCell(*e.grid, row, MR::TabelDestinatie, table)
            || !test::enterIntoCell(*e.grid, row, MR::DestColumnName,
                                    QString::fromLatin1(fields[row])))
            return false;
    }
    const bool stored = e.grid->commitEdits();
    e.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return stored;
}

struct BufferScreen {
    explicit BufferScreen(const QString& destination)
    {
        window = qobject_cast<Frm_Preluare_Tampon*>(
            ui::WindowRegistry::instance().open(BufferTakeOverRequest{destination}));
        if (window) {
            models = window->findChild<ui::LookupCombo*>(QStringLiteral("TDBSelectieModPreluare"));
            file = window->findChild<QLineEdit*>(QStringLiteral("Txt_Fisier"));
            grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridSursa"));
        }
    }
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < models->list()->rowCount(); ++row)
            names << models->list()->index(row, 0).data().toString();
        return names;
    }
    bool choose(const QString& name) const { return test::chooseInBox(models, name); }
    QString value(const char* box) const { return window->findChild<QLineEdit*>(QString::fromLatin1(box))->text(); }

    QPointer<Frm_Preluare_Tampon> window;
    ui::LookupCombo* models = nullptr;
    QLineEdit* file = nullptr;
    ui::DataGrid* grid = nullptr;
};

} // namespace

class TestBufferTakeOver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // The screen of a destination lists that destination's models only; the chosen model's
    // values fill the hidden boxes and its usual file an empty file box, a typed path staying.
    // A missing file is refused by name and leaves the grid hidden.
    void modelChoice_data() { test::addEngineRows(); }
    void modelChoice()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ModelWindows w(engine);
            QVERIFY(makeInvoiceModel(QStringLiteral("Facturi"), QStringLiteral("IMPORT"), QStringLiteral("/date/facturi.txt")));
            QVERIFY(makeInvoiceModel(QStringLiteral("Livrari"), QStringLiteral("LIVRARE"), QStringLiteral("/date/livrari.txt")));
            BufferScreen s(QStringLiteral("LIVRARE"));
            QVERIFY(s.window);
            QCOMPARE(s.window->windowTitle(), QStringLiteral("Preluare Date Externe"));
            QCOMPARE(s.listed(), QStringList{"Livrari"});
            QVERIFY(s.choose(QStringLiteral("Livrari")));
            QCOMPARE(s.value("Col1"), QStringLiteral("LIVRARE"));
            QCOMPARE(s.value("Col2"), QStringLiteral("TEXT"));
            QCOMPARE(s.value("Col6"), QStringLiteral("DELIMITATA"));
            QCOMPARE(s.file->text(), QStringLiteral("/date/livrari.txt"));
            QVERIFY(!s.window->findChild<QWidget*>(QStringLiteral("Txt_Sheet"))->isVisibleTo(s.window));
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts().last(), QStringLiteral("Nu exista fisierul: /date/livrari.txt"));
            QVERIFY(!s.grid->isVisibleTo(s.window));
            s.window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            BufferScreen imports(QStringLiteral("IMPORT"));
            QCOMPARE(imports.listed(), QStringList{"Facturi"});
            imports.file->setText(QStringLiteral("/alt/fisier.txt"));
            QVERIFY(imports.choose(QStringLiteral("Facturi")));
            QCOMPARE(imports.file->text(), QStringLiteral("/alt/fisier.txt"));
        });
    }
};

QTEST_MAIN(TestBufferTakeOver)
#include "tst_buffertakeover.moc"
