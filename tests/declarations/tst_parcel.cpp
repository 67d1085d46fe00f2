/*
 * Checks the parcel, an SQLite file that receives import and export declarations from a firm's
 * database and is then copied to a destination folder. Pure rules are tested first on single
 * values; the transfer tests then claim or open the parcel, transfer a declaration and read the
 * parcel's tables back as text. A transfer either adds to what the parcel holds or replaces it,
 * and its outcome carries both a kind and a message, which are checked against the rows really
 * stored. The copy tests work on files alone and use no firm.
 */
#include "ParcelFirm.h"

#include "support/EntryFixture.h"
#include "support/TempInstallation.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "database/LocalFile.h"
#include "database/LocalFileCompaction.h"
#include "database/procedures/ProcedureRegistry.h"
#include "declarations/logic/ParcelCopy.h"
#include "declarations/logic/ParcelFile.h"
#include "declarations/logic/ParcelProcedures.h"
#include "declarations/logic/ParcelRules.h"
#include "declarations/logic/ParcelTransfer.h"
#include "discharge/logic/DischargeWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::declarations;
using tarvix::test::parcel::ParcelFirm;
using Kind = ParcelTransferOutcome::Kind;

namespace {

// User and date are pinned because both are written into the remarks of the import header. The
// flag picks the detailed procedures, one row per line or consumption, over the short ones.
ParcelSession parcelSessionOfFirm(bool detailed = false)
{
    return {QStringLiteral("RO100"), QStringLiteral("ion"), detailed, QDate(2024, 6, 15)};
}

// The rows of a parcel query, each its values joined by " ", numbers in their shortest notation,
// dates as yyyy-MM-dd, Null as "-".
QStringList parcelRows(const db::Database& parcel, const QString& sql)
{
    // Rows come in the order the query gives, so a query that may return several rows needs an
    // ORDER BY for a stable comparison.
    const db::ResultSet rows = parcel.query(sql);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.fieldCount(); ++c)
            cells << test::shortNumber(rows.value(r, c));
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

int parcelRowCount(const db::Database& parcel, const QString& table)
{
    // A table name cannot be a bound parameter, so it is put into the text; the quotes are needed
    // because the parcel's table names contain blanks.
    return parcel.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
}

// A compactable file of exactly `kb` kilobytes once compacted: one blob in 1 KB pages, grown or
// shrunk until the compacted copy has that many pages.
void makeParcelOfKb(const QString& path, qint64 kb)
{
    // An SQLite overflow page of 1024 bytes gives 4 to the link to the next page and holds 1020 of
    // data. For 1199 KB the first guess is 1199 * 1020 = 1222980 bytes, a little too much because
    // the schema and the table itself need pages too; the loop corrects it.
    qint64 blob = kb * 1020;
    for (int attempt = 0; attempt < 8; ++attempt) {
        QFile::remove(path);
        {
            db::Database file = db::openLocalFile(path, true);
            // Must come before the table is created: SQLite settles the page size with the first
            // content written.
            file.exec(QStringLiteral("PRAGMA page_size = 1024"));
            file.exec(QStringLiteral("CREATE TABLE t (b BLOB)"));
            file.exec(QStringLiteral("INSERT INTO t VALUES (zeroblob(?))"), {blob});
            file.close();
        }
        const QFileInfo info(path);
        // Measured after compaction, since compacting may change the number of pages. The size is
        // read through a new QFileInfo below because the first one may have cached the earlier
        // value.
        db::compactLocalFile(info.fileName(), info.absolutePath());
        const qint64 pages = QFileInfo(path).size() / 1024;
        if (pages == kb)
            return;
        // Adds or takes away one page of data for each page of difference: with 1201 pages for
        // 1199 wanted, the blob shrinks by 2 * 1020 = 2040 bytes.
        blob += (kb - pages) * 1020;
    }
    // Ends just this helper, not the test that called it, so the caller has to ask
    // QTest::currentTestFailed() before going on.
    QFAIL("the file of the size asked for was not made");
}

// A file that cannot be opened reads as empty bytes, so a missing copy compares unequal to any
// file with content.
QByteArray parcelFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The parcel for the customs office: its rules, the two transfers on the worked firm (both
// engines; the parcel is an SQLite file), the claim for a firm and the copy to its destination.
class TestParcel : public QObject {
    Q_OBJECT

private slots:
    // The transfers run procedures by way of the registry, so these have to be registered before
    // the first test.
    void initTestCase() { registerParcelProcedures(db::ProcedureRegistry::instance()); }

    // "100" and a missing code give "00", and "30A" gives "01"; any other code is cut to its first
    // two characters, so "ABC" becomes "AB" and "5" stays as it is. Letter case matters and is
    // kept: "30a" misses the special case and becomes "30".
    void preferenceMapping_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("100") << QVariant(QStringLiteral("100")) << "00";
        QTest::newRow("00") << QVariant(QStringLiteral("00")) << "00";
        QTest::newRow("01") << QVariant(QStringLiteral("01")) << "01";
        QTest::newRow("30A") << QVariant(QStringLiteral("30A")) << "01";
        QTest::newRow("RO") << QVariant(QStringLiteral("RO")) << "RO";
        QTest::newRow("ro stays") << QVariant(QStringLiteral("ro")) << "ro";
        QTest::newRow("30a is no 30A") << QVariant(QStringLiteral("30a")) << "30";
        QTest::newRow("ABC") << QVariant(QStringLiteral("ABC")) << "AB";
        QTest::newRow("5") << QVariant(QStringLiteral("5")) << "5";
        QTest::newRow("Null") << QVariant() << "00";
        QTest::newRow("empty") << QVariant(QString()) << "00";
    }
    void preferenceMapping()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, written);
        QCOMPARE(parcelPreference(code), written);
    }

    // The guarantee part of a line: a missing amount counts as 0.
    void guaranteePart_data()
    {
        QTest::addColumn<QVariant>("duty");
        QTest::addColumn<QVariant>("commission");
        QTest::addColumn<QVariant>("vat");
        QTest::addColumn<QString>("part");
        // The part is duty plus commission plus VAT: 10 + 1 + 19 = 30 here, and 5 + 0.5 + 9.5 = 15
        // in the next row. These are also the two lines of the declaration that importDeclaration
        // transfers.
        QTest::newRow("line 1") << QVariant(10) << QVariant(1) << QVariant(19) << "30";
        QTest::newRow("line 2") << QVariant(5) << Decimal::fromString(u"0.5")->toVariant()
                                << Decimal::fromString(u"9.5")->toVariant() << "15";
        QTest::newRow("no duty") << QVariant() << Decimal::fromString(u"0.5")->toVariant()
                                 << Decimal::fromString(u"9.5")->toVariant() << "10";
        QTest::newRow("none") << QVariant() << QVariant() << QVariant() << "0";
    }
    void guaranteePart()
    {
        QFETCH(QVariant, duty);
        QFETCH(QVariant, commission);
        QFETCH(QVariant, vat);
        QFETCH(QString, part);
        // The short notation drops trailing zeros, so a sum of 15.0 is compared as "15".
        QCOMPARE(parcelGuaranteePart(duty, commission, vat).toShortString(), part);
    }

    void importDeclaration_data() { tarvix::test::addEngineRows(); }
    void importDeclaration()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        const db::Database parcel = openParcel();
        ParcelTransferOutcome outcome;
        // The claim goes first because a claim that changes the firm empties the parcel's tables,
        // as claimForAnotherFirm shows; made after the transfer, it could take the new rows with
        // it.
        TARVIX_DB(claimParcel(parcel, QStringLiteral("RO100"), QStringLiteral("FIRMA"));
                  outcome = transferImportToParcel(parcel, f.firm, ParcelFirm::p100(), true, QVariant(true), parcelSessionOfFirm()));
        QCOMPARE(outcome.message, QStringLiteral("Pozitii transferate : 2"));
        QCOMPARE(outcome.kind, Kind::Transferred);
        // The guarantee of 45 is the sum of the two lines' parts, 30 and 15. The number is stored
        // with its first 6 characters, and the remarks are built from the session's user and date
        // with " /// " between them.
        QCOMPARE(parcelRows(parcel, QStringLiteral("SELECT \"Nr DVI\", \"Data DVI\", \"Regim\", \"Cod fiscal SG\", \"Valuta\", "
                                                   "\"Total garantie\", \"vechi\", \"Alte comentarii\" FROM \"Colet Importuri Antet\"")),
                 QStringList{QStringLiteral("DV-P10 2024-03-07 5100 RO100 EUR 45 0 ion /// ")
                             + DisplayFormat::shortDate(QDate(2024, 6, 15))});
        // The five "Rest" columns repeat quantity, value, duty, commission and VAT of the line: at
        // the transfer the whole of this declaration is still open.
        QCOMPARE(parcelRows(parcel, QStringLiteral("SELECT \"Nr DVI\", \"Pozitia\", \"Cod vamal\", \"Preferinte\", \"Cantitate\", "
                                                   "\"Valoare\", \"Taxa vam\", \"Comision\", \"TVA\", \"Rest cantitate\", "
                                                   "\"Rest valoare\", \"Rest taxa vam\", \"Rest comision\", \"Rest TVA\" "
                                                   "FROM \"Colet Importuri Continut\" ORDER BY \"Pozitia\"")),
                 (QStringList{QStringLiteral("DV-P10 1 72085120 00 20 100 10 1 19 20 100 10 1 19"),
                              QStringLiteral("DV-P10 2 73181500 00 10 50 5 0.5 9.5 10 50 5 0.5 9.5")}));
    }

    // Adding a declaration the parcel holds is refused, a number of 7 characters (stored as its
    // first 6) included, and the parcel stays as it was.
    void addingTwiceIsRefused_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("imports");
        // The row name is built in a temporary that ends with the statement; QTest::newRow keeps
        // its own copy of it.
        for (const auto& [engine, name] : {std::pair{db::Engine::Sqlite, "sqlite"}, std::pair{db::Engine::Postgres, "postgres"}}) {
            QTest::newRow(QByteArray(name).append(" DVOT of 7 characters").constData()) << engine << true;
            QTest::newRow(QByteArray(name).append(" DVE").constData()) << engine << false;
        }
    }
    void addingTwiceIsRefused()
    {
        TARVIX_ENGINE();
        QFETCH(bool, imports);
        const ParcelFirm f(engine);
        const db::Database parcel = openParcel();
        // The import case has the number of 7 characters. The parcel holds it shortened, so the
        // second transfer finds it just when the search shortens it the same way; the message
        // still shows the number in full.
        const db::DeclarationKey key = imports ? ParcelFirm::p100() : ParcelFirm::dve(QStringLiteral("A"));
        // Both calls go through the same lambda so that the second is an exact repeat of the
        // first. The true asks for adding to the parcel; false would remove the existing
        // declarations of that kind first.
        auto transfer = [&] {
            return imports ? transferImportToParcel(parcel, f.firm, key, true, QVariant(), parcelSessionOfFirm())
                           : transferExportToParcel(parcel, f.firm, key, true, parcelSessionOfFirm());
        };
        QCOMPARE(transfer().kind, Kind::Transferred);
        const QString lines = imports ? QStringLiteral("Colet Importuri Continut") : QStringLiteral("Colet Exporturi Continut");
        const int before = parcelRowCount(parcel, lines);
        // The refusal must leave no half-done work: the number of lines is unchanged and there is
        // still a single header.
        const ParcelTransferOutcome second = transfer();
        QCOMPARE(second.message,
                 QStringLiteral("Exista deja in colet : ") + key.DV_Numar + QStringLiteral(" din: ") + DisplayFormat::shortDate(key.DV_Data));
        QCOMPARE(second.kind, Kind::AlreadyInParcel);
        QCOMPARE(parcelRowCount(parcel, lines), before);
        QCOMPARE(parcelRowCount(parcel, imports ? QStringLiteral("Colet Importuri Antet") : QStringLiteral("Colet Exporturi Antet")), 1);
    }

    // "Sterge cele existente si Adauga" leaves no line of an earlier declaration; when the
    // procedure fails the parcel stays as it was, after one "EROARE : " message.
    void replacingDeclarations_data() { tarvix::test::addEngineRows(); }
    void replacingDeclarations()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        const db::Database parcel = openParcel();
        // One import and one export declaration are put in first, so that the replacement can be
        // seen to remove the import and to leave the export alone.
        QCOMPARE(transferImportToParcel(parcel, f.firm, ParcelFirm::dvot(1), true, QVariant(), parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        QCOMPARE(transferExportToParcel(parcel, f.firm, ParcelFirm::dve(QStringLiteral("A")), true, parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        const QString importLines = QStringLiteral("SELECT DISTINCT \"Nr DVI\" FROM \"Colet Importuri Continut\"");

        // The common database has no entries: the procedure fails.
        const ParcelTransferOutcome failed =
            transferImportToParcel(parcel, f.common, ParcelFirm::p100(), false, QVariant(), parcelSessionOfFirm());
        // Removal was asked for with false, yet DV-D1 is still there: removing and adding stand or
        // fall together, and a failing procedure must not leave an emptied parcel.
        QCOMPARE(failed.kind, Kind::Failed);
        QVERIFY2(failed.message.startsWith(QStringLiteral("EROARE : ")), qPrintable(failed.message));
        QCOMPARE(parcelRows(parcel, importLines), QStringList{QStringLiteral("DV-D1")});
        QCOMPARE(parcelRowCount(parcel, QStringLiteral("Colet Exporturi Continut")), 1);

        QCOMPARE(transferImportToParcel(parcel, f.firm, ParcelFirm::p100(), false, QVariant(), parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        // DISTINCT over all lines shows a single declaration number, so no line of DV-D1 is left
        // beside the new ones; the header table is checked for the same.
        QCOMPARE(parcelRows(parcel, importLines), QStringList{QStringLiteral("DV-P10")});
        QCOMPARE(parcelRows(parcel, QStringLiteral("SELECT \"Nr DVI\" FROM \"Colet Importuri Antet\"")),
                 QStringList{QStringLiteral("DV-P10")});
        // The closing operations stay.
        QCOMPARE(parcelRowCount(parcel, QStringLiteral("Colet Exporturi Continut")), 1);
    }

    // Claiming the parcel for another firm leaves nothing of the first; claiming it again for the
    // same firm changes nothing.
    void claimForAnotherFirm_data() { tarvix::test::addEngineRows(); }
    void claimForAnotherFirm()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        const db::Database parcel = openParcel();
        // The result tells whether the claim changed anything: true for a new firm, false when the
        // parcel already belongs to it, with or without rows in it.
        QVERIFY(claimParcel(parcel, QStringLiteral("RO100"), QStringLiteral("FIRMA EXEMPLU SRL")));
        QVERIFY(!claimParcel(parcel, QStringLiteral("RO100"), QStringLiteral("FIRMA EXEMPLU SRL")));
        QCOMPARE(transferImportToParcel(parcel, f.firm, ParcelFirm::p100(), true, QVariant(), parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        QCOMPARE(transferExportToParcel(parcel, f.firm, ParcelFirm::dve(QStringLiteral("A")), true, parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        QVERIFY(!claimParcel(parcel, QStringLiteral("RO100"), QStringLiteral("FIRMA EXEMPLU SRL")));
        QCOMPARE(parcelRowCount(parcel, QStringLiteral("Colet Importuri Continut")), 2);

        // The apostrophe would break an SQL text put together by hand. The name's 40 characters
        // exceed the 30 that are stored, and the cut falls right after the blank that follows
        // "Trading", so this blank has to be kept at the end.
        const QString name = QStringLiteral("O'Brien Import Export Trading SRL Brasov");
        QVERIFY(claimParcel(parcel, QStringLiteral("RO200"), name));
        for (const QString& table : {declarations::parcel::kImportHeaderTable, declarations::parcel::kImportLinesTable, declarations::parcel::kExportHeaderTable,
                                     declarations::parcel::kExportLinesTable, declarations::parcel::kProductsTable})
            QVERIFY2(parcelRowCount(parcel, table) == 0, qPrintable(table));
        // Comparing with a one-element list also proves that the new firm has replaced the old one
        // in the client table and was not added beside it.
        QCOMPARE(parcelRows(parcel, QStringLiteral("SELECT \"Cod fiscal\" || '|' || \"Nume Client\" FROM \"Colet Client\"")),
                 QStringList{QStringLiteral("RO200|") + name.left(30)});
    }

    // A declaration without rows: "Nimic de transferat"; the removal asked for is made.
    void nothingToTransfer_data() { tarvix::test::addEngineRows(); }
    void nothingToTransfer()
    {
        TARVIX_ENGINE();
        const ParcelFirm f(engine);
        const db::Database parcel = openParcel();
        QCOMPARE(transferImportToParcel(parcel, f.firm, ParcelFirm::p100(), true, QVariant(), parcelSessionOfFirm()).kind,
                 Kind::Transferred);
        // A well-formed key of a declaration the firm does not have: the procedure runs without
        // error and returns no rows, which is a different outcome from a failure.
        const db::DeclarationKey none{QStringLiteral("NIMIC"), QDate(2024, 3, 7), QStringLiteral("ROBV0300")};
        const ParcelTransferOutcome kept = transferImportToParcel(parcel, f.firm, none, true, QVariant(), parcelSessionOfFirm());
        QCOMPARE(kept.message, QStringLiteral("Nimic de transferat"));
        QCOMPARE(parcelRowCount(parcel, declarations::parcel::kImportLinesTable), 2);
        // With false the earlier lines are removed although there is nothing to put in their
        // place. Compare replacingDeclarations, where a procedure that fails leaves them in.
        QCOMPARE(transferImportToParcel(parcel, f.firm, none, false, QVariant(), parcelSessionOfFirm()).kind,
                 Kind::NothingToTransfer);
        QCOMPARE(parcelRowCount(parcel, declarations::parcel::kImportLinesTable), 0);
    }

    // The short procedures give one row per declaration article, the detailed ones every line or
    // consumption row: LIV-B numbered under DVE-A as well, DVE-A took 60 and 40 of DV-D1's one
    // article.
    void detailedVariant_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("lines");
        for (const auto& [engine, name] : {std::pair{db::Engine::Sqlite, "sqlite"}, std::pair{db::Engine::Postgres, "postgres"}}) {
            // The short variant adds up what was taken from the article: 60 + 40 = 100 in one row.
            // The detailed variant below keeps the two amounts as separate rows.
            QTest::newRow(QByteArray(name).append(" short").constData()) << engine << false << QStringList{"DV-D1 1 100"};
            QTest::newRow(QByteArray(name).append(" detailed").constData())
                << engine << true << QStringList{"DV-D1 1 60", "DV-D1 1 40"};
        }
    }
    void detailedVariant()
    {
        TARVIX_ENGINE();
        QFETCH(bool, detailed);
        QFETCH(QStringList, lines);
        const ParcelFirm f(engine);
        // Has to run before the transfer: it puts a second delivery under DVE-A, and without it
        // there would be no second amount to add up or to list.
        TARVIX_DB(discharge::setDeliveryDeclarationNumber(f.firm, ParcelFirm::closing(QStringLiteral("B")),
                                                          ParcelFirm::dve(QStringLiteral("A")).DV_Numar,
                                                          ParcelFirm::dve(QStringLiteral("A")).DV_Data));
        const db::Database parcel = openParcel();
        const ParcelTransferOutcome outcome =
            transferExportToParcel(parcel, f.firm, ParcelFirm::dve(QStringLiteral("A")), true, parcelSessionOfFirm(detailed));
        // The number in the message counts the rows written to the parcel, 1 or 2 here, and not
        // the declarations.
        QCOMPARE(outcome.message, QStringLiteral("Pozitii transferate : ") + QString::number(lines.size()));
        // Ordered by rowid, the order of insertion, because both detailed rows have the same
        // declaration number and position and could not be told apart by these.
        QCOMPARE(parcelRows(parcel, QStringLiteral("SELECT \"Nr DVI\", \"Pozitia\", \"Cantitate sol\" "
                                                   "FROM \"Colet Exporturi Continut\" ORDER BY rowid")),
                 lines);
    }

    // The copy to the destination folder: refused when not ready or too large, made (and
    // checked) otherwise; a copy that fails is reported even over an earlier copy.
    void copy_data()
    {
        QTest::addColumn<QString>("destination"); // "ok", "none", "missing"
        QTest::addColumn<qint64>("kb");           // 0: a parcel of the program
        QTest::addColumn<QString>("copier");      // "real", "truncating"
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("message");
        // No folder chosen and a folder that does not exist give the same message, as neither can
        // take the copy.
        QTest::newRow("no destination chosen") << "none" << qint64(0) << "real" << false << "Floppy A:  nu este disponibil";
        QTest::newRow("destination missing") << "missing" << qint64(0) << "real" << false << "Floppy A:  nu este disponibil";
        QTest::newRow("parcel") << "ok" << qint64(0) << "real" << true << "";
        // This row and the next stand on both sides of the limit: 1199 KB is copied, and 1200 KB
        // is already refused because the size must be below 1200.
        QTest::newRow("1199 KB") << "ok" << qint64(1199) << "real" << true << "";
        QTest::newRow("1200 KB") << "ok" << qint64(1200) << "real" << false
                                 << "Coletul are 1200 KB: se copiaza numai un colet mai mic de 1200 KB.";
        QTest::newRow("failing over a stale copy") << "ok" << qint64(0) << "truncating" << false << "COPIERE NEREUSITA";
    }
    void copy()
    {
        QFETCH(QString, destination);
        QFETCH(qint64, kb);
        QFETCH(QString, copier);
        QFETCH(bool, copied);
        QFETCH(QString, message);
        // Comes before the first use of parcelFolder(), parcelPath() or openParcel(), and lives
        // until the test ends.
        const test::TempInstallation installation;
        // The sized files hold one table with a blob and none of the parcel's tables. That is
        // enough here, since the copy of the 1199 KB file succeeds without them.
        if (kb > 0) {
            QDir().mkpath(parcelFolder());
            makeParcelOfKb(parcelPath(), kb);
            // Without this return the test would go on with a file of the wrong size and report a
            // misleading second failure.
            if (QTest::currentTestFailed())
                return;
        } else {
            db::Database parcel = openParcel();
            claimParcel(parcel, QStringLiteral("RO100"), QStringLiteral("FIRMA"));
            // Closed before the copy, so that the file is complete on disk and no connection of
            // the test holds it.
            parcel.close();
        }
        QTemporaryDir medium;
        const QString target = medium.filePath(declarations::parcel::kFileName);
        // An earlier copy lies on the medium.
        QFile stale(target);
        // The old copy serves two checks: a refused copy must leave it untouched, and a failed one
        // must not be taken for a success just because a file of that name exists.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("copie veche");
        stale.close();
        // An empty text stands for no folder chosen; "lipsa" is a subfolder that is not created.
        const QString folder = destination == u"ok" ? medium.path()
                               : destination == u"missing" ? medium.filePath(QStringLiteral("lipsa"))
                                                            : QString();
        // Writes at most the first 100 bytes and still returns true. The failure can be noticed
        // just by comparing the copy with the parcel, so copyParcel must not rely on what the
        // copier returns.
        const ParcelFileCopier truncating = [](const QString& source, const QString& to, QString*) {
            QFile out(to);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            out.write(parcelFileBytes(source).left(100));
            return true;
        };
        const ParcelCopyOutcome outcome =
            copyParcel(parcelPath(), folder, copier == u"real" ? ParcelFileCopier(copyFileReplacing) : truncating);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.copied, copied);
        // After a success the two files must be equal byte for byte; the parcel is read after the
        // call, so it is compared as copyParcel left it. The truncating case is not checked for
        // the old content, because the copier has already overwritten it.
        if (copied)
            QCOMPARE(parcelFileBytes(target), parcelFileBytes(parcelPath()));
        else if (copier == u"real")
            QCOMPARE(parcelFileBytes(target), QByteArray("copie veche"));
    }

    // No parcel is created and the destination is a good one, so the message must be about the
    // source file, named with its full path. The copier is left at its default.
    void missingParcel()
    {
        const test::TempInstallation installation;
        QTemporaryDir medium;
        const ParcelCopyOutcome outcome = copyParcel(parcelPath(), medium.path());
        QCOMPARE(outcome.message, QStringLiteral("Nu exista fisierul : ") + QDir::toNativeSeparators(parcelPath()));
        QVERIFY(!outcome.copied);
    }
};

// These tests open no window, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestParcel)
#include "tst_parcel.moc"
