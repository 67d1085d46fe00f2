/*
 * Checks how readSource() turns a workbook, an Access database or a text file into a buffer of
 * typed rows. A case writes its source into a temporary directory, describes it with an
 * ImportModel, reads it and compares the field names and rows, or the message of the FileError
 * that refused it. Rows are compared as texts that carry the type, such as "whole 7" or "text
 * 0042", so a right value in a wrong type fails too. No case needs another to have run before it.
 */
#include "AccessFixture.h"
#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "core/FileHelpers.h"
#include "session/AppState.h"
#include "session/settings/SettingsCatalogue.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/Staging.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using namespace tarvix::test;

// Lets ReaderLimits travel as a test data column, which limits_data() adds and limits() fetches.
// The macro specialises a Qt template, so it stands outside every namespace.
Q_DECLARE_METATYPE(ReaderLimits)

namespace {

// Model columns 1..n mapped to the same-named fields, as the editor saves them.
QVector<ImportModelColumn> columnsUpTo(int n)
{
    // Numbering starts at 1: columnsUpTo(3) gives C1, C2 and C3. These names do not rename what is
    // read, as the buffer's fields keep the names found in the source.
    QVector<ImportModelColumn> columns;
    for (int i = 1; i <= n; ++i)
        columns << modelColumn(i, QStringLiteral("C%1").arg(i));
    return columns;
}

// The names and their order follow the cells of cellTypeRows(), whose data rows are written under
// them. Changing one without the other puts values under the wrong column.
const QVector<AccessColumn> accessColumns{{QStringLiteral("Cod"), 10},  {QStringLiteral("Cantitate"), 4},
                                          {QStringLiteral("Pret"), 7}, {QStringLiteral("Data"), 8},
                                          {QStringLiteral("Activ"), 1}, {QStringLiteral("Nota"), 10}};

// Starts from the sheet model and changes just what makes it a database model. The table argument
// may also be a whole SELECT, as accessQueries() passes it.
ImportModel accessModel(const QString& table)
{
    ImportModel m = sheetModel(columnsUpTo(6));
    m.Tip_Fisier = QStringLiteral("DATABASE");
    m.DataBase_Format = QStringLiteral("ACCESS");
    m.TableName = table;
    return m;
}

// Returns the text of the FileError that the reading throws. A reading that succeeds gives "(no
// error)" instead, so the caller's comparison fails and shows why. Exceptions of other types are
// not caught here.
QString expectMessage(const std::function<void()>& read)
{
    try {
        read();
    } catch (const FileError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// The directory lives as long as the test object. Slots use file names of their own in it, and the
// rows of one slot write over the same file, so no row may count on what an earlier one left.
class TestReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each workbook format reads the rows of every cell type, each cell in its own type.
    void cellTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "cells.xlsx";
        // The .xls is a ready file found among the test data, while the two other names are made
        // on the spot. cellTypes() leaves this path as it is, because neither of its branches
        // matches the extension.
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/cell_types.xls");
        QTest::newRow("mdb") << "cells.mdb";
    }
    void cellTypes()
    {
        QFETCH(QString, file);
        // The first of these rows holds the column names. It is written as cells into the
        // workbook, but the Access file takes its names from accessColumns, which is why only
        // rows.mid(1) goes there.
        QVector<QVector<QVariant>> rows = cellTypeRows();
        ImportModel model = sheetModel(columnsUpTo(6));
        if (file.endsWith(QLatin1String(".xlsx"))) {
            file = m_dir.filePath(file);
            // The second sheet has other content, so a reader that took the wrong sheet would not
            // give the expected rows.
            writeXlsx(file, {{QStringLiteral("Sheet1"), rows}, {QStringLiteral("Altele"), {{QStringLiteral("X")}, {1}}}});
        } else if (file.endsWith(QLatin1String(".mdb"))) {
            file = m_dir.filePath(file);
            writeAccessFile(file, QStringLiteral("Articole"), accessColumns, rows.mid(1));
            model = accessModel(QStringLiteral("Articole"));
        }
        // The sheet is asked for as "sheet1" though it is written as "Sheet1": names of sheets are
        // matched without regard to case. All three formats must then give the same names and the
        // same typed rows.
        const BufferRecordset buffer = readSource(model, file, QStringLiteral("sheet1"), ReaderSettings());
        QCOMPARE(buffer->fieldNames(), QStringList({"Cod", "Cantitate", "Pret", "Data", "Activ", "Nota"}));
        QCOMPARE(typedRows(*buffer), typedRows(rows.mid(1)));
    }

    // A number cell of an .xlsx reads as a date or a date and time when its format shows one,
    // and a whole number under a zero-padded format as the text shown, its leading zeros kept.
    void sheetDates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("value");
        // A sheet stores a date as the number of days since 30 December 1899, so 45352 is 1 March
        // 2024 and the half in 45352.5 is noon. Under the format 0.00 the same 45352 stays a
        // number: the format alone decides.
        QTest::newRow("day.month.year") << "dd.mm.yyyy" << 45352.0 << "date 2024-03-01";
        QTest::newRow("a time of day") << "yyyy-mm-dd hh:mm" << 45352.5 << "datetime 2024-03-01T12:00:00";
        // One day and a quarter after 30 December 1899 is 31 December at 06:00. The brackets
        // around h mark elapsed time and do not hide it from the reader.
        QTest::newRow("elapsed hours") << "[h]:mm" << 1.25 << "datetime 1899-12-31T06:00:00";
        QTest::newRow("two decimals") << "0.00" << 45352.0 << "whole 45352";
        // Brackets can also hold a colour. The d in Red must not be taken for a day, nor may the
        // quoted d and the escaped m in the next rows, which are plain text within the format.
        QTest::newRow("a colour and decimals") << "[Red]0.00" << 2.5 << "fraction 2.5";
        QTest::newRow("a quoted day") << "\"d\"0" << 7.0 << "whole 7";
        QTest::newRow("escaped letters") << "0\\m" << 7.0 << "whole 7";
        // Ten zeros and a number of nine digits give one leading zero: 201100000 becomes
        // 0201100000. As a number the code would lose that zero.
        QTest::newRow("a tariff code") << "0000000000" << 201100000.0 << "text 0201100000";
        QTest::newRow("a code as long as its format") << "0000" << 1234.0 << "text 1234";
        // The sign is not counted among the padded digits, so -7 under three zeros is -007 and not
        // -07.
        QTest::newRow("a negative code") << "000" << -7.0 << "text -007";
        // The rows from here on stay numbers: zero-padding makes a text only of a whole number,
        // and only when the format has no grouping, decimals or percent sign.
        QTest::newRow("a fraction under zeros") << "0000" << 12.5 << "fraction 12.5";
        QTest::newRow("zeros and grouping") << "#,##0000" << 12.0 << "whole 12";
        QTest::newRow("zeros and decimals") << "0000.00" << 12.0 << "whole 12";
        QTest::newRow("a percent") << "00%" << 0.5 << "fraction 0.5";
    }
    void sheetDates()
    {
        QFETCH(QString, format);
        QFETCH(double, number);
        QFETCH(QString, value);
        const QString path = m_dir.filePath(QStringLiteral("dates.xlsx"));
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_format* style = workbook_add_format(book);
        format_set_num_format(style, format.toUtf8().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        worksheet_write_string(sheet, 0, 0, "Data", nullptr);
        worksheet_write_number(sheet, 1, 0, number, style);
        // Closing is what writes the workbook to disk and frees it together with its sheet and
        // formats. Nothing can be read before this, and none of those pointers may be used after
        // it.
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const BufferRecordset buffer = readSource(sheetModel(columnsUpTo(1)), path, QStringLiteral("Sheet1"), ReaderSettings());
        // The first row of the sheet gives the field name, so the number written in its second row
        // is row 0 of the buffer.
        QCOMPARE(typedValue(buffer->value(0, 0)), value);
    }

    // In a column that starts with a fraction, a later code kept as text, or read as text from
    // its zero-padded format, keeps being that text, its zeros with it: the staged column holds
    // each value in its own type and the query's reading does not make numbers of its texts.
    void mixedCodeColumn()
    {
        const QString path = m_dir.filePath(QStringLiteral("mixed.xlsx"));
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_format* padded = workbook_add_format(book);
        format_set_num_format(padded, "0000000000");
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        worksheet_write_string(sheet, 0, 0, "Cod", nullptr);
        // The fraction stands first on purpose. If the column took its type from its first value,
        // the codes below would become numbers: 0042 would turn into 42 and 1234.50 into 1234.5.
        // The last cell, a plain 7, must still come out as a whole number after the texts.
        worksheet_write_number(sheet, 1, 0, 12.5, nullptr);
        worksheet_write_number(sheet, 2, 0, 201100000, padded);
        worksheet_write_string(sheet, 3, 0, "0042", nullptr);
        worksheet_write_string(sheet, 4, 0, "1234.50", nullptr);
        worksheet_write_number(sheet, 5, 0, 7, nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const BufferRecordset buffer = readSource(sheetModel(columnsUpTo(1)), path, QStringLiteral("Sheet1"), ReaderSettings());
        QCOMPARE(typedRows(*buffer),
                 QStringList({"fraction 12.5", "text 0201100000", "text 0042", "text 1234.50", "whole 7"}));
    }

    // A sheet whose cells reach past the columns a buffer holds, or whose grid (every row as
    // wide as the widest) would pass the buffer's memory, is refused from its cells, in a
    // moment, before any of its rows is made: a few kilobytes may name a far cell.
    void farCellsRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // Columns count from 0 here, so 16383 is the 16384th and last column of a sheet, XFD. It
        // lies far past the 1000 columns that the message allows.
        QTest::newRow("the last column on 1024 rows")
            << 1024 << 16383 << "foaia S1 are celule completate pana in coloana XFD; se citesc cel mult 1000 coloane";
        // A negative row count asks for a single cell in the last row. Column 999 is the 1000th
        // and so still allowed, which leaves the size of the grid, 1048576 rows by 1000 columns,
        // as the reason for the refusal.
        QTest::newRow("the last row, far right")
            << -1 << 999 << "foaia S1 are 1048576 randuri si 1000 coloane, care depasesc memoria maxima a tamponului (512 MB)";
    }
    void farCellsRefused()
    {
        QFETCH(int, rows);
        QFETCH(int, column);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "S1");
        worksheet_write_string(sheet, 0, 0, "Cod", nullptr);
        // Row 1048575, counted from 0, is the last of the sheet. With -1 the loop below does not
        // run; with 1024 it fills rows 1 to 1023, which together with the header make 1024.
        if (rows < 0)
            worksheet_write_number(sheet, 1048575, lxw_col_t(column), 1, nullptr);
        for (int row = 1; row < rows; ++row)
            worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), row, nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        // Shows that the file itself is tiny, so the refusal cannot come from the limit on file
        // size.
        QVERIFY(QFileInfo(path).size() < 16 * 1024);
        // Started after the workbook is written, so the clock measures the reading alone.
        QElapsedTimer clock;
        clock.start();
        const QString got = expectMessage([&] { readSource(sheetModel(columnsUpTo(1)), path, QStringLiteral("S1"), ReaderSettings()); });
        QCOMPARE(got, QStringLiteral("Fisierul %1: %2").arg(QDir::toNativeSeparators(path), message));
        // Not a timing assertion: a bound that only a grid made of the cells would pass.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // The Access fixture is a database that mdbtools' own export reads as written.
    void accessFixture()
    {
        // The other Access cases write with writeAccessFile() and read with readSource(), so a
        // mistake made alike in both would go unseen there. Here a separate program reads the
        // written file.
        const QString path = m_dir.filePath(QStringLiteral("export.mdb"));
        writeAccessFile(path, QStringLiteral("Articole"), accessColumns, cellTypeRows().mid(1));
        QProcess exporter;
        exporter.start(QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d"), path, QStringLiteral("Articole")});
        // The tool must be installed on the machine. Without it waitForFinished() returns false
        // and the case fails; it is not skipped.
        QVERIFY2(exporter.waitForFinished(30000), "mdb-export (package mdbtools) did not run");
        QCOMPARE(QString::fromUtf8(exporter.readAllStandardOutput()),
                 QString::fromUtf8("Cod,Cantitate,Pret,Data,Activ,Nota\n\"A-1\",10,12.5,\"2024-03-01\",1,\"țară\"\n"
                                   "\"B-2\",-3,0.125,\"1999-12-31\",0,\n\"C-3\",1234567,1234.56,\"2026-12-17\",1,\"x\"\n"));
    }

    // An Access model reads a table or its own SELECT over the tables it names; saved queries,
    // missing tables and other database formats are refused naming them.
    void accessQueries_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("expected");
        // The prices are 12.5, 0.125 and 1234.56, so the descending order puts C-3 first. Only the
        // first row is compared.
        QTest::newRow("a table, sorted") << "Articole" << "ORDER BY Pret DESC"
                                         << "text C-3 | whole 1234567 | fraction 1234.56 | date 2026-12-17 | flag true | text x";
        // The SELECT puts the price before the quantity, and the expected row follows its order,
        // not the table's. The condition leaves B-2, with its -3.
        QTest::newRow("the model's SELECT") << "SELECT Cod, Pret, Cantitate, Data, Activ, Nota FROM Articole WHERE Cantitate < 0"
                                           << "" << "text B-2 | fraction 0.125 | whole -3 | date 1999-12-31 | flag false | null";
        // Only SELECT in capitals starts a query. In small letters the whole text is looked up as
        // the name of a table, which the file does not have.
        QTest::newRow("a select in small letters is a table name") << "select Cod from Articole" << "" << "nu are tabelul select Cod from Articole";
        QTest::newRow("a saved query") << "Interogare" << "" << "Interogare este o interogare salvata";
        QTest::newRow("a saved query in a SELECT") << "SELECT * FROM Interogare" << "" << "interogarea salvata Interogare";
        QTest::newRow("a table the file lacks") << "SELECT * FROM Lipsa" << "" << "no such table: Lipsa";
    }
    void accessQueries()
    {
        QFETCH(QString, table);
        QFETCH(QString, sort);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("queries.mdb"));
        // The last argument puts a saved query named Interogare in the file, for the two rows that
        // must be refused because of it.
        writeAccessFile(path, QStringLiteral("Articole"), accessColumns, cellTypeRows().mid(1), {QStringLiteral("Interogare")});
        ImportModel model = accessModel(table);
        model.Sort_Order = sort;
        // The expected text has two uses: it is the first row when the reading succeeds, and a
        // part of the message when it is refused. A source that should be refused but is read
        // still fails, since its first row does not equal a message.
        try {
            const BufferRecordset buffer = readSource(model, path, QString(), ReaderSettings());
            QCOMPARE(typedRows(*buffer).first(), expected);
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }

    void delimited_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("schemaIni");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rows");
        // Numbers here have a dot between thousands and a decimal comma, so 1.234,5 is 1234.5. The
        // second line ends with its separator, and its empty third field must come out as null.
        const QByteArray lines = "A;1.234,5;x\nB;7;\nC;-2,25;z\n";
        QTest::newRow("no header: F1...Fn, no column after the last separator")
            << lines << false << "" << "" << QStringList{"F1", "F2", "F3"}
            << QStringList{"text A | fraction 1234.5 | text x", "text B | whole 7 | null", "text C | fraction -2.25 | text z"};
        // Descending by Cant gives 1234.5, 7 and -2.25, which happens to be the order of the file.
        // It still proves that numbers are sorted: compared as texts, 7 would come first.
        QTest::newRow("header names the fields; the sort clause orders")
            << QByteArray("Cod;Cant;Nota\n") + lines << true << "" << "ORDER BY Cant DESC" << QStringList{"Cod", "Cant", "Nota"}
            << QStringList{"text A | fraction 1234.5 | text x", "text B | whole 7 | null", "text C | fraction -2.25 | text z"};
        // The condition drops C, whose value is -2.25, and the descending order then puts B before
        // A.
        QTest::newRow("a sort clause that begins with WHERE")
            << lines << false << "" << "WHERE F2 > 0 ORDER BY F1 DESC" << QStringList{"F1", "F2", "F3"}
            << QStringList{"text B | whole 7 | null", "text A | fraction 1234.5 | text x"};
        // The length of 15 is needed because the name contains a zero byte; without it QByteArray
        // would stop after "Co". Control characters in a name become underscores, and square
        // brackets become round ones.
        QTest::newRow("control characters of a header name")
            << QByteArray("Co\0d;C\001ant;[x]\n", 15) + lines << true << "" << "" << QStringList{"Co_d", "C_ant", "(x)"}
            << QStringList{"text A | fraction 1234.5 | text x", "text B | whole 7 | null", "text C | fraction -2.25 | text z"};
        // A field that begins with a quote keeps the separators inside its quotes, a doubled
        // quote being one; elsewhere quotes are dropped, as a quoted field followed by more text.
        QTest::newRow("quoted separators and doubled quotes")
            << QByteArray("\"A;1\";\"1.234,5\";\"zis \"\"da\"\"\"\nB\";7;\"x\"y\n") << false << "" << ""
            << QStringList{"F1", "F2", "F3"} << QStringList{"text A;1 | fraction 1234.5 | text zis \"da\"", "text B | whole 7 | text xy"};
        // Both data lines have a third field, one empty and one holding a single space, and both
        // are dropped. delimitedRefused() covers the opposite case, where that field holds text
        // and stops the reading.
        QTest::newRow("an empty field past the header's names is no field")
            << QByteArray("Cod;Cant\r\nA;1;\r\nB;2; \r\n") << true << "" << "" << QStringList{"Cod", "Cant"}
            << QStringList{"text A | whole 1", "text B | whole 2"};
        // The names come from the Col lines, since the source has no header; quotes allow a name
        // with a space. A column typed Double still gives 7 as a whole number.
        QTest::newRow("Schema.ini names and types")
            << lines << false << "Format=Delimited(;)\r\nCol1=Cod Text\r\nCol2=Cant Double\r\nCol3=\"Nota Scurta\" Text" << ""
            << QStringList{"Cod", "Cant", "Nota Scurta"}
            << QStringList{"text A | fraction 1234.5 | text x", "text B | whole 7 | null", "text C | fraction -2.25 | text z"};
    }
    void delimited()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, header);
        QFETCH(QString, schemaIni);
        QFETCH(QString, sort);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rows);
        // Each row has its own directory, because a model with a schema leaves a Schema.ini beside
        // the source, as fixedWidth() checks. In a shared directory one row's schema would lie
        // next to the next row's file of the same name.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Facturi.csv"));
        writeBytes(path, input);
        // Two columns are mapped, yet the buffer is expected to hold the third field as well: it
        // keeps what the source has, not just what the model uses.
        ImportModel model = delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), header,
                                           {modelColumn(1, QStringLiteral("Cod_MA_PF")),
                                            modelColumn(2, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))});
        model.SchemaIni_Name = schemaIni;
        model.Sort_Order = sort;
        const BufferRecordset buffer = readSource(model, path, QString(), ReaderSettings());
        QCOMPARE(buffer->fieldNames(), fields);
        QCOMPARE(typedRows(*buffer), rows);
    }

    void fixedWidth()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Fix.txt"));
        // The widths 6, 8 and 10 cut the first data line into "A-1   ", "  12.5  " and the date,
        // and the blanks around a value are dropped. The second line ends after 14 characters, so
        // its date is missing and reads as null.
        writeBytes(path, "Cod   Cant    Data      \r\nA-1     12.5  01.03.2024\r\nB-2   -3      \r\n");
        // The model says there is no header line, while the schema has ColNameHeader=True. The
        // schema prevails: the first line is not among the rows.
        ImportModel model = delimitedModel(QString(), QString(), false, {modelColumn(2, QStringLiteral("Cantitate"))});
        model.Structura = QStringLiteral("FIXA");
        model.SchemaIni_Name =
            QStringLiteral("ColNameHeader=True\r\nFormat=FixedLength\r\nCol1=Cod Text Width 6\r\nCol2=Cant Double Width 8\r\nCol3=Data Date Width 10");
        const BufferRecordset buffer = readSource(model, path, QString(), ReaderSettings());
        QCOMPARE(buffer->fieldNames(), QStringList({"Cod", "Cant", "Data"}));
        QCOMPARE(typedRows(*buffer), QStringList({"text A-1 | fraction 12.5 | date 2024-03-01", "text B-2 | whole -3 | null"}));
        // The schema is written beside the source as a section named after the file, with the
        // model's text unchanged below it.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("Schema.ini"))), "[Fix.txt]\r\n" + model.SchemaIni_Name.toLatin1() + "\r\n");
    }

    // Past every limit the reading stops with a message naming the file and the limit.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<ReaderLimits>("limits");
        QTest::addColumn<QString>("limit");
        // Each row changes one limit and leaves the others at their defaults, so the message can
        // come only from the limit under test.
        ReaderLimits size;
        size.fileBytes = 1 << 20;
        // One byte more than the limit of 1 MB, the smallest file that must be refused.
        QTest::newRow("file size") << QByteArray((1 << 20) + 1, 'a') << size << "1 MB";
        ReaderLimits line;
        line.lineCharacters = 100;
        QTest::newRow("line length") << QByteArray("a;1\n") + QByteArray(101, 'b') + ";1\n" << line << "linia 2 depaseste 100 caractere";
        ReaderLimits fields;
        fields.lineFields = 50;
        // Sixty separators make 61 fields, past the limit of 50, though all of them are empty.
        QTest::newRow("fields of a line") << QByteArray("a;1\n") + QByteArray(60, ';') + "\n" << fields << "linia 2 are peste 50 campuri";
        ReaderLimits memory;
        memory.bufferBytes = 1 << 20;
        QByteArray many;
        // The lines come to 648890 bytes, so the file is smaller than the 1 MB allowed. It is the
        // rows held in memory that pass the limit.
        for (int i = 0; i < 20000; ++i)
            many += QByteArray("abcdefghijklmnopqrstuvwxyz;") + QByteArray::number(i) + '\n';
        QTest::newRow("buffer memory") << many << memory << "memoria maxima a tamponului (1 MB)";
    }
    void limits()
    {
        QFETCH(QByteArray, input);
        QFETCH(ReaderLimits, limits);
        QFETCH(QString, limit);
        const QString path = m_dir.filePath(QStringLiteral("Mare.csv"));
        writeBytes(path, input);
        ReaderSettings settings;
        settings.limits = limits;
        const ImportModel model = delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false,
                                                 {modelColumn(1, QStringLiteral("Cod_MA_PF"))});
        const QString message = expectMessage([&] { readSource(model, path, QString(), settings); });
        QVERIFY2(message.contains(limit) && message.contains(QStringLiteral("Mare")), qPrintable(message));
    }

    // A quote that does not close on its line, and text past the fields a header line names,
    // stop the reading with the line named.
    void delimitedRefused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("named");
        QTest::newRow("a quote that never closes") << QByteArray("A;1\n\"B;2\n") << false
                                                   << "linia 2, campul 1: ghilimelele deschise nu se inchid pe aceeasi linie";
        QTest::newRow("a separator past the header's fields")
            << QByteArray("Cod;Cant\nA;1\nB, mare;2;x\n") << true
            << "linia 3 are 3 campuri, mai multe decat cele 2 ale capului de tabel; campul 3 (\"x\") nu are coloana";
    }
    void delimitedRefused()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, header);
        QFETCH(QString, named);
        const QString path = m_dir.filePath(QStringLiteral("Ghilimele.csv"));
        writeBytes(path, input);
        const ImportModel model = delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), header,
                                                 {modelColumn(1, QStringLiteral("Cod_MA_PF")),
                                                  modelColumn(2, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))});
        const QString message = expectMessage([&] { readSource(model, path, QString(), ReaderSettings()); });
        QVERIFY2(message.contains(named) && message.contains(QStringLiteral("Ghilimele")), qPrintable(message));
    }

    // The file-size limit is the setting's, in megabytes; with the code page and the notation.
    void settingsFromState()
    {
        const auto setting = settings::SettingsCatalogue::find(settings::SettingsCatalogue::miscKey(),
                                                               QStringLiteral("MarimeMaximaPreluareMB"));
        QVERIFY(setting);
        QCOMPARE(setting->defaultValue.toString(), QStringLiteral("64"));
        AppState state;
        state.ImportFileLimitMb = 3;
        state.ExchangeCodePage = QStringLiteral("1252");
        state.DecimalSeparatorIsNotDot = true;
        const ReaderSettings read = ReaderSettings::fromState(state);
        // Three megabytes are 3145728 bytes. The number is widened to 64 bits before the shift, as
        // 2048 MB would already overflow a 32-bit integer.
        QCOMPARE(read.limits.fileBytes, qint64(3) << 20);
        QCOMPARE(read.codePage.name(), QStringLiteral("windows-1252"));
        QVERIFY(read.decimalSeparatorIsNotDot);
    }

    // What the model asks of a source that lacks it, and the texts it may not run.
    void refused_data()
    {
        // The first word of each change says what to alter in an otherwise readable source, and
        // the rest is the value to put there. refused() takes the text apart.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("a model column beyond the fields") << "column 7" << "coloana 7 a modelului (C7)";
        QTest::newRow("a missing sheet") << "sheet Lipsa" << "nu are foaia Lipsa";
        QTest::newRow("two statements") << "sort ORDER BY Cod; DELETE FROM [Sheet1$]" << "o singura comanda";
        QTest::newRow("a write in a clause") << "sort ORDER BY (SELECT 1) LIMIT 1 OFFSET (SELECT load_extension('x'))" << "nu poate fi executata";
        // The recursive query has no end, so it is the time limit set in refused() that stops it.
        QTest::newRow("a query that runs past its time")
            << "sort ORDER BY (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c)"
            << "nu poate fi executata";
        QTest::newRow("a format of another database") << "format dBase IV" << "\"dBase IV\"";
        QTest::newRow("a kind of file that is none") << "type CSV" << "\"CSV\"";
        QTest::newRow("a workbook of another extension") << "file cells.ods" << "nu este un registru Excel";
    }
    void refused()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        QString path = m_dir.filePath(QStringLiteral("refused.xlsx"));
        writeXlsx(path, {{QStringLiteral("Sheet1"), cellTypeRows()}});
        ImportModel model = sheetModel(columnsUpTo(6));
        QString sheet = QStringLiteral("Sheet1");
        ReaderSettings settings;
        // Kept short so that the endless query costs the test run less than a second.
        settings.limits.queryTimeoutMs = 300;
        // Takes all that follows the first space: "sort ORDER BY Cod" gives "ORDER BY Cod", with
        // the later spaces kept.
        const QString value = change.section(QLatin1Char(' '), 1);
        if (change.startsWith(QLatin1String("column")))
            model.columns << modelColumn(value.toInt(), QStringLiteral("C%1").arg(value));
        else if (change.startsWith(QLatin1String("sheet")))
            sheet = value;
        else if (change.startsWith(QLatin1String("sort")))
            model.Sort_Order = value;
        else if (change.startsWith(QLatin1String("format"))) {
            model.Tip_Fisier = QStringLiteral("DATABASE");
            model.DataBase_Format = value;
        } else if (change.startsWith(QLatin1String("type")))
            model.Tip_Fisier = value;
        else if (change.startsWith(QLatin1String("file"))) {
            // The copy still holds a valid workbook under another extension, so the refusal must
            // come from the name and not from the content.
            const QString other = m_dir.filePath(value);
            QFile::copy(path, other);
            path = other;
        }
        const QString message = expectMessage([&] { readSource(model, path, sheet, settings); });
        QVERIFY2(message.contains(named), qPrintable(message));
    }

    // A source with nothing in it, as the buffer screen reads it, is refused in words of its own.
    void emptySource_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a text file of no byte") << "TEXT";
        QTest::newRow("a sheet of no cell") << "EXCEL";
    }
    void emptySource()
    {
        QFETCH(QString, kind);
        // The sheet model serves the EXCEL row and is replaced for TEXT. The sheet name is passed
        // in both cases, though a text file has no sheets.
        ImportModel model = sheetModel(columnsUpTo(1));
        QString path = m_dir.filePath(QStringLiteral("Gol.xlsx"));
        if (kind == QLatin1String("TEXT")) {
            model = delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false, columnsUpTo(1));
            path = m_dir.filePath(QStringLiteral("Gol.csv"));
            writeBytes(path, QByteArray());
        } else {
            writeXlsx(path, {{QStringLiteral("Sheet1"), {}}});
        }
        const QString message = expectMessage([&] { readSource(model, path, QStringLiteral("Sheet1"), ReaderSettings()); });
        QVERIFY2(message.contains(QStringLiteral("Gol")) && message.endsWith(emptySourceText()), qPrintable(message));
    }

    // Edits in the buffer stay there: the user's file is never written.
    void editsStayInTheBuffer()
    {
        const QString path = m_dir.filePath(QStringLiteral("edit.xlsx"));
        writeXlsx(path, {{QStringLiteral("Sheet1"), cellTypeRows()}});
        const QByteArray before = readBytes(path);
        const BufferRecordset buffer = readSource(sheetModel(columnsUpTo(6)), path, QStringLiteral("Sheet1"), ReaderSettings());
        // An edit applies to the current row, so the buffer is moved to its first row before the
        // value is set, and update() then completes the edit.
        QVERIFY(buffer->moveFirst());
        QVERIFY(buffer->setValue(0, QStringLiteral("Z-9")));
        QVERIFY(buffer->update());
        QCOMPARE(buffer->value(0, 0).toString(), QStringLiteral("Z-9"));
        // The file is compared byte for byte, then read again: the new buffer must show A-1, not
        // the Z-9 kept in the first one.
        QCOMPARE(readBytes(path), before);
        const BufferRecordset again = readSource(sheetModel(columnsUpTo(6)), path, QStringLiteral("Sheet1"), ReaderSettings());
        QCOMPARE(again->value(0, 0).toString(), QStringLiteral("A-1"));
    }
};

// The reader needs no window, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
