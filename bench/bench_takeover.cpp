// Taking a buffer of 10,000 rows over into one import entry (takeOverEntry): 2,000 article codes,
// half of them known and half created by their first row, over the eight customs codes of the
// sample tariff. Against it, as the baseline measured in the same run on the same data: the very
// header, lines and new articles the take-over wrote, inserted again by prepared statements in
// one transaction (checked, row by row and column by column, to be the take-over's rows). Prints
// both times and the ratio, per engine, the paired median of three rounds.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/DocumentKeys.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverEntry.h"

#include <QCommandLineParser>
#include <QFile>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kRows = 10000;
constexpr int kArticles = 2000;

// Customs codes of the sample tariff in force in 2008, as an invoice gives them (eight digits,
// completed to eleven by the take-over).
const char* const kTariffCodes[] = {"44152020", "61091000", "85171200", "08051020",
                                    "02011000", "33030010", "84713000", "09011100"};

const db::EntryKey kEntry{QStringLiteral("PRE-B"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};

// The invoice lines of another system: article code, name, customs code, quantity, net weight.
takeover::ImportModel invoiceModel()
{
    auto column = [](int number, const char* field, const char* format) {
        takeover::ImportModelColumn c;
        c.Numar_Coloana = number;
        c.Dest_ColumnName = QString::fromLatin1(field);
        c.Format = QString::fromLatin1(format);
        c.Tabel_Destinatie = QStringLiteral("Magazie_Continut");
        return c;
    };
    takeover::ImportModel m;
    m.Nume_Structura = QStringLiteral("Facturi");
    m.Destinatia = QStringLiteral("IMPORT");
    m.Tip_Fisier = QStringLiteral("TEXT");
    m.Structura = QStringLiteral("DELIMITATA");
    m.Delimitator = QStringLiteral(";");
    m.Format_Nr = QStringLiteral("RO");
    m.Extensie_Fisier = QStringLiteral("csv");
    m.SchemaIni_Name = QStringLiteral("Format=Delimited(;)\r\nCol1=Cod Text\r\nCol2=Den Text\r\nCol3=Vamal Text\r\n"
                                      "Col4=Cant Double\r\nCol5=Net Double");
    m.columns = {column(1, "Cod_MA_PF", "TEXT"), column(2, "Denumire", "TEXT"), column(3, "Cod_Vamal", "TEXT"),
                 column(4, "Cantitate", "NUMBER"), column(5, "Net", "NUMBER")};
    return m;
}

// Row i: article ART-<n> (n below 1,000, known) or NOU-<n> (created by its first row), every
// 2,000 rows again; a name only on the first row of a code; quantity 1 to 50; a net weight on
// every other row.
takeover::BufferRecordset readBuffer(const QTemporaryDir& folder)
{
    QByteArray text;
    for (int i = 0; i < kRows; ++i) {
        const int n = i % kArticles;
        const QByteArray code = (n < kArticles / 2 ? "ART-" : "NOU-") + QByteArray::number(n);
        text += code + ';' + (i < kArticles ? "Articol " + QByteArray::number(n) : QByteArray()) + ';'
            + kTariffCodes[i % std::size(kTariffCodes)] + ';' + QByteArray::number(1 + i % 50) + ';'
            + (i % 2 ? QByteArray::number(i % 7) + ",25" : QByteArray()) + "\r\n";
    }
    const QString path = folder.filePath(QStringLiteral("Facturi.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write the buffer's file");
    file.close();
    return takeover::readSource(invoiceModel(), path, QString(), takeover::ReaderSettings());
}

// Warehouse M1, supplier F1 and the known articles ART-0 to ART-999 (net weight 0.5).
void makeRows(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Tara_Partener) VALUES ('F1', "
                             "'Furnizor', 'DE')"));
    const db::PreparedStatement article =
        firm.prepare(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa, "
                                    "Tara_Orig, Greutate_Neta) VALUES (?, ?, ?, 'KG', ?, 'MA', 'DE', ?)"));
    for (int n = 0; n < kArticles / 2; ++n)
        article.exec({QStringLiteral("ART-%1").arg(n), QStringLiteral("Articol %1").arg(n),
                      QStringLiteral("Article %1").arg(n),
                      QString::fromLatin1(kTariffCodes[n % std::size(kTariffCodes)]) + QStringLiteral("000"),
                      Decimal::fromString(u"0.5")->toVariant()});
    tx.commit();
    firm.execScript(QStringLiteral("VACUUM ANALYZE MA_PF; -- @postgres"));
}

takeover::EntryTakeOverHeader header()
{
    takeover::EntryTakeOverHeader h;
    h.DocumentNumar = kEntry.Document_Numar;
    h.DocumentData = QStringLiteral("15.03.2008");
    h.CodMagazie = kEntry.Cod_Magazie;
    h.CodIntrare = kEntry.Cod_Intrare;
    h.Provenienta = QStringLiteral("IM");
    h.CodFurnizor = QStringLiteral("F1");
    h.Moneda = QStringLiteral("EUR");
    h.CursSchimb = Decimal::fromString(u"3.6");
    return h;
}

takeover::EntryTakeOverDefaults defaults()
{
    takeover::EntryTakeOverDefaults d;
    d.UM = QStringLiteral("KG");
    d.Preferinte = QStringLiteral("100");
    d.TaraOrigine = QStringLiteral("DE");
    return d;
}

// The entry, its lines and the articles a take-over created go, so that each run starts alike.
void removeEntry(const db::Database& firm)
{
    const db::SqlCondition where = kEntry.condition();
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("DELETE FROM Magazie_Continut") + where.where(), where.params);
    firm.exec(QStringLiteral("DELETE FROM Magazie_Antet") + where.where(), where.params);
    firm.exec(QStringLiteral("DELETE FROM MA_PF WHERE Cod_MA_PF LIKE 'NOU-%'"));
    tx.commit();
}

// What a run left: lines, their quantities and the rates found, which both ways must agree on
// (SQLite sums the numbers as reals: six decimals are kept).
QString outcome(const db::Database& firm)
{
    const db::SqlCondition where = kEntry.condition();
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT COUNT(*), SUM(Cantitate), SUM(Net), SUM(Proc_Taxe), SUM(Proc_TVA) FROM Magazie_Continut")
            + where.where(),
        where.params);
    QStringList v;
    for (int c = 0; c < 5; ++c)
        v << Decimal::fromVariant(rs.value(0, c)).value_or(Decimal()).round(6, Decimal::Rounding::HalfEven).toShortString();
    return QStringLiteral("%1 lines, quantity %2, net %3, duty %4, VAT %5").arg(v[0], v[1], v[2], v[3], v[4]);
}

// What a take-over writes, every column: the entry's header and lines, the articles it created.
QStringList written(const db::Database& firm)
{
    const db::SqlCondition where = kEntry.condition();
    const QString& key = where.sql;
    return bench::writtenRows(firm, {{QStringLiteral("Magazie_Antet"), QStringLiteral("Document_Numar"), {}, key, where.params},
                                     {QStringLiteral("Magazie_Continut"), QStringLiteral("Document_Pozitia"), {}, key,
                                      where.params},
                                     {QStringLiteral("MA_PF"), QStringLiteral("Cod_MA_PF"), {},
                                      QStringLiteral("Cod_MA_PF LIKE 'NOU-%'")}});
}

// Inserts `rows` (every field, as read) into `table` by one prepared statement.
void insertRows(const db::Database& firm, const QString& table, const db::ResultSet& rows)
{
    const QStringList names = rows.fields();
    const db::PreparedStatement insert = firm.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (int row = 0; row < rows.rowCount(); ++row)
        insert.exec(rows.row(row));
}

// What the take-over wrote, read back: the baseline writes it again.
struct WrittenEntry {
    db::ResultSet header;
    db::ResultSet lines;
    db::ResultSet articles;
};

WrittenEntry readWritten(const db::Database& firm)
{
    const db::SqlCondition where = kEntry.condition();
    return {firm.query(QStringLiteral("SELECT * FROM Magazie_Antet") + where.where(), where.params),
            firm.query(QStringLiteral("SELECT * FROM Magazie_Continut") + where.where()
                           + QStringLiteral(" ORDER BY Document_Pozitia"),
                       where.params),
            firm.query(QStringLiteral("SELECT * FROM MA_PF WHERE Cod_MA_PF LIKE 'NOU-%' ORDER BY Cod_MA_PF"))};
}

// The baseline: the same header, articles and lines (every field as the take-over stored it)
// inserted by prepared statements in one transaction.
void baselineInsert(const db::Database& firm, const WrittenEntry& entry)
{
    db::TransactionGuard tx(firm);
    insertRows(firm, QStringLiteral("MA_PF"), entry.articles);
    insertRows(firm, QStringLiteral("Magazie_Antet"), entry.header);
    insertRows(firm, QStringLiteral("Magazie_Continut"), entry.lines);
    tx.commit();
}

void measureEngine(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Preluare"));
    const db::Database& firm = databases.firm();
    const QTemporaryDir folder;
    const double setup = bench::millisecondsOf([&] { makeRows(firm); });
    takeover::BufferRecordset buffer;
    const double reading = bench::millisecondsOf([&] { buffer = readBuffer(folder); });
    std::printf("%s (load %s): %d buffer rows (read in %.0f ms), %d articles known, made in %.0f ms\n",
                qPrintable(engine.name), qPrintable(bench::loadAverage()), buffer->rowCount(), reading, kArticles / 2,
                setup);

    // A round not timed gives the baseline its rows and shows that it writes what the take-over
    // wrote; then three rounds of both ways, one after the other (which goes first alternates),
    // the entry removed between runs; the ratio is the rounds' paired median.
    const auto takeOver = [&] {
        takeover::TakeOverOutcome result;
        const double took = bench::millisecondsOf(
            [&] { result = takeover::takeOverEntry(firm, header(), defaults(), invoiceModel(), *buffer); });
        if (!result.written)
            throw db::DbError(result.message);
        return took;
    };
    takeOver();
    const QString taken = outcome(firm);
    const QStringList takenRows = written(firm);
    const WrittenEntry entry = readWritten(firm);
    removeEntry(firm);
    baselineInsert(firm, entry);
    bench::requireSameRows(QStringLiteral("takeOverEntry"), written(firm), takenRows);
    removeEntry(firm);
    bench::PairedRuns paired;
    for (int run = 0; run < 3; ++run)
        paired.runRound(takeOver, [&] { return bench::millisecondsOf([&] { baselineInsert(firm, entry); }); },
                        [&] { removeEntry(firm); });
    std::printf("  takeOverEntry                %9.0f ms   %s\n", paired.programMs(), qPrintable(taken));
    std::printf("  prepared-insert baseline     %9.0f ms   (medians)\n", paired.baselineMs());
    std::printf("  ratio take-over / baseline   %s\n\n", qPrintable(paired.summary()));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_takeover",
                           QStringLiteral("Taking a 10,000-row buffer over into one import entry against prepared "
                                          "inserts of the same lines."),
                           {}, [](const QCommandLineParser&, const BenchEngine& engine) { measureEngine(engine); });
}
