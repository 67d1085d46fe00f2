/*
 * Checks the query texts built from a package model and the rows read through it from delimited
 * text, xls and xlsx sources holding the same invoice list. Header columns feed the header query
 * and the remaining columns the position query, which groups and aggregates on a sheet but returns
 * text lines one by one. The query builders are called with field names alone and need no file,
 * while the ReadPackage functions get a real path. Each test starts from a fresh model, so a
 * column changed in one does not reach the next.
 */
#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "core/FileHelpers.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/Staging.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using namespace tarvix::test;

namespace {

// The type follows from the column number alone: 4, the quantity, is NUMBER and the rest are TEXT.
// A line column needs either group or a formula, and a header column carries neither.
ImportModelColumn packageColumn(int number, const QString& field, bool header, bool group = false,
                                const QString& formula = QString())
{
    ImportModelColumn c = modelColumn(number, field, number == 4 ? QStringLiteral("NUMBER") : QStringLiteral("TEXT"), header);
    c.GRUP = group;
    c.FORMULA = formula;
    return c;
}

// The package model of the invoice lists: supplier and invoice as header columns, the invoice
// again, the code grouping and the quantity summed as line columns.
ImportModel packageModel(const QString& kind)
{
    ImportModel m = kind == QLatin1String("TEXT")
                        ? delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), true, {})
                        : sheetModel({});
    // The query texts expected below hold no ORDER BY, so this value must not reach them. If it
    // did, the first row of INV-1 would change: ART-2 sums 2 + 6 + 10 = 18 and would come before
    // ART-0 with 12.
    m.Sort_Order = QStringLiteral("ORDER BY Cant DESC");
    // The order matters to the tests: the two header columns stay first, since tests insert at
    // index 1 or remove the first two, and the quantity stays last, since they change it through
    // columns.last(). Source column 2 is mapped twice, so the invoice number appears both in the
    // header row and in each of its lines.
    m.columns = {packageColumn(1, QStringLiteral("Cod_Furnizor"), true), packageColumn(2, QStringLiteral("Document_Numar"), true),
                 packageColumn(2, QStringLiteral("Document_Numar"), false, true),
                 packageColumn(3, QStringLiteral("Cod_MA_PF"), false, true),
                 packageColumn(4, QStringLiteral("Cantitate"), false, false, QStringLiteral("SUM"))};
    return m;
}

// Writes the rows that also fill the xlsx, so both kinds can be held to the same invoices. Cells
// are joined without quoting, so a value with a semicolon or a line break would shift the columns.
QByteArray invoiceText()
{
    QByteArray text;
    for (const auto& row : invoiceRows()) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        text += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return text;
}

} // namespace

class TestPackageQueries : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Column number n of the model takes entry n - 1 here, so 4 gives Cant. A number above 4 has
    // no field and is refused.
    const QStringList m_fields{QStringLiteral("Furnizor"), QStringLiteral("Factura"), QStringLiteral("Cod"), QStringLiteral("Cant")};

    // The xls is a stored fixture, while the other two are written anew into the temporary folder
    // at each call. A kind other than xls or xlsx gives the text file.
    QString file(const QString& kind)
    {
        if (kind == QLatin1String("xls"))
            return QFINDTESTDATA("fixtures/invoices.xls");
        if (kind == QLatin1String("xlsx")) {
            const QString path = m_dir.filePath(QStringLiteral("invoices.xlsx"));
            writeXlsx(path, {{QStringLiteral("Sheet1"), invoiceRows()}});
            return path;
        }
        const QString path = m_dir.filePath(QStringLiteral("Facturi.csv"));
        writeBytes(path, invoiceText());
        return path;
    }

private slots:
    void texts()
    {
        const ImportModel model = packageModel(QStringLiteral("EXCEL"));
        QCOMPARE(PackageHeaderQuery(model, m_fields, QStringLiteral("[Sheet1$]")),
                 QStringLiteral("SELECT [Furnizor] AS Cod_Furnizor, [Factura] AS Document_Numar FROM [Sheet1$] GROUP BY [Furnizor], [Factura]"));
        QCOMPARE(PackageSheetPositionQuery(model, m_fields, QStringLiteral("[Sheet1$]")),
                 QStringLiteral("SELECT [Factura] AS Document_Numar, [Cod] AS Cod_MA_PF, SUM([Cant]) AS Cantitate FROM [Sheet1$] "
                                "GROUP BY [Factura], [Cod]"));
        // The text query leaves out both GROUP BY and SUM, although the model is the same, so the
        // quantity arrives line by line.
        QCOMPARE(PackageTextPositionQuery(model, m_fields, QStringLiteral("[Facturi_Nou.txt]")),
                 QStringLiteral("SELECT [Factura] AS Document_Numar, [Cod] AS Cod_MA_PF, [Cant] AS Cantitate FROM [Facturi_Nou.txt]"));
    }

    // 3 invoices of 10 lines: one header row per invoice; every text line; one sheet row per
    // invoice and code, the quantities summed.
    void rows_data()
    {
        QTest::addColumn<QString>("kind");
        // Sheet positions number 12 because the ten lines of an invoice spread over four codes,
        // ART-0 to ART-3, and 3 x 4 = 12. Text keeps all 30 lines in file order, so its first is
        // ART-1 with quantity 1.
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int>("positions");
        QTest::addColumn<QString>("firstPosition");
        const QStringList headers{"text F1 | text INV-1", "text F2 | text INV-2", "text F3 | text INV-3"};
        QTest::newRow("text") << "csv" << headers << 30 << "text INV-1 | text ART-1 | whole 1";
        // ART-0 gathers lines 4 and 8 of each invoice: 12.
        QTest::newRow("xlsx") << "xlsx" << headers << 12 << "text INV-1 | text ART-0 | whole 12";
        QTest::newRow("xls") << "xls" << headers << 12 << "text INV-1 | text ART-0 | whole 12";
    }
    void rows()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, headers);
        QFETCH(int, positions);
        QFETCH(QString, firstPosition);
        const ImportModel model = packageModel(kind == QLatin1String("csv") ? QStringLiteral("TEXT") : QStringLiteral("EXCEL"));
        const QString path = file(kind);
        const db::ResultSet header = ReadPackageHeaderRows(model, path, QStringLiteral("Sheet1"), ReaderSettings());
        QCOMPARE(header.fields(), QStringList({"Cod_Furnizor", "Document_Numar"}));
        QCOMPARE(typedRows(header), headers);
        const db::ResultSet lines = ReadPackagePositionRows(model, path, QStringLiteral("Sheet1"), ReaderSettings());
        QCOMPARE(lines.fields(), QStringList({"Document_Numar", "Cod_MA_PF", "Cantitate"}));
        QCOMPARE(lines.rowCount(), positions);
        QCOMPARE(typedRows(lines).first(), firstPosition);
    }

    // One source column may fill two destinations. Both must come out, in the order of the model
    // and under their own names, with the same value in each row.
    void headerColumnMappedTwice()
    {
        ImportModel model = packageModel(QStringLiteral("EXCEL"));
        model.columns.insert(1, packageColumn(1, QStringLiteral("Denumire_Furnizor"), true));
        const db::ResultSet header = ReadPackageHeaderRows(model, file(QStringLiteral("xlsx")), QStringLiteral("Sheet1"), ReaderSettings());
        QCOMPARE(header.fields(), QStringList({"Cod_Furnizor", "Denumire_Furnizor", "Document_Numar"}));
        QCOMPARE(typedRows(header).last(), QStringLiteral("text F3 | text F3 | text INV-3"));
    }

    void aggregates_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("value");
        // ART-1 of INV-1: lines 1, 5 and 9.
        QTest::newRow("SUM") << "SUM" << "whole 15";
        // The lower case here and the mixed case of LAST show that the formula is matched without
        // regard to case.
        QTest::newRow("MIN") << "min" << "whole 1";
        QTest::newRow("MAX") << "MAX" << "whole 9";
        // The average of 1, 5 and 9 is 15 / 3 = 5, yet it is typed as a fraction, unlike the whole
        // numbers the other aggregates give.
        QTest::newRow("AVG") << "AVG" << "fraction 5";
        QTest::newRow("COUNT") << "COUNT" << "whole 3";
        QTest::newRow("FIRST") << "FIRST" << "whole 1";
        QTest::newRow("LAST") << "Last" << "whole 9";
    }
    void aggregates()
    {
        QFETCH(QString, formula);
        QFETCH(QString, value);
        ImportModel model = packageModel(QStringLiteral("EXCEL"));
        model.columns.last().FORMULA = formula;
        const db::ResultSet lines = ReadPackagePositionRows(model, file(QStringLiteral("xlsx")), QStringLiteral("Sheet1"), ReaderSettings());
        // Groups come back ordered by invoice and code, so row 0 is INV-1 with ART-0 and row 1 is
        // INV-1 with ART-1. Column 2 is the quantity.
        QCOMPARE(typedValue(lines.value(1, 2)), value);
    }

    void refused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("named");
        QTest::newRow("an aggregate off the list") << 4 << "Cantitate" << "LOWER" << "FORMULA \"LOWER\"";
        // An allowed name at the start is not enough: the formula has to be an aggregate name and
        // nothing more, as it becomes part of the query text.
        QTest::newRow("a call inside the aggregate") << 4 << "Cantitate" << "SUM([Cant]) + load_extension" << "FORMULA";
        QTest::newRow("a position column without its aggregate") << 4 << "Cantitate" << "" << "FORMULA \"\"";
        // The formula is empty too, but the message expected is about the name, so the destination
        // has to be checked before the formula.
        QTest::newRow("a destination that is no plain name") << 4 << "x FROM [Sheet1$] --" << "" << "nu este un nume simplu";
        QTest::newRow("a column beyond the fields") << 9 << "Cantitate" << "SUM" << "coloana 9 (Cantitate)";
    }
    void refused()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(QString, formula);
        QFETCH(QString, named);
        ImportModel model = packageModel(QStringLiteral("EXCEL"));
        model.columns.last().Numar_Coloana = column;
        model.columns.last().Dest_ColumnName = field;
        model.columns.last().FORMULA = formula;
        try {
            PackageSheetPositionQuery(model, m_fields, QStringLiteral("[Sheet1$]"));
            // Reached when no exception came, which is what makes an accepted model fail the test.
            QFAIL("the model was accepted");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }

    void missingColumns_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("no header columns") << true;
        QTest::newRow("no grouping position column") << false;
    }
    void missingColumns()
    {
        QFETCH(bool, header);
        ImportModel model = packageModel(QStringLiteral("EXCEL"));
        // Without its first two columns the model has line columns alone, so the header query has
        // nothing to select. In the other case the invoice and code columns lose their grouping
        // and have no formula either.
        if (header)
            model.columns.remove(0, 2);
        else
            for (ImportModelColumn& c : model.columns)
                c.GRUP = false;
        QVERIFY_THROWS_EXCEPTION(FileError, header ? PackageHeaderQuery(model, m_fields, QStringLiteral("[Sheet1$]"))
                                                   : PackageSheetPositionQuery(model, m_fields, QStringLiteral("[Sheet1$]")));
    }

    // A file with nothing to read is refused in words of its own, for the headers and the
    // positions alike, before any query text is made of it; a header line alone names the
    // fields and gives no row.
    void emptySource_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("headerLine");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no byte") << QByteArray() << false << true;
        QTest::newRow("no byte, a model with a header line") << QByteArray() << true << true;
        QTest::newRow("a header line only") << QByteArray("Furnizor;Factura;Cod;Cant\r\n") << true << false;
    }
    void emptySource()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, headerLine);
        QFETCH(bool, refused);
        ImportModel model = packageModel(QStringLiteral("TEXT"));
        model.Column_Header = headerLine;
        const QString path = m_dir.filePath(QStringLiteral("Gol.csv"));
        writeBytes(path, input);
        // Headers and positions are read in turn from the same file, and both must end the same
        // way: refused, or read with no rows.
        for (const bool header : {true, false}) {
            try {
                const db::ResultSet rows = header ? ReadPackageHeaderRows(model, path, QString(), ReaderSettings())
                                                  : ReadPackagePositionRows(model, path, QString(), ReaderSettings());
                QVERIFY2(!refused, "the empty file was read");
                QCOMPARE(rows.rowCount(), 0);
            } catch (const FileError& e) {
                // A refusal of the file that holds a header line fails here and shows its message.
                QVERIFY2(refused, qPrintable(e.message()));
                QVERIFY2(e.message().startsWith(QStringLiteral("Fisierul ")) && e.message().contains(QStringLiteral("Gol"))
                             && e.message().endsWith(emptySourceText()),
                         qPrintable(e.message()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPackageQueries)
#include "tst_packagequeries.moc"
