#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "support/EntryFixture.h"
#include "support/TestServer.h"

#include "core/Decimal.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverEntry.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::EntryFixture;

namespace {

// The workbooks an office suite wrote (fixtures/office/make-workbooks.sh) and its own CSV
// export of their sheet: formulas giving numbers, texts, yes/no and an error, Romanian letters
// in both forms, zero-padded codes, dates, empty cells.
QString officeFixture(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/office/") + name);
}

// The rows of the suite's CSV export of the workbooks' sheet.
QVector<QStringList> suiteRows()
{
    return test::suiteCsvRows(officeFixture(QStringLiteral("registru.csv")));
}

ImportModel officeModel(const QString& file, int columns)
{
    QVector<ImportModelColumn> mapped;
    for (int n = 1; n <= columns; ++n)
        mapped << test::modelColumn(n, QStringLiteral("C%1").arg(n));
    ImportModel m = test::sheetModel(mapped);
    m.Extensie_Fisier = file.section(QLatin1Char('.'), -1);
    return m;
}

// The package model of the same sheet: the code groups, every other column its FIRST value.
ImportModel officePackageModel(const QString& file, int columns)
{
    ImportModel m = officeModel(file, columns);
    for (ImportModelColumn& c : m.columns) {
        c.GRUP = c.Numar_Coloana == 1;
        c.FORMULA = c.GRUP ? QString() : QStringLiteral("FIRST");
    }
    return m;
}

} // namespace

class TestOfficeWorkbooks : public QObject {
    Q_OBJECT

private slots:
    // Each workbook reads, cell by cell, as the suite shows the sheet: through the buffer and
    // through the package take-over's line query.
    void readsAsTheSuiteShows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("package");
        for (const char* file : {"registru.xls", "registru.xlsx"}) {
            QTest::addRow("%s buffer", file) << QString::fromLatin1(file) << false;
            QTest::addRow("%s package", file) << QString::fromLatin1(file) << true;
        }
    }
    void readsAsTheSuiteShows()
    {
        QFETCH(QString, file);
        QFETCH(bool, package);
        const QVector<QStringList> expected = suiteRows();
        QCOMPARE(expected.size(), 5);
        const int width = int(expected.first().size());
        QCOMPARE(width, 10);
        const QString path = officeFixture(file);
        db::ResultSet rows;
        if (package) {
            rows = ReadPackagePositionRows(officePackageModel(file, width), path, QString(), ReaderSettings());
        } else {
            const BufferRecordset buffer = readSource(officeModel(file, width), path, QString(), ReaderSettings());
            QCOMPARE(buffer->fieldNames(), expected.first());
            rows = db::ResultSet(buffer->fieldNames());
            for (int r = 0; r < buffer->rowCount(); ++r) {
                QVector<QVariant> values;
                for (int c = 0; c < width; ++c)
                    values << buffer->value(r, c);
                rows.appendRow(values);
            }
        }
        QCOMPARE(rows.rowCount(), expected.size() - 1);
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < width; ++c)
                QVERIFY2(test::suiteShown(rows.value(r, c)) == expected.at(r + 1).at(c),
                         qPrintable(QStringLiteral("row %1, column %2: read \"%3\", the suite shows \"%4\"")
                                        .arg(r + 2)
                                        .arg(expected.first().at(c), test::suiteShown(rows.value(r, c)), expected.at(r + 1).at(c))));
    }

    // The single take-over of an entry from each workbook writes the values the suite shows:
    // the quantity a formula gives, the value a formula gives, the name in either form of its
    // letters (an empty one the new article's default), and the tariff code kept as a number
    // with its leading zero, completed to eleven digits.
    void singleTakeOver_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("file");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const char* file : {"registru.xls", "registru.xlsx"})
                QTest::addRow("%s %s", qPrintable(test::TestServer::engineName(engine)), file) << engine << QString::fromLatin1(file);
    }
    void singleTakeOver()
    {
        TARVIX_ENGINE();
        QFETCH(QString, file);
        ImportModel model = officeModel(file, 0);
        model.columns = {test::modelColumn(1, QStringLiteral("Cod_MA_PF")), test::modelColumn(2, QStringLiteral("Denumire")),
                         test::modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
                         test::modelColumn(5, QStringLiteral("Valoare_Valuta"), QStringLiteral("NUMBER")),
                         test::modelColumn(6, QStringLiteral("Cod_Vamal"))};
        TARVIX_DB({
            EntryFixture f(engine);
            const BufferRecordset buffer = readSource(model, officeFixture(file), QString(), ReaderSettings());
            EntryTakeOverHeader h;
            h.DocumentNumar = QStringLiteral("LO-1");
            h.DocumentData = QStringLiteral("15.03.2008");
            h.CodMagazie = QStringLiteral("M1");
            h.CodIntrare = QStringLiteral("MA");
            h.Provenienta = QStringLiteral("IM");
            h.CodFurnizor = QStringLiteral("F1");
            h.Moneda = QStringLiteral("EUR");
            h.CursSchimb = Decimal::fromString(u"3.6");
            EntryTakeOverDefaults d;
            d.UM = QStringLiteral("KG");
            d.Preferinte = QStringLiteral("100");
            d.TaraOrigine = QStringLiteral("DE");
            const TakeOverOutcome out = takeOverEntry(f.firm, h, d, model, *buffer);
            QVERIFY2(out.written, qPrintable(out.message));
            const db::EntryKey key{QStringLiteral("LO-1"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
            QCOMPARE(f.column(QStringLiteral("Cod_MA_PF"), key), QStringList({"ART-1", "ART-2", "ART-3", "ART-4"}));
            QCOMPARE(f.column(QStringLiteral("Denumire"), key),
                     QStringList({QString::fromUtf8("Șurub țeavă ĂÂÎ ăâî"), QString::fromUtf8("Şurub ţeavă ŞŢ"), QStringLiteral("PRELUAT"),
                                  QString::fromUtf8("Țiglă")}));
            QCOMPARE(f.column(QStringLiteral("Cantitate"), key), QStringList({"3", "10", "1234567", "7"}));
            QCOMPARE(f.column(QStringLiteral("Valoare_Valuta"), key), QStringList({"37.5", "1.25", "1524147035.52", "175"}));
            QCOMPARE(f.column(QStringLiteral("Cod_Vamal"), key),
                     QStringList({"02011000000", "84713000000", "02010000000", "00000000420"}));
        });
    }
};

QTEST_GUILESS_MAIN(TestOfficeWorkbooks)
#include "tst_officeworkbooks.moc"
