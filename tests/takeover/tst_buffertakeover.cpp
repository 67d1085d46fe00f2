#include "AccessFixture.h"
#include "ModelWindowsFixture.h"
#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "support/BoxTyping.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "core/Decimal.h"
#include "takeover/Frm_Preluare_Tampon.h"
#include "takeover/TakeoverRegistration.h"
#include "widgets/LookupCombo.h"

#include <QFile>
#include <QLabel>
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

// A model of that destination made in the editor, delimited text or a workbook's "Sheet1": its
// usual file, the four columns of the invoice lines (code and name as text, quantity and value
// as numbers).
bool makeInvoiceModel(const QString& name, const QString& destination, const QString& usualFile,
                      const QString& kind = QStringLiteral("TEXT"))
{
    ModelEditor e(EditorMode::Add);
    if (!e.window)
        return false;
    e.type("DefaultLocation", usualFile);
    e.type("FormatNr", QStringLiteral("RO"));
    if (kind == QLatin1String("TEXT")) {
        if (!test::newTextModel(e, name, destination))
            return false;
    } else {
        e.type("NumeSalvare", name);
        e.type("ModPreluare", destination);
        e.type("TipFisier", kind);
        if (kind == QLatin1String("DATABASE")) {
            e.type("DataBaseFormat", QStringLiteral("ACCESS"));
            e.type("TableName", QStringLiteral("Facturi"));
        } else {
            e.type("WorkSheetName", QStringLiteral("Sheet1"));
        }
        e.enterGrid();
    }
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

    // A model made in the editor, chosen on the screen, reads a delimited file into the grid:
    // one row per line, the model's columns in the file's order, numbers in the model's
    // notation; the text reading leaves the grid read-only. "Preluare Date" opens the entry
    // take-over window of the import model modal over the screen, which keeps its buffer.
    void readsDelimitedFile_data() { test::addEngineRows(); }
    void readsDelimitedFile()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ModelWindows w(engine);
            QTemporaryDir files;
            const QString path = files.filePath(QStringLiteral("Facturi.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kInvoiceLines);
            file.close();
            QVERIFY(makeInvoiceModel(QStringLiteral("Facturi"), QStringLiteral("IMPORT"), path));
            BufferScreen s(QStringLiteral("IMPORT"));
            QVERIFY(s.choose(QStringLiteral("Facturi")));
            const QStringList shownBefore = test::shownTexts();
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts(), shownBefore);
            QVERIFY(s.grid->isVisibleTo(s.window));
            const db::RecordSet* buffer = s.window->buffer();
            QVERIFY(buffer);
            QCOMPARE(buffer->rowCount(), 3);
            const QStringList codes{"MAT-1", "MAT-2", "MAT-3"};
            const QStringList names{"Material unu", "Material doi", "Material trei"};
            const QStringList quantities{"10.5", "2", "1"};
            const QStringList values{"1234.56", "20", "3.1"};
            for (int row = 0; row < 3; ++row) {
                QCOMPARE(s.grid->cellValue(row, 0).toString(), codes.at(row));
                QCOMPARE(s.grid->cellValue(row, 1).toString(), names.at(row));
                QCOMPARE(Decimal::fromVariant(s.grid->cellValue(row, 2)).value_or(Decimal()), Decimal::fromString(quantities.at(row)).value());
                QCOMPARE(Decimal::fromVariant(s.grid->cellValue(row, 3)).value_or(Decimal()), Decimal::fromString(values.at(row)).value());
            }
            QVERIFY(!s.grid->allowUpdate());
            auto* takeOver = s.window->findChild<QWidget*>(QStringLiteral("CmdPreluare"));
            QVERIFY(takeOver->isVisibleTo(s.window));
            QVERIFY(takeOver->isEnabled());
            test::click(s.window, QStringLiteral("CmdPreluare"));
            QWidget* entryWindow = ui::WindowRegistry::instance().find(QStringLiteral("Frm_INTRARI_Tampon"));
            QVERIFY(entryWindow && entryWindow->isVisible());
            QCOMPARE(entryWindow->windowModality(), Qt::ApplicationModal);
            QCOMPARE(s.window->buffer(), buffer);
            QCOMPARE(buffer->rowCount(), 3);
            auto* encoding = s.window->findChild<QLabel*>(QStringLiteral("LblCodificare"));
            QVERIFY(encoding->isVisibleTo(s.window));
            QCOMPARE(encoding->text(), QStringLiteral("Text citit ca windows-1250 (setarea CodPagina)"));
            entryWindow->close();

            // The same lines written by a program that marks its UTF-8: the mark decides, and the
            // screen says so.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBF" + QString::fromUtf8("ȘUB-1;Șurub țeavă;1;2\n").toUtf8());
            file.close();
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(encoding->text(), QStringLiteral("Text citit ca UTF-8 cu marcaj BOM"));
            QCOMPARE(s.grid->cellValue(0, 0).toString(), QString::fromUtf8("ȘUB-1"));
            QCOMPARE(s.grid->cellValue(0, 1).toString(), QString::fromUtf8("Șurub țeavă"));
        });
    }

    // A workbook model made in the editor reads the same invoice lines from an .xlsx and an .xls
    // into the grid; the sheet box shows for it. A value changed in the grid stays in the
    // buffer: the workbook is not written.
    void readsWorkbooks_data() { test::addEngineRows(); }
    void readsWorkbooks()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ModelWindows w(engine);
            QTemporaryDir files;
            const QString xlsx = files.filePath(QStringLiteral("Facturi.xlsx"));
            test::writeXlsx(xlsx, {{QStringLiteral("Sheet1"), test::invoiceRows()}});
            const QByteArray written = test::readBytes(xlsx);
            const QString xls = QFINDTESTDATA("fixtures/invoices.xls");
            QVERIFY(makeInvoiceModel(QStringLiteral("Registru"), QStringLiteral("IMPORT"), xlsx, QStringLiteral("EXCEL")));
            BufferScreen s(QStringLiteral("IMPORT"));
            QVERIFY(s.choose(QStringLiteral("Registru")));
            auto* sheet = s.window->findChild<QLineEdit*>(QStringLiteral("Txt_Sheet"));
            QVERIFY(sheet->isVisibleTo(s.window));
            QCOMPARE(sheet->text(), QStringLiteral("Sheet1"));
            const QStringList shownBefore = test::shownTexts();
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts(), shownBefore);
            QVERIFY(s.window->buffer());
            const QStringList fromXlsx = test::typedRows(*s.window->buffer());
            QCOMPARE(fromXlsx.size(), 30);
            QCOMPARE(fromXlsx.first(), QStringLiteral("text F1 | text INV-1 | text ART-1 | whole 1"));
            QVERIFY(s.grid->allowUpdate());
            QVERIFY(test::enterIntoCell(*s.grid, 0, 2, QStringLiteral("ART-9")));
            QVERIFY(s.grid->commitEdits());
            QCOMPARE(s.window->buffer()->value(0, 2).toString(), QStringLiteral("ART-9"));
            QCOMPARE(test::readBytes(xlsx), written);

            s.file->setText(xls);
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts(), shownBefore);
            QVERIFY(s.window->buffer());
            QCOMPARE(test::typedRows(*s.window->buffer()), fromXlsx);

            // A file the model cannot read: the reader's message, no buffer, no grid.
            const QString notWorkbook = files.filePath(QStringLiteral("Factura.xlsx.txt"));
            test::writeBytes(notWorkbook, "nu este un registru\n");
            s.file->setText(notWorkbook);
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts().size(), shownBefore.size() + 1);
            QVERIFY(test::shownTexts().last().contains(QStringLiteral("Factura.xlsx.txt")));
            QVERIFY(!s.window->buffer());
            QVERIFY(!s.grid->isVisibleTo(s.window));
            QVERIFY(!s.window->findChild<QWidget*>(QStringLiteral("CmdPreluare"))->isVisibleTo(s.window));
        });
    }

    // An Access model made in the editor reads the invoice lines of a table of an .mdb file into
    // the grid, the same typed rows as the workbooks give.
    void readsAccessTable_data() { test::addEngineRows(); }
    void readsAccessTable()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            ModelWindows w(engine);
            QTemporaryDir files;
            const QString mdb = files.filePath(QStringLiteral("Facturi.mdb"));
            const QVector<QVector<QVariant>> rows = test::invoiceRows();
            test::writeAccessFile(mdb, QStringLiteral("Facturi"),
                                  {{QStringLiteral("Furnizor"), 10}, {QStringLiteral("Factura"), 10},
                                   {QStringLiteral("Cod"), 10}, {QStringLiteral("Cant"), 4}},
                                  rows.mid(1));
            const QByteArray written = test::readBytes(mdb);
            QVERIFY(makeInvoiceModel(QStringLiteral("Baza"), QStringLiteral("IMPORT"), mdb, QStringLiteral("DATABASE")));
            BufferScreen s(QStringLiteral("IMPORT"));
            QVERIFY(s.choose(QStringLiteral("Baza")));
            const QStringList shownBefore = test::shownTexts();
            test::click(s.window, QStringLiteral("CmdCiteste"));
            QCOMPARE(test::shownTexts(), shownBefore);
            QVERIFY(s.window->buffer());
            const QStringList read = test::typedRows(*s.window->buffer());
            QCOMPARE(read.size(), 30);
            QCOMPARE(read.first(), QStringLiteral("text F1 | text INV-1 | text ART-1 | whole 1"));
            QVERIFY(test::enterIntoCell(*s.grid, 0, 2, QStringLiteral("ART-9")));
            QVERIFY(s.grid->commitEdits());
            QCOMPARE(test::readBytes(mdb), written);
        });
    }
};

QTEST_MAIN(TestBufferTakeOver)
#include "tst_buffertakeover.moc"
