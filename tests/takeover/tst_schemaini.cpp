/*
 * Tests how a delimited text file is made ready for import: a copy named with _Nou.txt is written
 * beside it with its numbers rewritten, and a section for that copy goes into the folder's
 * Schema.ini. Name, number, section and layout rules are first checked as functions on plain
 * strings, while PrepareDelimitedFile is checked through real files compared byte for byte. Apart
 * from otherSectionsStay, each test is a pair, where the _data slot fills the rows and the slot of
 * the same name runs once per row. The preparedCopy rows share one folder; tests that look at
 * Schema.ini make their own.
 */
#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "core/FileHelpers.h"
#include "takeover/logic/DelimitedFile.h"
#include "takeover/logic/SchemaIni.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using namespace tarvix::test;

// QTest::addColumn and QFETCH carry values through Qt's meta type system, so both types are
// declared to it before a table uses them.
Q_DECLARE_METATYPE(SchemaIniLayout)
Q_DECLARE_METATYPE(QVector<ImportModelColumn>)

class TestSchemaIni : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Reader settings that differ from the defaults only in the decimal separator: with true,
    // "1.234,56" in RO notation is expected as "1234,56" in the copy, with false as "1234.56".
    ReaderSettings settings(bool decimalComma = false) const
    {
        ReaderSettings s;
        s.decimalSeparatorIsNotDot = decimalComma;
        return s;
    }

private slots:
    // The copy's name is the input's path without its last four characters, plus "_Nou.txt". No
    // dot is searched for, so the cut takes four characters even where the extension is longer or
    // missing.
    void copyName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("copy");
        QTest::newRow("extension dropped") << "/date/Facturi.csv" << "/date/Facturi_Nou.txt";
        QTest::newRow("four characters whatever they are") << "/date/a.text" << "/date/a._Nou.txt";
        // The cut stops at the folder's slash. Four characters off "/date/ab" would leave "/dat"
        // and put the copy in another folder.
        QTest::newRow("short name stays in its folder") << "/date/ab" << "/date/_Nou.txt";
        // Dots in the folder's name play no part: cutting at the last dot of the path would leave
        // "/d.ir".
        QTest::newRow("short name under a dotted folder") << "/d.ir.x/abc" << "/d.ir.x/_Nou.txt";
    }
    void copyName()
    {
        QFETCH(QString, input);
        QFETCH(QString, copy);
        QCOMPARE(NormalisedCopyPath(input), copy);
    }

    // RO groups digits with dots and has a decimal comma, EN the reverse. The grouping marks are
    // dropped and the decimal mark becomes the one the settings ask for.
    void numberTreatment_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("RO, decimal dot") << "RO" << false << "1.234,56" << "1234.56";
        QTest::newRow("RO, decimal comma") << "RO" << true << "1.234,56" << "1234,56";
        QTest::newRow("EN, decimal dot") << "EN" << false << "1,234.56" << "1234.56";
        // The grouping comma has to go before the dot becomes a comma. In the other order
        // "1,234.56" would turn into "1,234,56" and then lose both commas.
        QTest::newRow("EN, decimal comma") << "EN" << true << "1,234.56" << "1234,56";
        // The notation is compared with its letter case, so "ro" is not RO and the text passes as
        // it is.
        QTest::newRow("other notation unchanged") << "ro" << false << "1.234,56" << "1.234,56";
    }
    void numberTreatment()
    {
        QFETCH(QString, notation);
        QFETCH(bool, decimalComma);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NormaliseNumberText(text, notation, decimalComma), expected);
    }

    // A copy's number text as the number staged: whole numbers and fractions, in the copy's notation.
    void copyNumber_data()
    {
        // The expected value names the type as well as the number: "whole", "fraction" or "null",
        // and "none" where the text is refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QString>("value");
        QTest::newRow("fraction, decimal dot") << "1234.56" << false << "fraction 1234.56";
        QTest::newRow("fraction, decimal comma") << "1234,56" << true << "fraction 1234.56";
        // The comma is not taken as a grouping mark here: grouping has been removed by the time a
        // copy is read, so the text is refused, not read as 123456.
        QTest::newRow("comma where the dot is the separator") << "1234,56" << false << "none";
        QTest::newRow("whole, signed, blanks around") << " -7 " << false << "whole -7";
        QTest::newRow("quoted") << "\"3.5\"" << false << "fraction 3.5";
        // An exponent makes the number a fraction even when its value is whole.
        QTest::newRow("exponent") << "1e3" << false << "fraction 1000";
        QTest::newRow("empty is Null") << "" << false << "null";
        QTest::newRow("a separator alone") << "." << false << "none";
        QTest::newRow("letters after digits") << "12abc" << false << "none";
        QTest::newRow("two separators") << "1.2.3" << false << "none";
    }
    void copyNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimalComma);
        QFETCH(QString, value);
        // Two kinds of nothing are kept apart: an optional without a value means the text is no
        // number, while one holding a null value is the valid result for an empty field.
        const std::optional<QVariant> number = ParseCopyNumber(text, decimalComma);
        QCOMPARE(number ? typedValue(*number) : QStringLiteral("none"), value);
    }

    // The normalised copy of small files, byte for byte.
    void preparedCopy_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("notation");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QVector<ImportModelColumn>>("columns");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("copy");
        // Columns are counted from 1 and only the second has the type NUMBER, so in these rows
        // number treatment touches the second field alone.
        const QVector<ImportModelColumn> twoNumber{modelColumn(1, QStringLiteral("Cod_MA_PF")),
                                                   modelColumn(2, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))};
        // Each treated line ends with a separator after its last field, here a tab before the CR
        // LF.
        QTest::newRow("TAB, RO, column 2 a number")
            << "TAB" << "RO" << false << false << twoNumber << QByteArray("A\t1.234,56\r\n") << QByteArray("A\t1234.56\t\r\n");
        // The header keeps its quotes and its "1.000,5", and gets no closing separator; treatment
        // starts with the second line.
        QTest::newRow("header line passes unchanged")
            << ";" << "RO" << true << false << twoNumber << QByteArray("\"Cod\";\"1.000,5\"\r\n\"X\";\"1.234,56\"\r\n")
            << QByteArray("\"Cod\";\"1.000,5\"\r\nX;1234.56;\r\n");
        QTest::newRow("RO on a decimal comma workstation")
            << ";" << "RO" << false << true << twoNumber << QByteArray("X;1.234,56\r\n") << QByteArray("X;1234,56;\r\n");
        QTest::newRow("EN on a decimal comma workstation")
            << ";" << "EN" << false << true << twoNumber << QByteArray("X;1,234.56\r\n") << QByteArray("X;1234,56;\r\n");
        // The blanks are not merged: "a  1,000" splits into "a", an empty field and "1,000", so
        // the number is column 3. Merged, the line would have no third column.
        QTest::newRow("SPATIU: two blanks give an empty field")
            << "SPATIU" << "EN" << false << false
            << QVector<ImportModelColumn>{modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))}
            << QByteArray("a  1,000\r\n") << QByteArray("a  1000 \r\n");
        QTest::newRow("a separator of two characters")
            << "||" << "EN" << false << false << twoNumber << QByteArray("a||2,500.5\r\n") << QByteArray("a||2500.5||\r\n");
        QTest::newRow("other notation: numbers unchanged, quotes removed")
            << ";" << "" << false << false << twoNumber << QByteArray("\"a\";\"12.5\"\r\n") << QByteArray("a;12.5;\r\n");
        QTest::newRow("a text column keeps its dots and commas")
            << ";" << "RO" << false << false << twoNumber << QByteArray("1.234,56;7\r\n") << QByteArray("1.234,56;7;\r\n");
        // A second treatment would do harm: "1.234,56" becomes "1234.56", and RO rules applied
        // again would drop that dot and give "123456".
        QTest::newRow("a column listed twice is treated once")
            << ";" << "RO" << false << false
            << QVector<ImportModelColumn>{modelColumn(2, QStringLiteral("Valoare"), QStringLiteral("NUMBER"), true),
                                          modelColumn(2, QStringLiteral("Valoare"), QStringLiteral("NUMBER"))}
            << QByteArray("a;1.234,56\r\n") << QByteArray("a;1234.56;\r\n");
        // A quoted field keeps the separator inside it, so the copy quotes it again; every other
        // quote goes.
        QTest::newRow("a quoted separator stays in its field, other quotes go")
            << ";" << "RO" << false << false << QVector<ImportModelColumn>{modelColumn(1, QStringLiteral("Denumire"))}
            << QByteArray("\"a;b\";3;\"c\";d\"e\r\n") << QByteArray("\"a;b\";3;c;de;\r\n");
        // The last line has no end of its own and still comes out closed with CR LF.
        QTest::newRow("LF, CR and CR LF all end lines")
            << ";" << "RO" << false << false << twoNumber << QByteArray("a;1\nb;2\rc;3\r\nd;4")
            << QByteArray("a;1;\r\nb;2;\r\nc;3;\r\nd;4;\r\n");
        // These bytes are not valid UTF-8, so they survive only if reading and writing use the
        // same single-byte code page.
        QTest::newRow("code page characters pass")
            << ";" << "RO" << false << false << twoNumber << QByteArray("\xBA\xFE\xE3;1\r\n") << QByteArray("\xBA\xFE\xE3;1;\r\n");
    }
    void preparedCopy()
    {
        QFETCH(QString, delimiter);
        QFETCH(QString, notation);
        QFETCH(bool, header);
        QFETCH(bool, decimalComma);
        QFETCH(QVector<ImportModelColumn>, columns);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, copy);
        const QString path = m_dir.filePath(QStringLiteral("Facturi.csv"));
        writeBytes(path, input);
        // Every row writes the same two names in the shared folder, so the copy has to be replaced
        // whole; bytes left from a longer earlier row would fail the comparison.
        PrepareDelimitedFile(path, delimitedModel(delimiter, notation, header, columns), settings(decimalComma));
        QCOMPARE(readBytes(m_dir.filePath(QStringLiteral("Facturi_Nou.txt"))), copy);
    }

    // A line that fails leaves the copy and Schema.ini as they were; the message names the file,
    // the line and the model column.
    void faultyLine_data()
    {
        // The last column lists the pieces of text that must all appear in the error message.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("a line shorter than a model column")
            << QByteArray("a;1\r\nb\r\n") << ";" << QStringList{QStringLiteral("linia 2"), QStringLiteral("Cantitate")};
        QTest::newRow("an empty line") << QByteArray("a;1\r\n\r\nc;3\r\n") << ";"
                                       << QStringList{QStringLiteral("linia 2"), QStringLiteral("Cantitate")};
        QTest::newRow("a number that is none")
            << QByteArray("a;1\r\nb;12abc\r\n") << ";"
            << QStringList{QStringLiteral("linia 2"), QStringLiteral("coloana 2"), QStringLiteral("12abc")};
        QTest::newRow("an empty separator") << QByteArray("a;1\r\n") << "" << QStringList{QStringLiteral("delimitator")};
    }
    void faultyLine()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lista.csv"));
        writeBytes(path, input);
        writeBytes(dir.filePath(QStringLiteral("Lista_Nou.txt")), "old");
        writeBytes(dir.filePath(QStringLiteral("Schema.ini")), "[Lista_Nou.txt]\r\nold\r\n");
        const ImportModel model = delimitedModel(delimiter, QStringLiteral("RO"), false,
                                                 {modelColumn(1, QStringLiteral("Cod_MA_PF")),
                                                  modelColumn(2, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))});
        try {
            PrepareDelimitedFile(path, model, settings());
            QFAIL("the line was accepted");
        } catch (const FileError& e) {
            for (const QString& n : named)
                QVERIFY2(e.message().contains(n), qPrintable(e.message()));
        }
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("Lista_Nou.txt"))), QByteArray("old"));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("Schema.ini"))), QByteArray("[Lista_Nou.txt]\r\nold\r\n"));
    }

    // Only the prepared file's section is replaced; the others stay as they were.
    void otherSectionsStay()
    {
        QTemporaryDir dir;
        // The section to be replaced stands between two others and in lower case, which tests both
        // its place and the matching of its name.
        writeBytes(dir.filePath(QStringLiteral("Schema.ini")),
                   "[Altul.txt]\r\nFormat=TabDelimited\r\n[facturi_nou.txt]\r\nFormat=CSVDelimited\r\n[Ultimul.txt]\r\nColNameHeader=False\r\n");
        const QString path = dir.filePath(QStringLiteral("Facturi.csv"));
        writeBytes(path, "a;1\r\n");
        ImportModel model = delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false, {modelColumn(1, QStringLiteral("Cod_MA_PF"))});
        model.SchemaIni_Name = QStringLiteral("ColNameHeader=False\r\nFormat=Delimited(;)");
        PrepareDelimitedFile(path, model, settings());
        // The new heading takes the copy's own letter case, and the body gets the closing CR LF
        // that SchemaIni_Name lacks.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("Schema.ini"))),
                 QByteArray("[Altul.txt]\r\nFormat=TabDelimited\r\n[Facturi_Nou.txt]\r\nColNameHeader=False\r\nFormat=Delimited(;)\r\n"
                            "[Ultimul.txt]\r\nColNameHeader=False\r\n"));

        // A second model in the same folder adds its section beside the first one's.
        const QString fixed = dir.filePath(QStringLiteral("Fix.txt"));
        writeBytes(fixed, "ab\r\n");
        ImportModel second = model;
        // The fixed width file is used without a copy, so its section carries the name Fix.txt
        // itself.
        second.Structura = QStringLiteral("FIXA");
        second.SchemaIni_Name = QStringLiteral("Format=FixedLength\r\nCol1=A Text Width 2");
        WriteSchemaIniSection(fixed, second, settings());
        // Both sections read back exactly as their models hold them, without the line end that
        // closes the body in the file.
        QCOMPARE(ReadSchemaIniSection(fixed, settings()), std::optional<QString>(second.SchemaIni_Name));
        QCOMPARE(ReadSchemaIniSection(dir.filePath(QStringLiteral("Facturi_Nou.txt")), settings()),
                 std::optional<QString>(model.SchemaIni_Name));
    }

    // Works on the text of Schema.ini alone. The section put in has CR LF after its heading and
    // after its body.
    void sectionText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("none yet") << "" << "[F.txt]\r\nB\r\n";
        // The unfinished last line is closed first; otherwise the heading would run on as
        // "X[F.txt]" and start no section.
        QTest::newRow("added after the last line without its end") << "[G.txt]\r\nX" << "[G.txt]\r\nX\r\n[F.txt]\r\nB\r\n";
        // The old section reaches to the next heading, so "old" and "older" both go. The other
        // sections keep their bare LF, which leaves mixed line ends in the result.
        QTest::newRow("replaced in place, any letter case")
            << "[A.txt]\nX\n[f.TXT]\nold\nolder\n[Z.txt]\nY\n" << "[A.txt]\nX\n[F.txt]\r\nB\r\n[Z.txt]\nY\n";
    }
    void sectionText()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(ReplaceSchemaIniSection(before, QStringLiteral("F.txt"), QStringLiteral("B")), after);
    }

    // What parse makes of a section's body, compared as a whole layout, so fields a row does not
    // set must keep their defaults.
    void layout_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<SchemaIniLayout>("layout");
        SchemaIniLayout fixed;
        fixed.format = SchemaIniLayout::Format::FixedLength;
        fixed.columnNameHeader = false;
        fixed.columns = {{QStringLiteral("Cod"), QStringLiteral("Text"), 6}, {QStringLiteral("Cant Totala"), QStringLiteral("Double"), 8}};
        // Columns are ordered by the number in their key, not by their line: Col2 comes first in
        // the text, yet Cod is the first column. Quotes let a name hold a blank.
        QTest::newRow("fixed width") << "ColNameHeader=False\r\nFormat=FixedLength\r\nCol2=\"Cant Totala\" Double Width 8\r\nCol1=Cod Text Width 6"
                                     << fixed;
        SchemaIniLayout delimited;
        delimited.format = SchemaIniLayout::Format::Delimited;
        delimited.delimiter = QStringLiteral("|");
        delimited.columnNameHeader = true;
        delimited.columns = {{QStringLiteral("A"), QStringLiteral("Long"), std::nullopt}};
        // Keys and values match in any letter case, and the CharacterSet line leaves the layout
        // unaffected. Without "Width" the column's width stays empty, which a delimited file
        // allows.
        QTest::newRow("delimited, header") << "format=delimited(|)\ncolnameheader=TRUE\nCharacterSet=ANSI\ncol1=A Long" << delimited;
        SchemaIniLayout tab;
        tab.format = SchemaIniLayout::Format::Tab;
        tab.delimiter = QStringLiteral("\t");
        QTest::newRow("tab") << "Format=TabDelimited" << tab;
    }
    void layout()
    {
        QFETCH(QString, body);
        QFETCH(SchemaIniLayout, layout);
        QCOMPARE(SchemaIniLayout::parse(body), layout);
    }

    // Fixed width fields have no separator to end them, so each column needs a numeric width and
    // at least one column must be listed. An unclosed quote is refused even without a Format line.
    void layoutRefused_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("fixed width without a width") << "Format=FixedLength\nCol1=A Text";
        QTest::newRow("fixed width without columns") << "Format=FixedLength";
        QTest::newRow("a name without its closing quote") << "Col1=\"A Text";
        QTest::newRow("a width that is none") << "Format=FixedLength\nCol1=A Text Width x";
    }
    void layoutRefused()
    {
        QFETCH(QString, body);
        // Passes on a FileError alone; a returned layout or an exception of an unrelated type
        // fails the row.
        QVERIFY_THROWS_EXCEPTION(FileError, SchemaIniLayout::parse(body));
    }
};

QTEST_GUILESS_MAIN(TestSchemaIni)
#include "tst_schemaini.moc"
