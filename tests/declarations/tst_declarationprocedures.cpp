/*
 * Follows declarations from stored entries and deliveries to the bytes of the SAD file. Each test
 * makes a new firm through a fixture, calls the article or header queries and compares the rows as
 * text. The file is then either built in memory from those rows or written to a temporary folder
 * by a complete run and read back, and readSadFile splits it into numbered fields. That reader
 * must be told the field counts of the kind in hand, 109 and 95 for import, 93 and 79 for export,
 * or every field after the first mismatch is shifted.
 */
#include "DeclarationFirm.h"
#include "SadCases.h"
#include "SadFileReader.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/SadGeneration.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reference/logic/OperationKinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::declarations;
using namespace tarvix::test::sad;

namespace {

// One text per article row: the columns named, numbers in their shortest notation.
QStringList rowsOf(const db::ResultSet& rows, const QStringList& columns)
{
    // Columns are fetched by name, so their order in the query does not matter, only the order
    // asked for here.
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) {
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = rows.value(i, c);
            // Texts and dates are kept out of the decimal conversion, so a code such as 000 is
            // compared with its zeros and not as the number 0.
            const auto n = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate ? std::nullopt
                                                                                               : Decimal::fromVariant(v);
            // Null shows as "-", which sets it apart from an empty text. Six places cut endless
            // quotients to a comparable length: 49.735 / 4.97 becomes 10.007042. The short
            // notation drops trailing zeros, so 521.90 is expected as 521.9.
            cells << (db::DbValue::isNull(v) ? QStringLiteral("-")
                      : n                    ? n->round(6, Decimal::Rounding::HalfAwayFromZero).toShortString()
                                             : v.toString());
        }
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

// Gives a stored operation kind its nature of transaction and mode of payment as the kinds
// editor does.
void setKindTerms(const db::Database& common, const QString& kind, const QString& nature, const QString& payment)
{
    // The kinds are stored in the common database, not in the firm's, so the caller passes that
    // one.
    const std::unique_ptr<db::RecordSet> kinds = OperationKinds::openKinds(common);
    for (int row = 0; row < kinds->rowCount(); ++row) {
        kinds->moveTo(row);
        if (kinds->value(OperationKinds::InternalCode).toString() != kind)
            continue;
        kinds->setValue(OperationKinds::TransactionNature, nature);
        kinds->setValue(OperationKinds::DeclarationPayment, payment);
        if (!kinds->update())
            throw std::runtime_error("the operation kind was not stored");
        // Only the first row with this code is changed.
        return;
    }
    // Ends the test here when the code is unknown; otherwise the header would be compared against
    // a kind that was never changed.
    throw std::runtime_error("no such operation kind");
}

// A fixed day keeps the generated files independent of the date on which the tests run.
SadOptions procedureOptions()
{
    SadOptions o;
    o.today = QDate(2026, 12, 17);
    return o;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The declaration procedures on worked firms, both engines: their rows against hand-worked
// figures, and the files generated from them.
class TestDeclarationProcedures : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. Without it the calls by procedure name in importArticles() would
    // find nothing in the registry.
    void initTestCase() { registerDeclarationProcedures(db::ProcedureRegistry::instance()); }

    // Articles (numbering of docs/rules.md): 1 = IMP-1/1; 2 = IMP-1/2 + IMP-2/1 (both 73181500000,
    // IT, 000); 3 = IMP-1/3; 4 = IMP-2/2 (additional code 074). Lei values after "Calcul taxe":
    // 5218.95; 2087.58 (1304.74 + 782.85 less the cent the value's rounding adjustment moves);
    // 521.90; 1739.64.
    void importArticles_data() { tarvix::test::addEngineRows(); }
    // Takes one set of rows through three checks: the direct query, the call by registered name
    // and the file built from the rows.
    void importArticles()
    {
        TARVIX_ENGINE();
        ImportGroupFirm f(engine);
        db::ResultSet rows;
        TARVIX_DB(rows = importDeclarationArticles(f.firm, f.group()));
        QCOMPARE(rowsOf(rows, {QStringLiteral("Art_DV"), QStringLiteral("Cod_vamal"), QStringLiteral("Tara_origine"),
                               QStringLiteral("Valoare_Valuta"), QStringLiteral("Valoare_Lei"),
                               QStringLiteral("Valoare_Transport"), QStringLiteral("ASY_Aditional")}),
                 (QStringList{QStringLiteral("1 72085120000 DE 1000 5218.95 0 000"),
                              QStringLiteral("2 73181500000 IT 400 2087.58 0 000"),
                              QStringLiteral("3 85444920000 FR 100 521.9 0 000"),
                              QStringLiteral("4 72085120000 DE 333.33 1739.64 0 074")}));
        // Quantities and weights are summed over an article's lines: article 2 joins two lines
        // into 16 BUC, 35.2 gross and 32 net.
        QCOMPARE(rowsOf(rows, {QStringLiteral("Colete"), QStringLiteral("cantitate"), QStringLiteral("UM"),
                               QStringLiteral("Brut"), QStringLiteral("Net")}),
                 (QStringList{QStringLiteral("5 2500 KG 2600 2500"), QStringLiteral("3 16 BUC 35.2 32"),
                              QStringLiteral("1 3 M 31 30"), QStringLiteral("1 1000 KG 1010.5 1000")}));
        QCOMPARE(rowsOf(rows, {QStringLiteral("MonedaTransp"), QStringLiteral("Curs_Schimb"), QStringLiteral("Cod_Vama")}).first(),
                 QStringLiteral("EUR 4.9735 ROBV0300"));

        // By name, positionally, as data callers run it; the _Detaliu variant gives the same rows.
        const QVariantList key = {QStringLiteral("ROBV0300"), QStringLiteral("F1"), QStringLiteral("IM4"),
                                  QDate(2024, 3, 20), QStringLiteral("EUR"), QStringLiteral("CMR-7")};
        // The key's values are bound by position, so their order in the list must follow the
        // procedure's parameters. Only the number of rows is compared here.
        for (const char* name : {"IMP_GENERARE_SAD", "IMP_GENERARE_SAD_Detaliu"})
            QCOMPARE(db::ProcedureRegistry::instance().call(f.firm, QLatin1String(name), key).rows.rowCount(), 4);

        // The file of these articles: 4 articles, 1833.33 EUR, 9568.07 lei written 9568.
        const SadBuilt built =
            buildImportSad(importHeader(), SadMarks::FaraMarci, importSadArticles(rows), {}, procedureOptions());
        // The file is built in memory, so this test needs no folder.
        const SadFileParts parts = readSadFile(built.file, 109, 95);
        QCOMPARE(parts.field(15), QByteArray("4"));
        QCOMPARE(parts.field(36), QByteArray("1833.33"));
        QCOMPARE(parts.field(72), QByteArray("9568"));
        QCOMPARE(parts.field(50), QByteArray("30"));
        // Article 2 has 2087.58 lei in the rows and 2088 here: the file has whole lei, rounded and
        // not cut off.
        QCOMPARE(parts.article(2, 40), QByteArray("2088"));
        QCOMPARE(parts.article(4, 86), QByteArray("1833"));
    }

    void importHeaderRow_data() { tarvix::test::addEngineRows(); }
    // The common database is passed as a default-constructed object, and the query must still
    // return its single row from the firm's data.
    void importHeaderRow()
    {
        TARVIX_ENGINE();
        ImportGroupFirm f(engine);
        db::ResultSet header;
        TARVIX_DB(header = importDeclarationHeader(f.firm, db::Database(), f.group(), QStringLiteral("RO1")));
        QCOMPARE(header.rowCount(), 1);
        QVERIFY(!header.value(0, QStringLiteral("Nume_Partener")).toString().isEmpty());
        QCOMPARE(header.value(0, QStringLiteral("Moneda_Cod")).toString(), QStringLiteral("EUR"));
        QCOMPARE(header.value(0, QStringLiteral("Doc_Transport")).toString(), QStringLiteral("CMR-7"));
        QCOMPARE(header.value(0, QStringLiteral("DV_Data")).toDate(), QDate(2024, 3, 20));
        // Tested as Null because toString() would give the same empty text for a Null and for an
        // empty value.
        QVERIFY(db::DbValue::isNull(header.value(0, QStringLiteral("Bank_Firma"))));
    }

    // The header of either declaration carries the nature of the transaction and the mode of
    // payment of its kind (the window's defaults 1.1 and 000 stand only where the kind has none).
    void headerCarriesTheKindsTerms_data()
    {
        // Makes its own rows instead of calling addEngineRows(), since each engine is run twice,
        // once per kind of declaration.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("exported");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            // Kept in a variable because addRow() reads the name through a plain pointer, which
            // must stay valid during the call.
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/import", name.data()) << e << false;
            QTest::addRow("%s/export", name.data()) << e << true;
        }
    }
    void headerCarriesTheKindsTerms()
    {
        TARVIX_ENGINE();
        QFETCH(bool, exported);
        // Picks the query once, so that the readings before and after the change are certain to
        // use the same declaration and arguments.
        const auto header = [&](const db::Database& firm, const db::Database& common) {
            return exported
                ? exportDeclarationHeader(firm, common, {QStringLiteral("EX-1"), QDate(2024, 3, 25),
                                                         QStringLiteral("ROBV0300")},
                                          QStringLiteral("RO100"))
                : importDeclarationHeader(firm, common, ImportGroupFirm::group(), QStringLiteral("RO1"));
        };
        // A Null reads as an empty text here, so a kind without terms gives two empty strings.
        const auto terms = [](const db::ResultSet& h) {
            return QStringList{h.value(0, QStringLiteral("NAT_TRANZ")).toString(),
                               h.value(0, QStringLiteral("Plata_COD")).toString()};
        };
        // Only the firm that the data row needs is built. Both optionals are declared at this
        // level so that the one filled outlives the reference f below.
        std::optional<ClosedDeliveryFirm> delivered;
        std::optional<ImportGroupFirm> imported;
        // The two emplace() calls return different types; casting both to void lets them share one
        // conditional expression.
        TARVIX_DB(exported ? (void)delivered.emplace(engine) : (void)imported.emplace(engine));
        // The cast gives both branches a common base type, so f refers to the fixture itself and
        // nothing is copied.
        const test::FirmDatabases& f = exported ? static_cast<const test::FirmDatabases&>(*delivered) : *imported;
        db::ResultSet before, after;
        TARVIX_DB(before = header(f.firm, f.common));
        // The query leaves the terms empty when the kind has none; it does not put in the window's
        // defaults itself.
        QCOMPARE(terms(before), (QStringList{QString(), QString()}));
        // The new values differ from the defaults 1.1 and 000, so finding them afterwards proves
        // that they came from the kind. EX3-PA is the kind looked up for the delivery and IM4 the
        // one for the import group.
        TARVIX_DB(setKindTerms(f.common, exported ? QStringLiteral("EX3-PA") : QStringLiteral("IM4"),
                               exported ? QStringLiteral("5.1") : QStringLiteral("4.1"), QStringLiteral("G")));
        TARVIX_DB(after = header(f.firm, f.common));
        QCOMPARE(terms(after), (QStringList{exported ? QStringLiteral("5.1") : QStringLiteral("4.1"), QStringLiteral("G")}));
    }

    // Renumbering on request: numbers broken by hand come back as the rule gives them.
    void renumberingOnRequest_data() { tarvix::test::addEngineRows(); }
    // Three runs on one firm with one run object. The settings accumulate, so the order of the
    // steps matters: stored numbers first, then renumbering, then renumbering per document.
    void renumberingOnRequest()
    {
        TARVIX_ENGINE();
        ImportGroupFirm f(engine);
        // Written straight to the table, past the program's own paths, to get numbers that the
        // numbering rule would not give.
        f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Art_DV = 9"));
        QTemporaryDir dir;
        ImportSadRun run;
        run.group = f.group();
        run.header = importHeader();
        run.options = procedureOptions();
        run.destination = {QString(), dir.path()};
        SadWritten written;
        TARVIX_DB(written = runImportSad(f.firm, run));
        QCOMPARE(written.articles, 1); // every line under article 9: one article
        run.renumber = true;
        TARVIX_DB(written = runImportSad(f.firm, run));
        QCOMPARE(written.articles, 4);
        QVERIFY(written.placement.asyMissing);
        // The file is placed under System/SAD of the second destination folder and asyMissing is
        // set. exportLabour() covers the other outcome, where the first folder has a SAD
        // subfolder.
        QCOMPARE(written.placement.path, dir.filePath(QStringLiteral("System/SAD/DVI001.SAD")));
        // The run before used the same header and destination with one article, so reading 4 here
        // also shows that its file was replaced.
        QCOMPARE(readSadFile(readFile(written.placement.path), 109, 95).field(15), QByteArray("4"));
        // Documents kept apart (CumulPeDoc): IMP-1/2 and IMP-2/1 become two articles.
        run.perDocument = true;
        // The renumber flag is still set from the previous run. Splitting the one article that
        // spans two entries gives 4 + 1 = 5.
        TARVIX_DB(written = runImportSad(f.firm, run));
        QCOMPARE(written.articles, 5);
    }

    // LIV-1 as an export after processing. PF-1: labour 72 EUR; materials 10 KG of S1/1 (99.47 lei
    // for 20 KG): 49.735 lei, 49.735 / 4.97 = 10.0070 EUR; lei 72 x 4.97 + 49.735 = 407.575; net
    // 36 x 0.25 = 9. PF-2: 55 EUR, no materials, 273.35 lei, net 5.
    void exportLabour_data() { tarvix::test::addEngineRows(); }
    // Checks the rows first and then a complete run to disk, where the chosen value kinds decide
    // which amounts reach the file.
    void exportLabour()
    {
        TARVIX_ENGINE();
        ClosedDeliveryFirm f(engine);
        db::ResultSet rows;
        TARVIX_DB(rows = exportLabourArticles(f.firm, f.declaration()));
        QCOMPARE(rowsOf(rows, {QStringLiteral("Denumire"), QStringLiteral("Valoare_Valuta"),
                               QStringLiteral("ValoareMateriale"), QStringLiteral("Valoare_Lei"),
                               QStringLiteral("cantitate"), QStringLiteral("Netto")}),
                 (QStringList{QStringLiteral("Tricou 72 10.007042 407.575 36 9"),
                              QStringLiteral("Parfum 55 0 273.35 10 5")}));
        // The folder and its files are deleted when this object goes out of scope, so the file has
        // to be read back before the test ends.
        QTemporaryDir dir;
        ExportSadRun run;
        run.declaration = f.declaration();
        // The second member selects the value written in field 55 and the third the one in field
        // 60. For PF-1 that is 72 + 10.007 = 82.01 for labour with materials, and 10.01 for
        // materials alone.
        run.choice = {ExportSadKind::Lohn, ExportSadValue::ManoperaMateriale, ExportSadValue::Materiale};
        run.header = exportHeader();
        run.options = procedureOptions();
        run.destination = {dir.path() + QStringLiteral("/"), dir.path()};
        // The SAD subfolder must exist before the run; with it in place asyMissing stays false.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("SAD")));
        SadWritten written;
        TARVIX_DB(written = runExportSad(f.firm, run));
        QVERIFY(!written.placement.asyMissing);
        const SadFileParts parts = readSadFile(readFile(written.placement.path), 93, 79);
        // T = 82.01 + 55.00 = 137.01; L = 407.575 + 273.35 = 680.925, written 681.
        QCOMPARE(parts.field(36), QByteArray("137.01"));
        // The lei total is rounded once, after adding up: 680.925 gives 681.
        QCOMPARE(parts.field(72), QByteArray("681"));
        QCOMPARE(parts.article(1, 55), QByteArray("82.01"));
        QCOMPARE(parts.article(1, 60), QByteArray("10.01"));
        QCOMPARE(parts.article(1, 24), QByteArray("9"));
        // PF-2 consumed no materials, and the field then has a written zero with two decimals
        // instead of being left blank.
        QCOMPARE(parts.article(2, 60), QByteArray("0.00"));
    }

    // LIV-1 as a return: the consumption row of 8 KG of S1/1 with its declaration.
    void exportReturn_data() { tarvix::test::addEngineRows(); }
    // Unlike the labour export, which values 10 KG with the waste included, the return lists only
    // the 8 KG that went into the product.
    void exportReturn()
    {
        TARVIX_ENGINE();
        ClosedDeliveryFirm f(engine);
        db::ResultSet rows;
        TARVIX_DB(rows = exportReturnArticles(f.firm, f.declaration()));
        // 8 of 20 KG: 99.47 x 0.4 = 39.788 lei, / 4.97 = 8.005634 EUR.
        QCOMPARE(rowsOf(rows, {QStringLiteral("cantitate"), QStringLiteral("UM"), QStringLiteral("Valoare_Lei"),
                               QStringLiteral("ValoareMateriale"), QStringLiteral("Brutto"), QStringLiteral("Netto"),
                               QStringLiteral("Consum_DV_Numar")}),
                 (QStringList{QStringLiteral("8 KG 39.788 8.005634 8.4 8 DV-S1")}));
        // With the return kind the article's value is that of its materials, so field 55 has
        // 8.005634 rounded to 8.01.
        const SadBuilt built = buildExportSad(exportHeader(), SadMarks::CantitateUm,
                                              {ExportSadKind::Retur, ExportSadValue::Materiale, ExportSadValue::Nimic},
                                              exportSadArticles(rows), {}, procedureOptions());
        const SadFileParts parts = readSadFile(built.file, 93, 79);
        // The consumed declaration is written as number, slash and date in day.month.year form,
        // taken from the stock row's own declaration.
        QCOMPARE(parts.article(1, 26), QByteArray("DV-S1/02.01.2024"));
        QCOMPARE(parts.article(1, 55), QByteArray("8.01"));
        // 39.788 lei rounded to whole lei.
        QCOMPARE(parts.field(72), QByteArray("40"));
    }

    // A delivery whose declaration names no customs office is found by the list's key, whose
    // office is then empty (the office's Null is not the empty text a binding may turn to Null).
    void declarationWithoutOffice_data() { tarvix::test::addEngineRows(); }
    // The fixture stores EX-1 without an office, and all three export queries must find it by the
    // same key.
    void declarationWithoutOffice()
    {
        TARVIX_ENGINE();
        ClosedDeliveryFirm f(engine, QString());
        // Made by hand because declaration() of the fixture names ROBV0300, which would not match
        // this delivery.
        const db::DeclarationKey key{QStringLiteral("EX-1"), QDate(2024, 3, 25), QString()};
        db::ResultSet labour, returned, header;
        TARVIX_DB(labour = exportLabourArticles(f.firm, key));
        TARVIX_DB(returned = exportReturnArticles(f.firm, key));
        TARVIX_DB(header = exportDeclarationHeader(f.firm, db::Database(), key, QStringLiteral("RO100")));
        // Two products on the labour export, one consumption row on the return and one header, the
        // same counts as with an office.
        QCOMPARE(labour.rowCount(), 2);
        QCOMPARE(returned.rowCount(), 1);
        QCOMPARE(header.rowCount(), 1);
    }

    // A declaration with no closed delivery: "Nimic de generat", no file.
    void nothingToGenerate_data() { tarvix::test::addEngineRows(); }
    // The choice and the options stay at their defaults, since the run is expected to stop before
    // they can affect a file.
    void nothingToGenerate()
    {
        TARVIX_ENGINE();
        ClosedDeliveryFirm f(engine);
        QTemporaryDir dir;
        ExportSadRun run;
        // Same date and office as the fixture's EX-1; only the number differs, so the number alone
        // makes the search come back empty.
        run.declaration = {QStringLiteral("EX-2"), QDate(2024, 3, 25), QStringLiteral("ROBV0300")};
        run.header = exportHeader();
        run.destination = {QString(), dir.path()};
        // The refusal arrives as an exception. QFAIL is reached only if the run returns normally,
        // and it then leaves the test at once.
        try {
            runExportSad(f.firm, run);
            QFAIL("a file was written");
        } catch (const SadRefusal& refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("Nimic de generat"));
        }
        // This is where a successful run with this destination would have put the file, named
        // after the SadFile of exportHeader().
        QVERIFY(!QDir(dir.path()).exists(QStringLiteral("System/SAD/DVE001.SAD")));
    }
};

// Starts the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDeclarationProcedures)
#include "tst_declarationprocedures.moc"
