/*
 * Checks the rules for building and storing declaration files, with no window or event loop
 * involved. The small formatting rules are called directly. The larger cases build a whole import
 * or export declaration, split its bytes back into fields with readSadFile, and compare single
 * fields or slices of them. The last group writes real files into temporary folders and checks
 * both the message of a failed write and what is left on disk. Slots ending in _data fill the
 * table for the slot of the same name, which Qt Test runs once per row. No state is shared between
 * the slots, so each one sets up its own input.
 */
#include "SadCases.h"
#include "SadFileReader.h"

#include "declarations/logic/SadFields.h"
#include "declarations/logic/SadFileWriter.h"
#include "declarations/logic/SadText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvix;
using namespace tarvix::declarations;
using namespace tarvix::test::sad;

namespace {

// Options shared by the building tests. The decimal separator is the only part a caller picks
// here; a test that needs another date separator sets it on the returned copy.
SadOptions sadOptions(char separator = '.')
{
    SadOptions o;
    o.separators.decimal = QLatin1Char(separator);
    // A fixed day keeps results independent of the clock: generalFallbacks() expects the year 2026
    // from it.
    o.today = QDate(2026, 12, 17);
    return o;
}

SadFileParts importParts(const SadBuilt& built)
{
    // 109 general fields and 95 per article, the same counts fieldCounts() expects of the import
    // tables. If a field is added to the format, both places have to change together, or the file
    // read back is split at the wrong points.
    return readSadFile(built.file, 109, 95);
}

SadFileParts exportParts(const SadBuilt& built)
{
    // The export has its own layout of 93 general fields and 79 per article, so reading it with
    // the import's counts would shift the fields.
    return readSadFile(built.file, 93, 79);
}

// Gives QCOMPARE a QByteArray to set against the raw bytes of a field, so the comparison is made
// on bytes as written and not on decoded text.
QByteArray latin(const char* text)
{
    return QByteArray(text);
}

} // namespace

// The rules of the declaration files, each on a table of the cases the format names.
class TestSadRules : public QObject {
    Q_OBJECT

private slots:
    // The rows together fix the width at 43: a text that fits is returned as it is, while a longer
    // one gets a blank in front of its first line, and that blank counts towards the width.
    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString w43 = QString(43, QLatin1Char('a'));
        const QString w50 = QString(50, QLatin1Char('b'));
        QTest::newRow("43 characters: one line, untrimmed") << QString(QLatin1String(" ") + QString(42, QLatin1Char('c')))
                                                            << QStringList{QLatin1String(" ") + QString(42, QLatin1Char('c'))};
        // The text has 44 characters, one too many. With the blank in front, the words up to the
        // d's fill exactly 43 (1 + 10 + 1 + 10 + 1 + 10 + 1 + 9), so "e" moves to the next line.
        QTest::newRow("44 characters of words") << QStringLiteral("aaaaaaaaaa bbbbbbbbbb cccccccccc ddddddddd e")
                                                << QStringList{QStringLiteral(" aaaaaaaaaa bbbbbbbbbb cccccccccc ddddddddd"),
                                                               QStringLiteral("e")};
        // A word longer than the width is not broken. The first line stays empty and the word
        // stands whole on the second, even at 50 characters.
        QTest::newRow("one word of 50") << w50 << QStringList{QString(), w50};
        // The leading blank makes the difference here: 1 + 43 is 44, so a word of exactly the
        // width cannot stand on the first line but fits the second, where no blank is added.
        QTest::newRow("first word of width") << (w43 + QStringLiteral(" x")) << QStringList{QString(), w43, QStringLiteral("x")};
        // Blanks between words count and are kept: 1 + 20 + 2 + 20 is 43, which fills the first
        // line and pushes "cc" down.
        QTest::newRow("two blanks stay inside") << QStringLiteral("aaaaaaaaaaaaaaaaaaaa  bbbbbbbbbbbbbbbbbbbb cc")
                                                << QStringList{QStringLiteral(" aaaaaaaaaaaaaaaaaaaa  bbbbbbbbbbbbbbbbbbbb"),
                                                               QStringLiteral("cc")};
        // Later lines have the full 43 for words. The 22 single letters from b to w with their 21
        // blanks fill the second line exactly; the fourth stops at 41, because " uu" would make it
        // 44.
        QTest::newRow("five lines") << QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9 0 aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz")
                                    << QStringList{QStringLiteral(" aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
                                                   QStringLiteral("b c d e f g h i j k l m n o p q r s t u v w"),
                                                   QStringLiteral("x y z 1 2 3 4 5 6 7 8 9 0 aa bb cc dd ee ff"),
                                                   QStringLiteral("gg hh ii jj kk ll mm nn oo pp qq rr ss tt"),
                                                   QStringLiteral("uu vv ww xx yy zz")};
    }
    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(WrapText(text, kSadDescriptionWidth), lines);
        // The description takes the first three wrapped lines, trimmed, and drops the rest, so the
        // five-line row loses its last two. value() gives an empty string past the end, which is
        // why a short text must still yield three entries.
        QCOMPARE(sadDescriptionLines(text), (QStringList{lines.value(0).trimmed(), lines.value(1).trimmed(), lines.value(2).trimmed()}));
    }

    // Each value is formatted twice, with a dot and with a comma as decimal separator. The columns
    // differ only for the notations that follow the setting, SystemAmount and Plain.
    void notations_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("comma");
        using N = SadNotation;
        QTest::newRow("dot amount") << "1234.5" << int(N::DotAmount) << "1234.50" << "1234.50";
        QTest::newRow("system amount") << "1234.5" << int(N::SystemAmount) << "1234.50" << "1234,50";
        QTest::newRow("whole") << "1234.5" << int(N::Whole) << "1235" << "1235";
        QTest::newRow("plain") << "1234.5" << int(N::Plain) << "1234.5" << "1234,5";
        QTest::newRow("plain with a dot") << "1234.5" << int(N::PlainDot) << "1234.5" << "1234.5";
        QTest::newRow("plain integer") << "7" << int(N::PlainInteger) << "7" << "7";
        // The value is only a marker: notations() replaces it with the sum of 0.1 and 0.2, to show
        // that decimal arithmetic gives 0.3 with no binary remainder.
        QTest::newRow("0.1 + 0.2 plain") << "0.3000" << int(N::Plain) << "0.3" << "0,3";
        // Rounding must start from the full value. Going through two decimals first would turn
        // 1244.495 into 1244.50 and then 1245, not 1244.
        QTest::newRow("rounding once at 0") << "1244.495" << int(N::Whole) << "1244" << "1244";
        QTest::newRow("rounding once at 2") << "1244.495" << int(N::DotAmount) << "1244.50" << "1244.50";
        // A tie moves away from zero for negative amounts too, so -2.345 becomes -2.35 and not
        // -2.34.
        QTest::newRow("half away from zero") << "-2.345" << int(N::DotAmount) << "-2.35" << "-2.35";
        // The sign is dropped when the rounded value is zero, so -0.004 gives "0.00" and never
        // "-0.00".
        QTest::newRow("minus zero") << "-0.004" << int(N::SystemAmount) << "0.00" << "0,00";
        QTest::newRow("minus zero whole") << "-0.4" << int(N::Whole) << "0" << "0";
        QTest::newRow("plain drops zeros") << "12.50" << int(N::Plain) << "12.5" << "12,5";
    }
    void notations()
    {
        QFETCH(QString, value);
        QFETCH(int, notation);
        QFETCH(QString, dot);
        QFETCH(QString, comma);
        // The literal text "0.3000" selects the computed sum. Another row written with exactly
        // this text would get the sum as well.
        const Decimal d = value == QLatin1String("0.3000") ? dec("0.1") + dec("0.2") : *Decimal::fromString(value);
        QCOMPARE(formatSadNumber(d, SadNotation(notation), {QLatin1Char('.'), QLatin1Char('.')}), dot);
        QCOMPARE(formatSadNumber(d, SadNotation(notation), {QLatin1Char(','), QLatin1Char('.')}), comma);
    }

    void dates()
    {
        QCOMPARE(sadDocumentDate(QDate(2011, 3, 5)), QStringLiteral("05/03/2011"));
        QCOMPARE(sadDocumentDate(QDate()), QString());
        // The separators are given as decimal first, then date. The document date above takes no
        // separators and keeps its slashes.
        QCOMPARE(sadArticleDate(QDate(2011, 3, 5), {QLatin1Char(','), QLatin1Char('-')}), QStringLiteral("05-03-2011"));
        // The term is the number of days from the first date to the second: 19 days left in March
        // plus 11 in April make 30. A second date before the first gives a negative number, and a
        // missing one gives an empty text, not zero.
        QCOMPARE(sadTermDays(QDate(2011, 3, 12), QDate(2011, 4, 11)), QStringLiteral("30"));
        QCOMPARE(sadTermDays(QDate(2011, 3, 12), QDate(2011, 3, 10)), QStringLiteral("-2"));
        QCOMPARE(sadTermDays(QDate(2011, 3, 12), QDate()), QString());
    }

    // The first eight characters are the number; what follows is filled with zeros on the left to
    // three. So "6204620011" leaves "11", written "011", and a code of eight characters gets
    // "000".
    void tariffCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("extension");
        QTest::newRow("8 characters") << "62046200" << "62046200" << "000";
        QTest::newRow("10 characters") << "6204620011" << "62046200" << "011";
        QTest::newRow("11 characters") << "52081110900" << "52081110" << "900";
        QTest::newRow("9 characters") << "620462001" << "62046200" << "001";
    }
    void tariffCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(QString, extension);
        QCOMPARE(tariffNumber(code), number);
        QCOMPARE(tariffExtension(code), extension);
    }

    void smallRules()
    {
        // Only "00" is translated here, to "100". Codes already in three digits pass through, and
        // an empty one stays empty instead of becoming "100".
        QCOMPARE(sadPreference(QStringLiteral("00")), QStringLiteral("100"));
        QCOMPARE(sadPreference(QStringLiteral("100")), QStringLiteral("100"));
        QCOMPARE(sadPreference(QStringLiteral("300")), QStringLiteral("300"));
        QCOMPARE(sadPreference(QString()), QString());
        // Both a dash and an empty unit mean that there is no supplementary quantity to write.
        QVERIFY(!writesSupplementaryQuantity(QStringLiteral("-")));
        QVERIFY(!writesSupplementaryQuantity(QString()));
        QVERIFY(writesSupplementaryQuantity(QStringLiteral("KG")));
        // The sharp s stays as it is, where QString::toUpper() would make it "SS" and lengthen the
        // text. Other letters, including those with a mark, are raised.
        QCOMPARE(sadUpper(QString::fromUtf8("straße ţ")), QString::fromUtf8("STRAßE Ţ"));
        SadHeader h;
        h.AUTO = {QStringLiteral("B1"), QString()};
        // An empty second vehicle falls back to the first. The test is for emptiness without
        // trimming, so the single blank set below counts as a value and is returned.
        QCOMPARE(secondVehicle(h), QStringLiteral("B1"));
        h.AUTO[1] = QStringLiteral(" ");
        QCOMPARE(secondVehicle(h), QStringLiteral(" "));
    }

    void fieldCounts()
    {
        QCOMPARE(sadFieldCount(importGeneralFields()), 109);
        // The flag adds exactly one field to an article, in the import (95 against 94) and in the
        // export (79 against 78). The helpers that read files back use the larger count.
        QCOMPARE(sadFieldCount(importArticleFields(), true), 95);
        QCOMPARE(sadFieldCount(importArticleFields(), false), 94);
        QCOMPARE(sadFieldCount(exportGeneralFields()), 93);
        QCOMPARE(sadFieldCount(exportArticleFields(), true), 79);
        QCOMPARE(sadFieldCount(exportArticleFields(), false), 78);
    }

    // The marks pairs of both declarations: packages of 3 and 4 (import) or 5 and none (export).
    void marks_data()
    {
        QTest::addColumn<int>("marks");
        QTest::addColumn<QList<QByteArray>>("import1"); // A2 A3 A12 A13 of the import's article 1
        QTest::addColumn<QList<QByteArray>>("import2");
        QTest::addColumn<QList<QByteArray>>("export1");
        QTest::addColumn<QList<QByteArray>>("export2");
        using L = QList<QByteArray>;
        // The packages are summed over the declaration (3 + 4 = 7) and stand in article 1 alone;
        // the second article repeats the text but leaves its three other fields empty.
        QTest::newRow("MARCI1") << 1 << L{"DIN 7 COLETE", "7", "7", "PC"} << L{"DIN 7 COLETE", "", "", ""}
                                << L{"DIN 0 COLETE", "0", "0", "99"} << L{"DIN 0 COLETE", "", "", ""};
        // Here each article carries its own count. The export's second article has no packages, so
        // its marks show the quantity and unit instead, and the count and kind stay empty.
        QTest::newRow("MARCI2") << 2 << L{"3", "3", "3", "PC"} << L{"4", "4", "4", "PC"} << L{"5", "5", "5", "99"}
                                << L{"2 BUC", "", "", ""};
        // The marks text is now the quantity with its unit, while the package count keeps its own
        // fields next to it.
        QTest::newRow("MARCI3") << 3 << L{"12.5 KG", "3", "3", "PC"} << L{"100 BUC", "4", "4", "PC"}
                                << L{"7.13 M", "5", "5", "99"} << L{"2 BUC", "", "", ""};
        // Without marks A3 is empty too, but A12 and A13 still give the packages, so the count is
        // not lost.
        QTest::newRow("MARCI4") << 4 << L{"FARA MARCI", "", "3", "PC"} << L{"FARA MARCI", "", "4", "PC"}
                                << L{"FARA MARCI", "", "5", "99"} << L{"FARA MARCI", "", "", ""};
    }
    void marks()
    {
        QFETCH(int, marks);
        QFETCH(QList<QByteArray>, import1);
        QFETCH(QList<QByteArray>, import2);
        QFETCH(QList<QByteArray>, export1);
        QFETCH(QList<QByteArray>, export2);
        // Picks the four fields by their number in the format. Articles and fields both count from
        // 1 in article().
        const auto pick = [](const SadFileParts& p, int a) {
            return QList<QByteArray>{p.article(a, 2), p.article(a, 3), p.article(a, 12), p.article(a, 13)};
        };
        const SadFileParts i = importParts(buildImportSad(importHeader(), SadMarks(marks), importWorked(), {}, sadOptions()));
        QCOMPARE(pick(i, 1), import1);
        QCOMPARE(pick(i, 2), import2);
        // The total of packages in G16 is 3 + 4 whatever the marks option, so it is checked for
        // each row.
        QCOMPARE(i.field(16), latin("7"));
        const SadFileParts e = exportParts(buildExportSad(exportHeader(), SadMarks(marks), {ExportSadKind::Retur, ExportSadValue::Materiale, ExportSadValue::Nimic},
                                                          exportReturn(), {}, sadOptions()));
        QCOMPARE(pick(e, 1), export1);
        QCOMPARE(pick(e, 2), export2);
    }

    // The transport blocks of the import: G73-G77 by the group's total, A60-A64 by the article's.
    void transportBlocks()
    {
        const SadFileParts with = importParts(buildImportSad(importHeader(), SadMarks::DinColete, importWorked(), {}, sadOptions(',')));
        // mid() counts from 0, so 72 is G73. With a comma as separator the rate and the last
        // amount follow it, while the first amount and "1.00000" keep their dot; mixing up the two
        // notations shows here.
        QCOMPARE(with.general.mid(72, 5), (QList<QByteArray>{"50.01", "EUR", "1,00", "1.00000", "50,01"}));
        // Index 59 is A60. Unlike the general block, the article's last amount is whole: 50.01 is
        // written as 50.
        QCOMPARE(with.articles.at(0).mid(59, 5), (QList<QByteArray>{"50.01", "EUR", "4,12", "1", "50"}));
        // An article without transport keeps its zero amounts and the "1", but leaves currency and
        // rate empty.
        QCOMPARE(with.articles.at(1).mid(59, 5), (QList<QByteArray>{"0.00", "", "", "1", "0"}));
        QList<ImportSadArticle> none = importWorked();
        // 0.004 is not zero, but it rounds to 0.00 at two decimals. The total then counts as no
        // transport, and amount, currency and rate are left empty.
        none[0].Valoare_Transport = dec("0.004");
        const SadFileParts without = importParts(buildImportSad(importHeader(), SadMarks::DinColete, none, {}, sadOptions()));
        QCOMPARE(without.general.mid(72, 5), (QList<QByteArray>{"", "", "", "1.00000", "0"}));
    }

    // G1 from today when the declaration has no date; G33 falls back to AUTO(0); G50 the term.
    void generalFallbacks()
    {
        QList<ImportSadArticle> articles = importWorked();
        // A null date on the first article is what makes the declaration undated for this test.
        articles[0].DV_Data = QDate();
        const SadFileParts p = importParts(buildImportSad(importHeader(), SadMarks::DinColete, articles, {}, sadOptions()));
        QCOMPARE(p.field(1), latin("2026"));
        QCOMPARE(p.field(33), latin("TM01ABC"));
        QCOMPARE(p.field(50), latin(""));
        QCOMPARE(p.field(15), latin("2"));
        // The length the file declares about itself must equal the length of the body actually
        // read.
        QCOMPARE(p.declaredLength, p.bodyLength);
    }

    // The value options of the export: G67, A55-A64 and the declared amount T.
    void exportValues_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QByteArray>("g36");
        QTest::addColumn<QByteArray>("g67");
        QTest::addColumn<QList<QByteArray>>("blocks"); // A55-A64 of the first article
        using V = ExportSadValue;
        using L = QList<QByteArray>;
        // Article 1 of exportBulk: labour 1.25, materials 2.125 (2.13 at 2 decimals), lei 10.
        QTest::newRow("labour, materials") << int(V::Manopera) << int(V::Materiale) << QByteArray("2.50") << QByteArray("3")
                                           << L{"1.25", "EUR", "4.50", "1", "10", "2.13", "EUR", "4.50", "1", "10"};
        // 1.25 + 2.125 is 3.375, written 3.38. Two such articles give 6.76, because the rounded
        // amounts are added; rounding only the sum would give 6.75.
        QTest::newRow("both, nothing") << int(V::ManoperaMateriale) << int(V::Nimic) << QByteArray("6.76") << QByteArray("0")
                                       << L{"3.38", "EUR", "4.50", "1", "10", "0.00", "", "", "1", "0"};
    }
    void exportValues()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QByteArray, g36);
        QFETCH(QByteArray, g67);
        QFETCH(QList<QByteArray>, blocks);
        // Twice the first article of exportBulk: T sums each article's amount at 2 decimals.
        const SadFileParts p = exportParts(buildExportSad(exportHeader(), SadMarks::DinColete,
                                                          {ExportSadKind::Lohn, ExportSadValue(first), ExportSadValue(second)},
                                                          exportBulk(2).mid(0, 1) + exportBulk(2).mid(0, 1), {}, sadOptions()));
        QCOMPARE(p.field(36), g36);
        QCOMPARE(p.field(67), g67);
        // Ten fields from index 54 are A55 to A64: the first five describe the first chosen value,
        // the other five the second. With "nothing" as second value, the amounts are zero and
        // currency and rate are empty.
        QCOMPARE(p.articles.at(0).mid(54, 10), blocks);
        QCOMPARE(p.article(1, 26), latin("Z-952-5100/1"));
    }

    // A return writes the import declaration each article drew on; a missing date an empty one.
    void returnPreviousDocument()
    {
        SadOptions options = sadOptions(',');
        // Set apart from the decimal comma, so that the date in A26 shows which of the two
        // separators was used.
        options.separators.date = QLatin1Char('-');
        const SadFileParts p = exportParts(buildExportSad(exportHeader(), SadMarks::FaraMarci,
                                                          {ExportSadKind::Retur, ExportSadValue::Materiale, ExportSadValue::Nimic},
                                                          exportReturn(), {}, options));
        QCOMPARE(p.article(1, 26), latin("12345/12-03-2011"));
        // The slash stays when the date is missing, so the number can still be told from the
        // date's place.
        QCOMPARE(p.article(2, 26), latin("12346/"));
        // This quantity keeps its dot although the options ask for a comma.
        QCOMPARE(p.article(1, 27), latin("7.13"));
        QCOMPARE(p.article(1, 16), latin("8"));
        QCOMPARE(p.article(2, 24), latin("1"));
    }

    // NUL, CR and LF become blanks and characters the code page lacks "?", each listed.
    void issuesListed()
    {
        SadHeader h = importHeader();
        // Six Cyrillic letters and one line feed: seven issues from this one field, as a repeated
        // letter is listed each time it occurs.
        h.Exportator[0] = QString::fromUtf8("ООО ЛИК\nSRL");
        QList<ImportSadArticle> articles = importWorked();
        articles[1].Denumire = QString::fromUtf8("Ceai 茶");
        const SadBuilt built = buildImportSad(h, SadMarks::DinColete, articles, {}, sadOptions());
        const SadFileParts p = importParts(built);
        QCOMPARE(p.field(102), latin("??? ??? SRL"));
        QCOMPARE(p.article(2, 9), latin("100 BUC - CEAI ?"));
        // Seven from the exporter and one from the description of the second article.
        QCOMPARE(built.issues.size(), 8);
        // The control character comes first although it follows six letters in the text, so within
        // a field control characters are listed before those missing from the code page. Article 0
        // stands for a general field.
        QCOMPARE(built.issues.at(0), (SadIssue{QStringLiteral("G102"), 0, U'\n', true}));
        QCOMPARE(built.issues.at(1), (SadIssue{QStringLiteral("G102"), 0, U'О', false}));
        // The description is spread over three fields, so the issue names the range and not one
        // field. The article number counts from 1.
        QCOMPARE(built.issues.at(7), (SadIssue{QStringLiteral("A9-A11"), 2, U'茶', false}));
        const QString text = sadIssuesText(built.issues);
        QVERIFY(text.contains(QStringLiteral("G102: caracterul de control U+000A scris ca spatiu")));
        QVERIFY(text.contains(QString::fromUtf8("A9-A11, articolul 2: \"茶\" (U+8336) scris \"?\"")));
        QVERIFY(sadSuccessMessage(QStringLiteral("/x/A.SAD"), 2, built.issues).contains(text));
    }

    void nothingToGenerate()
    {
        try {
            buildImportSad(importHeader(), SadMarks::DinColete, {}, {}, sadOptions());
            // Reached only if an empty list of articles was accepted instead of refused.
            QFAIL("built");
        } catch (const SadRefusal& r) {
            QCOMPARE(r.message(), QStringLiteral("Nimic de generat"));
        }
    }

    void fileStem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stem"); // empty: refused
        QTest::newRow("four characters") << "DV12" << "DV12";
        // The name is cut to its first eight characters, which leaves the dash and what follows
        // outside the stem.
        QTest::newRow("cut to 8") << "DVI_2011-03" << "DVI_2011";
        QTest::newRow("path") << "../x" << "";
        QTest::newRow("blank") << "DV 1" << "";
        QTest::newRow("letter with a mark") << QString::fromUtf8("DVĂ") << "";
        QTest::newRow("empty") << "" << "";
    }
    void fileStem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stem);
        // A refusal is an empty optional, shown here as an empty string, to match the empty "stem"
        // column.
        QCOMPARE(sadFileStem(typed).value_or(QString()), stem);
    }

    // The file goes to <AsyPath>SAD, or to System/SAD of the data folder (created) without
    // AsyPath; a second write replaces the first; a failed write keeps the earlier file.
    void placingAndWriting()
    {
        QTemporaryDir dir;
        const QString asy = dir.filePath(QStringLiteral("ASY/"));
        // The test makes this folder itself, because the SAD folder under AsyPath is expected to
        // exist; refusedWrites() shows the error when it does not.
        QVERIFY(QDir().mkpath(asy + QStringLiteral("SAD")));
        const SadPlacement there = placeSadFile(asy, dir.filePath(QStringLiteral("data")), QStringLiteral("DV1"));
        QVERIFY(!there.asyMissing);
        QCOMPARE(QDir::cleanPath(there.path), QDir::cleanPath(asy + QStringLiteral("SAD/DV1.SAD")));
        writeSadBytes(there, "first");
        writeSadBytes(there, "second");
        QFile written(there.path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("second"));

        const SadPlacement fallback = placeSadFile(QString(), dir.filePath(QStringLiteral("data")), QStringLiteral("DV1"));
        // The flag tells the caller that the file went to the fallback folder and not under
        // AsyPath.
        QVERIFY(fallback.asyMissing);
        QCOMPARE(fallback.path, dir.filePath(QStringLiteral("data/System/SAD/DV1.SAD")));
        writeSadBytes(fallback, "x");
        QVERIFY(QFile::exists(fallback.path));

        // A write that fails half-way (the file size limit, which binds a superuser too).
        struct rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write fails with EFBIG instead and can be reported, so this has to come
        // before the limit is set.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, to 4 bytes. The hard limit stays, since a process
        // without privileges could not raise it again afterwards.
        small.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString failure;
        try {
            writeSadBytes(there, "third, longer than the limit");
        } catch (const SadWriteError& e) {
            failure = e.message();
        }
        // Limit and handler are restored before the next check, because a failing QCOMPARE leaves
        // the function at once and later writes in this process would still be bound to 4 bytes.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(failure, QStringLiteral("Fisierul %1 depaseste marimea permisa pe acest disc: nu s-a putut scrie.")
                              .arg(QDir::toNativeSeparators(there.path)));
        QFile again(there.path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("second"));
        // The folder must hold the earlier file and nothing else: the half-written temporary file
        // is removed when the write fails.
        QCOMPARE(QDir(asy + QStringLiteral("SAD")).entryList(QDir::Files), QStringList{QStringLiteral("DV1.SAD")});
    }

    // The cause of a failed write in Romanian, from the system's error number.
    void writeCauses_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const QString file = QStringLiteral("/asy/SAD/DV1.SAD");
        const QString tail = QStringLiteral("fisierul /asy/SAD/DV1.SAD nu s-a putut scrie.");
        QTest::newRow("folder missing") << ENOENT << QStringLiteral("Folderul /asy/SAD nu exista: ") + tail;
        QTest::newRow("a file in the path") << ENOTDIR << QStringLiteral("/asy/SAD nu este un folder: ") + tail;
        QTest::newRow("no rights") << EACCES << QStringLiteral("Nu aveti drept de scriere in folderul /asy/SAD: ") + tail;
        // EPERM gives the same text as EACCES, just as EDQUOT below gives that of ENOSPC: what the
        // user has to do is the same.
        QTest::newRow("not permitted") << EPERM << QStringLiteral("Nu aveti drept de scriere in folderul /asy/SAD: ") + tail;
        QTest::newRow("read-only disk") << EROFS
                                        << QStringLiteral("Discul folderului /asy/SAD este doar pentru citire: ") + tail;
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("Discul este plin: ") + tail;
        QTest::newRow("quota") << EDQUOT << QStringLiteral("Discul este plin: ") + tail;
        QTest::newRow("too large") << EFBIG
                                   << QStringLiteral("Fisierul %1 depaseste marimea permisa pe acest disc: nu s-a putut "
                                                     "scrie.").arg(file);
        // An error number without a text of its own falls back to the system's description, which
        // the caller passes in.
        QTest::newRow("other") << EIO << QStringLiteral("Fisierul %1 nu s-a putut scrie: eroare de sistem").arg(file);
    }
    void writeCauses()
    {
        QFETCH(int, error);
        QFETCH(QString, message);
        // Two steps: the error number becomes a cause, and the cause becomes a sentence. The
        // folder named in it is taken from the file's path.
        QCOMPARE(sadWriteCauseText(sadWriteCause(error), QStringLiteral("/asy/SAD/DV1.SAD"),
                                   QStringLiteral("eroare de sistem")),
                 message);
    }

    // Real writes that cannot be done: each names its cause, writes nothing and leaves no
    // temporary file. A folder without rights: a folder of the user's own made read-only, and
    // for a superuser, whom that does not stop, /sys, where no one creates files.
    void refusedWrites()
    {
        QTemporaryDir dir;
        const QString asy = dir.filePath(QStringLiteral("ASY/"));
        QVERIFY(QDir().mkpath(asy));
        const QString data = dir.filePath(QStringLiteral("data"));
        const auto failure = [](const SadPlacement& placement) {
            try {
                writeSadBytes(placement, "body");
            } catch (const SadWriteError& e) {
                // The leading "1" says that the exception carries a non-zero system error number,
                // so one comparison covers both number and message. A write that succeeds gives
                // "written" and fails the comparison.
                return QStringLiteral("%1 %2").arg(e.number() != 0).arg(e.message());
            }
            return QStringLiteral("written");
        };
        const auto notWritten = [](const QString& path) {
            return QStringLiteral("fisierul %1 nu s-a putut scrie.").arg(QDir::toNativeSeparators(path));
        };

        // The customs software's SAD folder missing.
        const SadPlacement there = placeSadFile(asy, data, QStringLiteral("DV1"));
        QCOMPARE(failure(there), QStringLiteral("1 Folderul %1 nu exista: ")
                                     .arg(QDir::toNativeSeparators(asy + QStringLiteral("SAD")))
                                     + notWritten(there.path));
        // A file where the SAD folder should be.
        QFile file(asy + QStringLiteral("SAD"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The placement from above is used again: the folder is looked at when writing, not when
        // placing, so the same path now meets a different error.
        QCOMPARE(failure(there), QStringLiteral("1 %1 nu este un folder: ")
                                     .arg(QDir::toNativeSeparators(asy + QStringLiteral("SAD")))
                                     + notWritten(there.path));
        // The data folder a file: the fallback folder cannot be made.
        QFile dataFile(data);
        QVERIFY(dataFile.open(QIODevice::WriteOnly));
        dataFile.close();
        // Placing raises no error even though the data folder is a file; the failure comes from
        // the write, when the fallback folder cannot be made.
        const SadPlacement fallback = placeSadFile(QString(), data, QStringLiteral("DV1"));
        QCOMPARE(failure(fallback), QStringLiteral("1 %1 nu este un folder: ")
                                        .arg(QDir::toNativeSeparators(data + QStringLiteral("/System/SAD")))
                                        + notWritten(fallback.path));
        // A folder without rights.
        const bool superuser = ::geteuid() == 0;
        const QString closed = superuser ? QStringLiteral("/sys") : dir.filePath(QStringLiteral("closed"));
        if (!superuser) {
            QVERIFY(QDir().mkpath(closed));
            // Reading and entering stay allowed and only writing is taken away, so the refusal can
            // only come from creating the file.
            QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0555) == 0);
        }
        QVERIFY(QFileInfo(closed).isDir());
        // Built by hand, because placeSadFile would add a SAD folder below the closed one and the
        // error would then be a different one.
        const SadPlacement placed{closed + QStringLiteral("/DV1.SAD"), false};
        QCOMPARE(failure(placed), QStringLiteral("1 Nu aveti drept de scriere in folderul %1: ")
                                      .arg(QDir::toNativeSeparators(closed))
                                      + notWritten(placed.path));
        QVERIFY(!QFile::exists(placed.path));
        if (!superuser) {
            QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0755) == 0);
            QCOMPARE(QDir(closed).entryList(QDir::Files), QStringList());
        }
    }

    // A write that was stopped leaves its temporary file: the next write of that name removes it,
    // and the start removes those of every name in both folders.
    void leftoversRemoved()
    {
        QTemporaryDir dir;
        const QString asy = dir.filePath(QStringLiteral("ASY/"));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(asy + QStringLiteral("SAD")));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/System/SAD")));
        // Imitates a write stopped half-way by leaving four bytes under a temporary name; the file
        // is closed when the lambda returns.
        const auto leave = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("half") == 4;
        };
        QVERIFY(leave(asy + QStringLiteral("SAD/DV1.SAD.tmp-k1ll3d")));
        QVERIFY(leave(asy + QStringLiteral("SAD/DV2.SAD.tmp-abc123")));
        QVERIFY(leave(data + QStringLiteral("/System/SAD/DV3.SAD.tmp-zz9zz9")));
        // An ordinary file in the same folder, to show that only names of the temporary form are
        // removed.
        QVERIFY(leave(asy + QStringLiteral("SAD/NOTE.TXT")));
        writeSadBytes(placeSadFile(asy, data, QStringLiteral("DV1")), "whole");
        // Writing DV1 removes the leftover of DV1 alone; that of DV2 may belong to another
        // declaration and waits for the general removal.
        QCOMPARE(QDir(asy + QStringLiteral("SAD")).entryList(QDir::Files),
                 (QStringList{QStringLiteral("DV1.SAD"), QStringLiteral("DV2.SAD.tmp-abc123"), QStringLiteral("NOTE.TXT")}));
        // Counts the files removed in both folders: DV2 under AsyPath and DV3 in the data folder.
        QCOMPARE(removeSadLeftovers(asy, data), 2);
        QCOMPARE(QDir(asy + QStringLiteral("SAD")).entryList(QDir::Files),
                 (QStringList{QStringLiteral("DV1.SAD"), QStringLiteral("NOTE.TXT")}));
        QCOMPARE(QDir(data + QStringLiteral("/System/SAD")).entryList(QDir::Files), QStringList());
        // Without AsyPath only the data folder is left to search, and a second run finds nothing
        // more there.
        QCOMPARE(removeSadLeftovers(QString(), data), 0);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file included below it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSadRules)
#include "tst_sadrules.moc"
