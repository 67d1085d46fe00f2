#include "core/DisplayFormat.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "entries/Frm_Intrari_Taxare.h"
#include "widgets/MessageBox.h"
#include "core/Decimal.h"

#include <QLocale>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Tax rows of IMP-1: line 1 duty 01 (base 4973.50, 5 %, 248.68, A) and VAT 03 (base 5222.18,
// 19 %, 992.21, A); line 2 duty 01 (base 1243.38, 0 %, 0, A). Line 3 has none.
void addTaxRows(const db::Database& firm)
{
    const db::EntryKey key = test::EntryFixture::entryKey();
    const QList<QVariantList> rows = {
        {1, "MAT-1", "01", "4973.50", "5", "248.68"},
        {1, "MAT-1", "03", "5222.18", "19", "992.21"},
        {2, "MAT-2", "01", "1243.38", "0", "0"},
    };
    for (const QVariantList& row : rows)
        firm.exec(QStringLiteral("INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, "
                                 "Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, "
                                 "Valoare_Taxa, Modalitate_Plata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                  {key.Document_Numar, key.Document_Data, key.Cod_Magazie, key.Cod_Intrare, row[0], row[1], row[2],
                   Decimal::fromString(row[3].toString())->toVariant(),
                   Decimal::fromString(row[4].toString())->toVariant(),
                   Decimal::fromString(row[5].toString())->toVariant()});
}

// One stored field of the tax rows, in line and tax order, numbers in their shortest form.
QStringList storedTaxColumn(const db::Database& firm, const QString& field)
{
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT %1 FROM Magazie_Taxare ORDER BY Document_Pozitia, Cod_Taxa").arg(field));
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << test::shortNumber(rows.value(row, 0));
    return values;
}

Frm_Intrari_Taxare* openTaxLinesFromList()
{
    Frm_Lista_Intrari* list = test::openEntryList();
    if (!list)
        return nullptr;
    test::click(list, QStringLiteral("CmdTaxare"));
    return qobject_cast<Frm_Intrari_Taxare*>(WindowRegistry::instance().find(QStringLiteral("Frm_Intrari_Taxare")));
}

} // namespace

// The tax lines window as the entry list opens it: the entry's tax rows beside their lines,
// edited row by row (payment mode and tax kind from their lists) and deleted after a question;
// read-only for a validated entry.
class TestFrmIntrariTaxare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEntryWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        MessageBox::installScript();
        WindowRegistry::instance().unload(QStringLiteral("Frm_Intrari_Taxare"));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Lista_Intrari"));
    }

    void showsAndEdits_data() { test::addEngineRows(); }
    void showsAndEdits()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        addTaxRows(f.firm);
        Frm_Intrari_Taxare* window = openTaxLinesFromList();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("TAXARE PENTRU : IMP-1 / ")
                     + tarvix::DisplayFormat::shortDate(QDate(2024, 3, 15)));
        auto* grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridTaxare"));
        QCOMPARE(grid->recordCount(), 3);
        QCOMPARE(grid->caption(8), QStringLiteral("MP"));
        QVERIFY(grid->column(0).locked && grid->column(3).locked && !grid->column(8).locked);
        QVERIFY(grid->column(9).hidden);
        QVERIFY(grid->allowUpdate() && grid->allowDelete() && !grid->allowAddNew());
        QCOMPARE(grid->cellValue(2, 1).toString(), QStringLiteral("MAT-2"));

        // A payment mode from the list, typed in any case, is written as the list has it, to the tax
        // row alone.
        QVERIFY(test::enterIntoCell(*grid, 0, 8, QStringLiteral("h")));
        // A percentage changes nothing else: the value stays as it was.
        QVERIFY(test::enterIntoCell(*grid, 1, 6, QStringLiteral("9")));
        grid->setCurrentCell(2, 0); // leaving the row writes it
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Modalitate_Plata")), (QStringList{"H", "A", "A"}));
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Procent_Taxa")), (QStringList{"5", "9", "0"}));
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Valoare_Taxa")), (QStringList{"248.68", "992.21", "0"}));
        QCOMPARE(f.column(QStringLiteral("Valoare_Valuta")), (QStringList{"1000", "250", "100"}));

        // A code outside its list is refused.
        QVERIFY(!test::enterIntoCell(*grid, 2, 4, QStringLiteral("77")));
        QCOMPARE(test::shownTexts(), (QStringList{"Selectati o valoare din lista"}));
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Cod_Taxa")), (QStringList{"01", "03", "01"}));
    }

    // A row is deleted only on Yes.
    void deletingRows_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " yes") << engine << int(MessageBox::Answer::Yes) << 2;
            QTest::newRow(name + " no") << engine << int(MessageBox::Answer::No) << 3;
            QTest::newRow(name + " cancel") << engine << int(MessageBox::Answer::Cancel) << 3;
        }
    }
    void deletingRows()
    {
        TARVIX_ENGINE();
        QFETCH(int, answer);
        QFETCH(int, left);
        test::EntryFixture f(engine);
        addTaxRows(f.firm);
        Frm_Intrari_Taxare* window = openTaxLinesFromList();
        auto* grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridTaxare"));
        grid->setCurrentCell(1, 5);
        MessageBox::installScript({MessageBox::ScriptedAnswer{MessageBox::Answer(answer), QString()}});
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(test::shownTexts(), QStringList{"Stergeti inregistrarea ?"});
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Cod_Taxa")).size(), left);
        QCOMPARE(grid->recordCount(), left);
    }

    // A validated entry: the list says so, then the window opens with every row read-only.
    void validatedEntryIsReadOnly_data() { test::addEngineRows(); }
    void validatedEntryIsReadOnly()
    {
        TARVIX_ENGINE();
        test::EntryFixture f(engine);
        addTaxRows(f.firm);
        f.setValidated(1);
        Frm_Intrari_Taxare* window = openTaxLinesFromList();
        QVERIFY(window);
        QCOMPARE(test::shownTexts().size(), 1);
        QVERIFY(test::shownTexts().first().endsWith(QStringLiteral("\r\nEste VALIDAT, nu se poate modifica")));
        QCOMPARE(window->mode(), EditorMode::View);
        auto* grid = window->findChild<ui::DataGrid*>(QStringLiteral("GridTaxare"));
        QCOMPARE(grid->recordCount(), 3);
        QVERIFY(!grid->allowUpdate() && !grid->allowDelete());
        QVERIFY(!test::typeIntoCell(*grid, 0, 8, QStringLiteral("H")));
        QCOMPARE(storedTaxColumn(f.firm, QStringLiteral("Modalitate_Plata")), (QStringList{"A", "A", "A"}));
    }
};

QTEST_MAIN(TestFrmIntrariTaxare)
#include "tst_frm_intrari_taxare.moc"
