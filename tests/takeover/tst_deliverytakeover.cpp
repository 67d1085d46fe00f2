/*
 * Runs takeOverDelivery on real databases, with no window, and checks what it leaves in the
 * header, line and article tables. A test writes semicolon-separated rows to a temporary file,
 * readSource turns them into a buffer under the delivery model, and the takeover stores them under
 * a fixed header and defaults. DeliveryRun holds the file, buffer and outcome together, and small
 * query helpers read the result back as text. The order of runs inside a test matters, because a
 * later run meets the documents stored by earlier ones.
 */
#include "DeliveryLinesModel.h"

#include "support/ArticleFixture.h"
#include "support/DeliveryFixture.h"

#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverDelivery.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::DeliveryFixture;

namespace {

// Delivery L-1 of 15.03.2024 from warehouse M1, kind PF, to recipient B1, finished products.
DeliveryTakeOverHeader deliveryHeader(const QString& number = QStringLiteral("L-1"), bool finishedProducts = true)
{
    DeliveryTakeOverHeader h;
    h.DocumentNumar = number;
    h.DocumentData = QStringLiteral("15.03.2024");
    h.CodMagazie = QStringLiteral("M1");
    h.CodIntrare = QStringLiteral("PF");
    h.CodDestinatar = QStringLiteral("B1");
    h.Moneda = QStringLiteral("EUR");
    h.CursSchimb = Decimal::fromString(u"4.97");
    h.ObtinerePf = finishedProducts;
    h.CodVama = QStringLiteral("ROBV0300");
    return h;
}

DeliveryTakeOverDefaults deliveryDefaults()
{
    // In order: unit, tariff code and country of origin, for what the source rows do not carry.
    // The tariff code 8471 ends up padded with zeros to eleven digits, 84710000000.
    return {QStringLiteral("BUC"), QStringLiteral("8471"), QStringLiteral("RO")};
}

// One source file with its buffer and result. The directory is declared first and so destroyed
// last, which keeps the file in place while the buffer exists.
struct DeliveryRun {
    QTemporaryDir dir;
    BufferRecordset buffer;
    TakeOverOutcome outcome;

    explicit DeliveryRun(const QByteArray& lines)
    {
        const QString path = dir.filePath(QStringLiteral("Livrari.csv"));
        test::writeBytes(path, lines);
        buffer = readSource(test::deliveryModel(), path, QString(), ReaderSettings());
    }
    // The returned reference points into this object: it is valid while the run lives, and a
    // second call overwrites it.
    const TakeOverOutcome& into(const db::Database& firm, const DeliveryTakeOverHeader& h = deliveryHeader())
    {
        outcome = takeOverDelivery(firm, h, deliveryDefaults(), test::deliveryModel(), *buffer);
        return outcome;
    }
};

QStringList lineColumn(const db::Database& firm, const QString& number, const QString& field)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text and must come from
    // the test itself; the document number is bound. Sorting by Pozitia lets the tests compare by
    // position in the list.
    const db::ResultSet r = firm.query(
        QStringLiteral("SELECT %1 FROM Iesiri_Continut WHERE Document_Numar = ? ORDER BY Pozitia").arg(field), {number});
    QStringList values;
    for (int i = 0; i < r.rowCount(); ++i)
        values << test::shortNumber(r.value(i, 0));
    return values;
}

int deliveryHeaders(const db::Database& firm, const QString& number)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet WHERE Document_Numar = ?"), {number}).toInt();
}

} // namespace

class TestDeliveryTakeOver : public QObject {
    Q_OBJECT

private slots:
    // A known article with a labour price (PF-1: 2 for B1 in March 2024), a new one and a
    // known one without a second name or a labour price.
    void takesOverThreeRows_data() { test::addEngineRows(); }
    void takesOverThreeRows()
    {
        // PF-1 has price 0 in the file, so its labour price applies: 5 x 2 = 10. PF-9 brings its
        // own price: 3 x 4 = 12. PF-3 has neither, so its price stays 0 and the 7 from the file is
        // kept as the value. The last run repeats L-1 and must stop before PF-11 is created.
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            test::addArticle(f.firm, test::ArticleGroup::FinishedProduct, QStringLiteral("PF-3"), QStringLiteral("Bluza"),
                             QStringLiteral("BUC"), QStringLiteral("6109"));
            DeliveryRun run("PF-1;din fisier;5;0;\nPF-9;Produs nou;3;4;\nPF-3;;2;0;7\n");
            const TakeOverOutcome& out = run.into(f.firm);
            QVERIFY2(out.written, qPrintable(out.message));
            QCOMPARE(out.message, QStringLiteral("OK :  L-1 din : 15.03.2024"));
            auto col = [&](const char* field) { return lineColumn(f.firm, QStringLiteral("L-1"), QString::fromLatin1(field)); };
            QCOMPARE(col("Pozitia"), QStringList({"1", "2", "3"}));
            QCOMPARE(col("Denumire"), QStringList({"Tricou", "PRELUAT", "Bluza"}));
            QCOMPARE(col("Denumire_1"), QStringList({"T-shirt", "Produs nou", "XXX"}));
            QCOMPARE(col("Cod_Vamal"), QStringList({"61091000000", "84710000000", "61090000000"}));
            QCOMPARE(col("Pret_unitar"), QStringList({"2", "4", "0"}));
            // Cantitate = Raport x Cantitate_Supl; a missing or zero value = price x quantity.
            QCOMPARE(col("Cantitate_Supl"), QStringList({"5", "3", "2"}));
            QCOMPARE(col("Cantitate"), QStringList({"5", "3", "2"}));
            QCOMPARE(col("Valoare_Valuta"), QStringList({"10", "12", "7"}));
            QCOMPARE(col("UM_Supl"), QStringList({"BUC", "BUC", "BUC"}));
            QCOMPARE(col("Tara_Origine"), QStringList({"RO", "RO", "RO"}));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("PF-9")), QStringLiteral("PRELUAT|Produs nou|BUC|84710000000|PF"));

            // Without the finished-product box a new article is a raw material.
            DeliveryRun raw("PF-10;Altul;1;1;\n");
            QVERIFY2(raw.into(f.firm, deliveryHeader(QStringLiteral("L-2"), false)).written, qPrintable(raw.outcome.message));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("PF-10")), QStringLiteral("PRELUAT|Altul|BUC|84710000000|MA"));

            DeliveryRun again("PF-11;Nou;1;1;\n");
            const TakeOverOutcome& refused = again.into(f.firm);
            QVERIFY(refused.documentExists);
            QCOMPARE(refused.message, QStringLiteral("Exista Documentul : L-1 din : 15.03.2024"));
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("PF-11")), QStringLiteral("-"));
        });
    }

    // A row the database refuses (a ratio of 0) undoes the header, the article and the lines.
    void failingRowLeavesNothing_data() { test::addEngineRows(); }
    void failingRowLeavesNothing()
    {
        // The buffer is read with the usual model but the takeover gets the changed one, which is
        // why into() is not used. PF-9 comes first with ratio 1, so the checks show that work done
        // before the failure is undone too. failedRow counts from 1.
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            // The fifth column read as the ratio: 1 on the first row, 0 on the second.
            ImportModel model = test::deliveryModel();
            model.columns[4] = test::modelColumn(5, QStringLiteral("Raport"), QStringLiteral("NUMBER"));
            DeliveryRun run("PF-9;Nou;1;1;1\nPF-8;Alt;1;1;0\n");
            const TakeOverOutcome out = takeOverDelivery(f.firm, deliveryHeader(), deliveryDefaults(), model, *run.buffer);
            QVERIFY(!out.written);
            QCOMPARE(out.failedRow, 2);
            QVERIFY2(out.message.startsWith(QStringLiteral("EROARE : randul 2 (PF-8) - ")), qPrintable(out.message));
            QCOMPARE(deliveryHeaders(f.firm, QStringLiteral("L-1")), 0);
            QCOMPARE(lineColumn(f.firm, QStringLiteral("L-1"), QStringLiteral("Pozitia")), QStringList());
            QCOMPARE(test::storedArticle(f.firm, QStringLiteral("PF-9")), QStringLiteral("-"));
        });
    }
};

// A core application is enough without widgets. The moc file is included after the class because a
// Q_OBJECT class declared in a .cpp must be complete before its generated code is compiled.
QTEST_GUILESS_MAIN(TestDeliveryTakeOver)
#include "tst_deliverytakeover.moc"
