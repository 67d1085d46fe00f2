// The take-over of a delivery package of 1,000 documents of 10 positions (10,000 lines, 500
// articles, all new), read from a delimited file through the package queries. Against it, as the
// baseline measured in the same run on the same rows: prepared INSERTs of the same headers, lines
// and articles, one transaction per document as well, checked row by row and column by column to
// write the take-over's rows. Prints the reading, both times and the ratio per engine, the paired
// median of three rounds; the rows are removed between runs. Then, as a
// figure of its own, the automatic closing of the first 100 deliveries of the package on stock of
// every article.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/DeliveryAutomation.h"
#include "takeover/logic/PackageTakeOver.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSet>

using namespace tarvix;
using namespace tarvix::takeover;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kDocuments = 1000;
constexpr int kPositions = 10;
constexpr int kArticles = 500;

ImportModelColumn column(int number, const char* field, bool header, const char* format = "TEXT")
{
    ImportModelColumn c;
    c.Numar_Coloana = number;
    c.Dest_ColumnName = QString::fromLatin1(field);
    c.Format = QString::fromLatin1(format);
    c.Antet = header;
    c.Tabel_Destinatie = header ? QStringLiteral("Iesiri_Antet") : QStringLiteral("Iesiri_Continut");
    return c;
}

// number; date; recipient; position; article; name; quantity; value
ImportModel packageModel()
{
    ImportModel m;
    m.Nume_Structura = QStringLiteral("Pachet");
    m.Destinatia = QStringLiteral("LIVRARE");
    m.Tip_Fisier = QStringLiteral("TEXT");
    m.Structura = QStringLiteral("DELIMITATA");
    m.Delimitator = QStringLiteral(";");
    m.Format_Nr = QStringLiteral("EN");
    m.Extensie_Fisier = QStringLiteral("txt");
    m.columns = {column(1, "Document_Numar", true),       column(2, "Document_Data", true),
                 column(3, "Cod_Destinatar", true),       column(1, "Document_Numar", false),
                 column(2, "Document_Data", false),       column(4, "Pozitia", false, "NUMBER"),
                 column(5, "Cod_MA_PF", false),           column(6, "Denumire", false),
                 column(7, "Cantitate", false, "NUMBER"), column(8, "Valoare_Valuta", false, "NUMBER")};
    return m;
}

void writePackage(const QString& path)
{
    QByteArray text;
    for (int d = 1; d <= kDocuments; ++d) {
        const QByteArray date = QDate(2024, 1, 1).addDays(d % 365).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        for (int p = 1; p <= kPositions; ++p) {
            const int article = (d * kPositions + p) % kArticles;
            text += "L-" + QByteArray::number(d) + ';' + date + ";B" + QByteArray::number(d % 7) + ';'
                    + QByteArray::number(p) + ";ART-" + QByteArray::number(article) + ";Articol "
                    + QByteArray::number(article) + ';' + QByteArray::number(p) + ';' + QByteArray::number(p * 3)
                    + "\n";
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write the package");
}

void removeRows(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("DELETE FROM Iesiri_Continut"));
    firm.exec(QStringLiteral("DELETE FROM Iesiri_Antet"));
    firm.exec(QStringLiteral("DELETE FROM MA_PF"));
    tx.commit();
}

QString outcome(const db::Database& firm)
{
    const db::ResultSet r = firm.query(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Iesiri_Antet), (SELECT COUNT(*) FROM Iesiri_Continut), (SELECT COUNT(*) FROM MA_PF), "
        "(SELECT SUM(Pret_unitar) FROM Iesiri_Continut)"));
    return QStringLiteral("%1 headers, %2 lines, %3 articles, prices %4")
        .arg(r.value(0, 0).toString(), r.value(0, 1).toString(), r.value(0, 2).toString(),
             Decimal::fromVariant(r.value(0, 3)).value_or(Decimal()).toShortString());
}

// What a take-over writes, every column: the headers, the lines, the articles.
QStringList written(const db::Database& firm)
{
    return bench::writtenRows(
        firm, {{QStringLiteral("Iesiri_Antet"), QStringLiteral("Document_Numar, Document_Data")},
               {QStringLiteral("Iesiri_Continut"), QStringLiteral("Document_Numar, Document_Data, Pozitia")},
               {QStringLiteral("MA_PF"), QStringLiteral("Cod_MA_PF")}});
}

// The same rows as prepared INSERTs, one transaction per document: the header with the frame's
// values, the new articles, the lines with their unit price and supplementary quantity.
void baseline(const db::Database& firm, const db::ResultSet& headers, const db::ResultSet& positions)
{
    const db::PreparedStatement header = firm.prepare(QStringLiteral(
        "INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Cod_Destinatar, "
        "Op_Vamala, Obtinere_PF, Transf_Alt_Regim, Obtinere_Deseuri, Operatiune_cu_Incasare, Moneda, Curs_Schimb, "
        "Numar_Doc_Transport, AutoNumar, Nume_Delegat, Document_Delegat) "
        "VALUES (?, ?, 'PROPR', 'MA', ?, 1, 0, 0, 0, 0, 'EUR', 3, '', '', '', '')"));
    const db::PreparedStatement article = firm.prepare(
        QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal) VALUES (?, ?, ?, 'BUC', "
                       "'00000000000')"));
    const db::PreparedStatement line = firm.prepare(QStringLiteral(
        "INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Pozitia, "
        "Cod_MA_PF, Denumire, Cantitate, Valoare_Valuta, Pret_unitar, UM, UM_Supl, Cantitate_Supl, Raport, "
        "Preferinte, Tara_Origine, Cod_Vamal) VALUES (?, ?, 'PROPR', 'MA', ?, ?, ?, ?, ?, ?, ?, 'BUC', ?, 1, '100', "
        "'IT', '00000000000')"));
    QHash<QString, QList<int>> byDocument;
    for (int p = 0; p < positions.rowCount(); ++p)
        byDocument[positions.value(p, 0).toString()] << p;
    QSet<QString> made;
    for (int h = 0; h < headers.rowCount(); ++h) {
        const QVariant number = headers.value(h, 0);
        const QVariant typed = headers.value(h, 1);
        const QDate date = typed.typeId() == QMetaType::QDate
                               ? typed.toDate()
                               : QDate::fromString(typed.toString(), QStringLiteral("dd.MM.yyyy"));
        db::TransactionGuard tx(firm);
        header.exec({number, date, headers.value(h, 2)});
        // A line of an article made by an earlier document takes the article's unit; the
        // document that makes it leaves its lines' unit blank.
        const QSet<QString> before = made;
        for (const int p : byDocument.value(number.toString())) {
            const QString code = positions.value(p, 3).toString();
            if (!made.contains(code)) {
                article.exec({code, positions.value(p, 4), positions.value(p, 4)});
                made.insert(code);
            }
            const QVariant unit = before.contains(code) ? QVariant(QStringLiteral("BUC")) : QVariant();
            const Decimal quantity = Decimal::fromVariant(positions.value(p, 5)).value_or(Decimal(1));
            const Decimal value = Decimal::fromVariant(positions.value(p, 6)).value_or(Decimal());
            line.exec({number, date, positions.value(p, 2), code, positions.value(p, 4), quantity.toVariant(),
                       value.toVariant(), value.divide(quantity, 6, Decimal::Rounding::HalfEven).toVariant(), unit,
                       quantity.toVariant()});
        }
        tx.commit();
    }
}

constexpr int kAutomated = 100;

// Stock for the package's articles: one import entry of warehouse PROPR, goods kind MA, with a
// line of 1,000 of every article, as an entry that a clerk saved holds it.
void addPackageStock(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Provenienta, Cod_Furnizor, Moneda, Curs_Schimb, DV_Numar, DV_Data, OP_SUSPENSIVA, Validat) "
                             "VALUES ('STOC-1', ?, 'PROPR', 'MA', 'IM', 'F1', 'EUR', 3, '1', ?, 0, 0)"),
              {QDate(2023, 12, 1), QDate(2023, 12, 1)});
    const db::PreparedStatement line = firm.prepare(QStringLiteral(
        "INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Art_DV, Cod_MA_PF, UM, UM_Supl, Raport, Cantitate_Supl, Cantitate, Cantitate_ramasa, Valoare_Valuta) "
        "VALUES ('STOC-1', ?, 'PROPR', 'MA', ?, ?, ?, 'BUC', 'BUC', 1, 1000, 1000, 1000, 1000)"));
    for (int a = 0; a < kArticles; ++a)
        line.exec({QDate(2023, 12, 1), a + 1, a + 1, QStringLiteral("ART-%1").arg(a)});
    tx.commit();
}

// The automatic operation over the first deliveries the take-over committed: need, implicit
// filter, condition and closing, one transaction per delivery.
void measureAutomation(const db::Database& firm, const db::ResultSet& headers, const db::ResultSet& positions,
                       const DeliveryPackageOptions& options)
{
    const DeliveryPackageResult result = takeOverDeliveryPackage(firm, headers, positions, options);
    addPackageStock(firm);
    const QList<db::DeliveryKey> keys = result.deliveries.mid(0, kAutomated);
    DeliveryAutomationResult automated;
    const double ms = bench::millisecondsOf([&] { automated = runDeliveryAutomation(firm, keys, {}); });
    const int consumption = firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Consum")).toInt();
    std::printf("  automatic closing of %d    %9.0f ms   %.1f ms a delivery, %d closed, %d failed, %d consumption rows"
                "   (load %s)\n\n",
                int(keys.size()), ms, ms / std::max<qsizetype>(1, keys.size()),
                automated.count(DeliveryAutomationItem::State::Closed),
                automated.count(DeliveryAutomationItem::State::Failed), consumption, qPrintable(bench::loadAverage()));
}

void measureEngine(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Pachet"));
    const db::Database& firm = databases.firm();
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('PROPR', 'Magazie')"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pachet.txt"));
    writePackage(path);
    const ImportModel model = packageModel();
    db::ResultSet headers, positions;
    const double reading = bench::millisecondsOf([&] {
        headers = ReadPackageHeaderRows(model, path, QString(), ReaderSettings());
        positions = ReadPackagePositionRows(model, path, QString(), ReaderSettings());
    });
    std::printf("%s (load %s): %d documents x %d positions read in %.0f ms\n", qPrintable(engine.name),
                qPrintable(bench::loadAverage()), headers.rowCount(), kPositions, reading);

    DeliveryPackageOptions options;
    options.model = model;
    options.listFile = folder.filePath(QStringLiteral("System/LIV_Preluate.txt"));
    const auto takeOver = [&] {
        DeliveryPackageResult result;
        const double took = bench::millisecondsOf(
            [&] { result = takeOverDeliveryPackage(firm, headers, positions, options); });
        if (!result.refusal.isEmpty() || result.documentsFailed > 0)
            throw db::DbError(result.refusal + result.log.join(QLatin1Char('\n')));
        return took;
    };
    // A round not timed shows that the inserts write the take-over's rows; then three rounds of
    // both ways, one after the other (which goes first alternates), the rows removed between
    // runs; the ratio is the rounds' paired median.
    takeOver();
    const QString taken = outcome(firm);
    const QStringList takenRows = written(firm);
    removeRows(firm);
    baseline(firm, headers, positions);
    bench::requireSameRows(QStringLiteral("takeOverDeliveryPackage"), written(firm), takenRows);
    removeRows(firm);
    bench::PairedRuns paired;
    for (int run = 0; run < 3; ++run)
        paired.runRound(takeOver, [&] { return bench::millisecondsOf([&] { baseline(firm, headers, positions); }); },
                        [&] { removeRows(firm); });
    std::printf("  takeOverDeliveryPackage   %9.0f ms   %s\n", paired.programMs(), qPrintable(taken));
    std::printf("  prepared inserts          %9.0f ms   (medians)\n", paired.baselineMs());
    std::printf("  ratio take-over / inserts %s\n", qPrintable(paired.summary()));
    measureAutomation(firm, headers, positions, options);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_packagetakeover",
                           QStringLiteral("A delivery package take-over against prepared inserts of the same rows."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureEngine(engine); });
}
