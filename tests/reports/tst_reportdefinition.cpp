/*
 * Checks how a report definition written in XML is read, changed in memory and laid out over rows
 * of data, by comparing field values, item texts and the Romanian problem messages. The tests put
 * the XML together from string helpers, get a ReportFile from it, take a ReportDefinition out by
 * name and may alter that copy before they hand it with a ReportData to ReportLayout. Two kinds of
 * failure are kept apart: what is no valid definition throws ReportDefinitionError while it is
 * read, whereas a column, link or picture that cannot be bound is listed in problems() and the
 * layout is still made. The tests share no state, so they can run alone or in another order.
 */
#include "ReportFixture.h"
#include "support/DisplayFormatCases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::test::fieldXml;

namespace {

// The template of the consumption sheet with its two markers where the sheet puts the field
// blocks it writes for each varying column.
const char* const kSheetTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Reports>\r\n<Report>\r\n"
                                   "  <Name>Fisa_DVOT</Name>\r\n"
                                   "  <Sections>\r\n"
                                   "    <Section><Name>Page Header</Name><Height>780</Height></Section>\r\n"
                                   "    <Section><Name>Detail</Name><Height>390</Height></Section>\r\n"
                                   "  </Sections>\r\n  <Fields>\r\n<###STRING_1###><###STRING_2###>  </Fields>\r\n"
                                   "</Report>\r\n</Reports>\r\n";

// The heading and value blocks, line by line as the sheet writes them (CR LF after each line,
// the heading's text a label and a date on two lines).
QString sheetBlocks(int column, int k, const QString& label, const QString& name)
{
    // The left edge moves 780 twips per column: k = 0 gives 4700 and k = 1 gives 5480. The
    // arguments are filled in one after another, so a label that itself held "%3" would be
    // overwritten by the position that follows it.
    const QString heading =
        QStringLiteral("    <Field>\r\n        <Name>Field_%1_Lbl</Name>\r\n        <Section>3</Section>\r\n"
                       "        <Text>%2</Text>\r\n        <Left>%3</Left>\r\n"
                       "        <Width>785</Width>\r\n        <Height>780</Height>\r\n"
                       "        <Align>6</Align>\r\n        <BorderStyle>1</BorderStyle>\r\n"
                       "        <MarginLeft>50</MarginLeft>\r\n        <Font>\r\n"
                       "        <Name>Times New Roman</Name>\r\n        <Size>6.75</Size>\r\n"
                       "        </Font>\r\n    </Field>\r\n")
            .arg(column)
            .arg(label)
            .arg(4700 + 780 * k);
    // The value sits at the same left edge as its heading, which ties the two into one column of
    // the sheet. Its section is the number 0 where the heading has 3; the test later finds them
    // under "Detail" and "Page Header".
    const QString value =
        QStringLiteral("    <Field>\r\n        <Name>Field_%1_Ctl</Name>\r\n        <Section>0</Section>\r\n"
                       "        <Text>%2</Text>\r\n        <Calculated>-1</Calculated>\r\n"
                       "        <Format>#,###.##</Format>\r\n        <Left>%3</Left>\r\n"
                       "        <Width>780</Width>\r\n        <Height>390</Height>\r\n"
                       "        <Align>8</Align>\r\n        <BorderStyle>1</BorderStyle>\r\n"
                       "        <Font>\r\n        <Name>Times New Roman</Name>\r\n"
                       "        <Size>6.75</Size>\r\n        </Font>\r\n    </Field>\r\n")
            .arg(column)
            .arg(name)
            .arg(4700 + 780 * k);
    // Both blocks travel in one string because the template takes them at two different markers.
    // The caller splits at the 0x1E character, so neither label nor name may contain it.
    return heading + QLatin1Char('\x1e') + value;
}

// Gives the text of the first item made from that field, in page order, so for a field repeated
// over many rows only the first one is seen. An empty result means either an item without text or
// no item at all; a test that expects an empty string cannot tell the two apart.
QString itemText(const ReportLayout& layout, const QString& fieldName)
{
    for (const LayoutPage& page : layout.pages())
        for (const LayoutItem& item : page.items)
            if (item.field->name == fieldName)
                return item.text;
    return QString();
}

// One calculated field over one row of one column.
QString oneFieldReport(const QString& text, const QString& more = QString())
{
    // The report is called R and its field Valoare, and the tests look both up by these names.
    // Section "0" is the Detail declared here, as high as the field itself. What comes in through
    // "more" lands inside the field, after its Calculated element.
    return QStringLiteral(
               "<Name>R</Name><Sections><Section><Name>Detail</Name><Height>300</Height></Section></Sections>"
               "<Fields>")
        + fieldXml("Valoare", "0", text, 0, 0, 3000, 300, "<Calculated>-1</Calculated>" + more)
        + QStringLiteral("</Fields>");
}

} // namespace

// Qt Test pairs the slots by name: it calls X_data first and then X once per row. Renaming one of
// a pair without the other leaves QFETCH without its columns. The string in QFETCH's variable name
// and in addColumn must agree as well, and so must their types.
class TestReportDefinition : public QObject {
    Q_OBJECT

private slots:
    void readsTheConsumptionSheetsFieldBlocks()
    {
        QString headings;
        QString values;
        for (int k = 0; k < 2; ++k) {
            // The first round gives column 5 with the heading "05.03.2024" and the data column
            // Consum_1, the second column 6 with "06.03.2024" and Consum_2. The day is padded to
            // two digits, so the field number and the number in the data column's name differ by
            // 4.
            const QStringList blocks =
                sheetBlocks(5 + k, k, QStringLiteral("Consum\r\n%1.03.2024").arg(5 + k, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Consum_%1").arg(k + 1))
                    .split(QLatin1Char('\x1e'));
            headings += blocks[0];
            values += blocks[1];
        }
        // Headings and values are collected separately so that all headings stand before all
        // values in the definition, as the two markers demand.
        const QString xml = QString::fromLatin1(kSheetTemplate)
                                .replace(QStringLiteral("<###STRING_1###>"), headings)
                                .replace(QStringLiteral("<###STRING_2###>"), values);
        // The folder is left empty since no field here names a picture. The report is then asked
        // for in lower case although the definition says Fisa_DVOT: report names are matched
        // without regard to case.
        const ReportFile file = ReportFile::parse(xml.toUtf8(), QString(), QStringLiteral("Fisa_DVOT.xml"));
        const ReportDefinition report = file.report(QStringLiteral("fisa_dvot"));

        const ReportField* heading = report.field(QStringLiteral("Page Header"), QStringLiteral("Field_6_Lbl"));
        QVERIFY(heading);
        // The blocks carry CR LF, but the text is expected with a plain LF. The layout check at
        // the end of this test relies on the same form.
        QCOMPARE(heading->text, QStringLiteral("Consum\n06.03.2024"));
        QCOMPARE(heading->left, 5480);
        QCOMPARE(heading->width, 785);
        QCOMPARE(heading->height, 780);
        // One Align number holds both directions: the heading's 6 reads as right and top, while
        // the 8 of the value field reads as bottom.
        QCOMPARE(heading->align, HorizontalAlign::Right);
        QCOMPARE(heading->verticalAlign, VerticalAlign::Top);
        QVERIFY(heading->border);
        QCOMPARE(heading->marginLeft, 50);
        QCOMPARE(heading->font.family, QStringLiteral("Times New Roman"));
        QCOMPARE(heading->font.points, 6.75);
        QVERIFY(!heading->calculated);

        const ReportField* value = report.field(QStringLiteral("Detail"), QStringLiteral("Field_5_Ctl"));
        QVERIFY(value);
        QVERIFY(value->calculated);
        QCOMPARE(value->text, QStringLiteral("Consum_1"));
        QCOMPARE(value->format, QStringLiteral("#,###.##"));
        QCOMPARE(value->verticalAlign, VerticalAlign::Bottom);

        // Laid out over the sheet's data, each value field shows its column formatted.
        ReportData data;
        // The second column is null on purpose. The first shows the pattern "#,###.##" under the
        // Romanian locale: 1234.567 is rounded to two decimals, with a point between thousands and
        // a comma before the decimals, giving "1.234,57". The null has to come out empty, not as a
        // zero, and without a problem being listed.
        data.main = test::reportRows({"Consum_1", "Consum_2"}, {{QVariant(1234.567), QVariant()}});
        const ReportLayout layout(report, data, QLocale(QLocale::Romanian, QLocale::Romania));
        QCOMPARE(layout.problems(), QStringList());
        QCOMPARE(itemText(layout, QStringLiteral("Field_5_Ctl")), QStringLiteral("1.234,57"));
        QCOMPARE(itemText(layout, QStringLiteral("Field_6_Ctl")), QString());
        QCOMPARE(itemText(layout, QStringLiteral("Field_5_Lbl")), QStringLiteral("Consum\n05.03.2024"));
    }

    void refusesWhatIsNoDefinition_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("message");
        // Wraps the fields in a report that declares no sections. The picture cases below still
        // use "Header", so a section can be named without being declared, and their refusal comes
        // from the picture path alone.
        auto report = [](const QString& fields) {
            return QStringLiteral("<Reports><Report><Name>R</Name><Fields>") + fields
                + QStringLiteral("</Fields></Report></Reports>");
        };
        // The wording of the XML parser is not pinned down: "linia" is already part of the prefix
        // that the test demands of each message, so this row asks just for a refusal that names
        // the file and a line.
        QTest::newRow("not XML") << "<Reports><Report>"
                                 << "linia";
        QTest::newRow("other root") << "<Raport/>"
                                    << "nu <Reports>";
        QTest::newRow("field without name") << report("<Field><Text>x</Text></Field>") << "nu are <Name>";
        QTest::newRow("unknown section") << report(fieldXml("A", "Antet", "x", 0, 0, 10, 10)) << "nu numeste nicio sectiune";
        QTest::newRow("section number out of range")
            << report(fieldXml("A", "7", "x", 0, 0, 10, 10)) << "nu numeste nicio sectiune";
        QTest::newRow("picture above its folder")
            << report(fieldXml("A", "Header", "", 0, 0, 10, 10, "<Picture>../Logo/x.bmp</Picture>")) << "nu se afla in dosarul definitiei";
        QTest::newRow("picture by absolute path")
            << report(fieldXml("A", "Header", "", 0, 0, 10, 10, "<Picture>/etc/x.bmp</Picture>")) << "nu se afla in dosarul definitiei";
        QTest::newRow("picture on a drive")
            << report(fieldXml("A", "Header", "", 0, 0, 10, 10, "<Picture>C:\\x.bmp</Picture>")) << "nu se afla in dosarul definitiei";
        // The second character is the letter O, not a zero. The replacement depends on fieldXml
        // writing the width exactly as "<Width>10"; if that form changed, nothing would be
        // replaced, the definition would be read and the row would fail.
        QTest::newRow("width no number") << report(
            fieldXml("A", "Header", "", 0, 0, 10, 10).replace("<Width>10", "<Width>1O"))
                                         << "nu un numar intreg";
        // Two thousand million still fits a 32-bit int, whose largest value is 2147483647. The
        // refusal therefore has to come from a limit on the measure and not from a failed
        // conversion.
        QTest::newRow("width beyond a page")
            << report(fieldXml("A", "Header", "", 0, 0, 2000000000, 10)) << "nu un numar intreg";
    }

    void refusesWhatIsNoDefinition()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        try {
            // The folder is given so that the picture rows have something to be judged against.
            // The name passed last is what the message must begin with, followed by the line, so
            // that a user can find the faulty place.
            ReportFile::parse(xml.toUtf8(), QStringLiteral("/tmp/defs"), QStringLiteral("bad.xml"));
            QFAIL("the definition was read");
        } catch (const ReportDefinitionError& e) {
            const QString what = QString::fromStdString(e.what());
            QVERIFY2(what.startsWith(QStringLiteral("bad.xml, linia")) && what.contains(message), qPrintable(what));
        }
    }

    // The expected width and height are those of the sheet held upright, also in the landscape
    // rows. Orientation 1 sets portrait and 2 landscape, while 0 and 7 keep what the definition
    // says. Paper 0 and 999 keep its size; in the last row the orientation is changed all the
    // same, so the two values are applied independently.
    void catalogueLayoutValues_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The definition: A5 landscape.
        QTest::newRow("nothing given") << 0 << 0 << true << 8391 << 11906;
        QTest::newRow("portrait A4") << 1 << 9 << false << 11906 << 16838;
        QTest::newRow("landscape A3") << 2 << 8 << true << 16838 << 23811;
        QTest::newRow("letter, orientation kept") << 7 << 1 << true << 12240 << 15840;
        QTest::newRow("unknown paper kept") << 1 << 999 << false << 8391 << 11906;
    }

    void catalogueLayoutValues()
    {
        QFETCH(int, orientation);
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(int, width);
        QFETCH(int, height);
        ReportDefinition report =
            test::reportFile({QStringLiteral("<Name>R</Name><Layout><PaperWidth>8391</PaperWidth>"
                                             "<PaperHeight>11906</PaperHeight><Orientation>Landscape"
                                             "</Orientation></Layout>")})
                .report(QStringLiteral("R"));
        // Changes the page of the report in place, so the definition has to be a copy of its own
        // and not a const reference into the file.
        applyPrinterLayout(report.page, orientation, paper);
        QCOMPARE(report.page.landscape, landscape);
        QCOMPARE(report.page.paperWidth, width);
        QCOMPARE(report.page.paperHeight, height);
        // Turning the sheet is left to pageWidth(): the stored sizes are not swapped for
        // landscape. Landscape A3 keeps 16838 by 23811 and reports a page 23811 wide; portrait A4
        // reports 11906.
        QCOMPARE(report.page.pageWidth(), landscape ? height : width);
    }

    void missingReportAndFileAreReported()
    {
        const ReportFile file = test::reportFile({oneFieldReport(QStringLiteral("A"))});
        QVERIFY(file.hasReport(QStringLiteral("r")));
        QVERIFY_THROWS_EXCEPTION(ReportDefinitionError, file.report(QStringLiteral("Altul")));
        QVERIFY_THROWS_EXCEPTION(ReportDefinitionError, ReportFile::load(QStringLiteral("/nonexistent/Registre.xml")));
    }

    // A definition file is read up to ReportFile::MaxFileBytes; a larger one is refused.
    void definitionFilesHaveALimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal");
        // The two sizes are one byte apart, so the limit itself still belongs to the accepted
        // side. An empty refusal marks the row that must load.
        QTest::newRow("at the limit") << ReportFile::MaxFileBytes << QString();
        QTest::newRow("one byte past it") << ReportFile::MaxFileBytes + 1 << QStringLiteral("are peste 4 MB");
    }
    void definitionFilesHaveALimit()
    {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Mare.xml"));
        // The closing tag of the root is held back so that the filling can go between the last
        // report and the end, where blanks leave the XML well formed. The file at the limit must
        // fail on nothing but its size.
        QByteArray xml = (QStringLiteral("<Reports><Report>") + oneFieldReport(QStringLiteral("A")) + QStringLiteral("</Report>")).toUtf8();
        const QByteArray end = "</Reports>";
        // The filling is what remains after the text so far and the closing tag. If 490 bytes were
        // written and 1000 wanted, the 10 bytes of "</Reports>" leave 500 blanks. The size must be
        // larger than both parts together, which holds for a limit in megabytes.
        xml += QByteArray(size - xml.size() - end.size(), ' ') + end;
        QFile file(path);
        // The count returned by write is compared too, since a short write would quietly test a
        // smaller file. The close that follows flushes the buffer before load opens the same path.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(xml) == size);
        file.close();
        try {
            const ReportFile loaded = ReportFile::load(path);
            QVERIFY2(refusal.isEmpty(), "the definition was read");
            QVERIFY(loaded.hasReport(QStringLiteral("R")));
        } catch (const ReportDefinitionError& e) {
            const QString what = QString::fromStdString(e.what());
            QVERIFY2(!refusal.isEmpty() && what.startsWith(QStringLiteral("Fisierul de definitie a raportului")) && what.contains(refusal),
                     qPrintable(what));
        }
    }

    // A picture of a definition lies in the definition's folder once links are resolved: a
    // link inside the folder that leads out of it is refused like "../".
    void picturesStayInTheDefinitionFolder_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("resolved"); // the path under the folder; empty when refused
        QTest::newRow("picture in the folder") << "logo.bmp" << "logo.bmp";
        // The backslash of a Windows path is read as a folder separator, so the expected result
        // has a forward slash.
        QTest::newRow("picture in a subfolder") << "Logo\\firma.bmp" << "Logo/firma.bmp";
        QTest::newRow("link to a subfolder") << "alias/firma.bmp" << "Logo/firma.bmp";
        // A picture need not exist when the definition is read; just its place is judged. That it
        // is missing comes up later, as a problem of the layout.
        QTest::newRow("picture not there yet") << "Logo/nou.bmp" << "Logo/nou.bmp";
        QTest::newRow("folder linked outside") << "afara/x.bmp" << "";
        QTest::newRow("picture linked outside") << "x.bmp" << "";
        QTest::newRow("missing picture behind a link outside") << "afara/nou.bmp" << "";
        // The link lies in the folder but its target, outside it, does not exist. It must not pass
        // as a picture that is merely not there yet, like Logo/nou.bmp above.
        QTest::newRow("link leading nowhere") << "pierdut.bmp" << "";
    }
    void picturesStayInTheDefinitionFolder()
    {
        QFETCH(QString, picture);
        QFETCH(QString, resolved);
        QTemporaryDir root;
        const QDir top(root.path());
        // Definitii is the definition's folder and Alt its neighbour under the same root, which
        // makes Alt the "outside" that the links lead to.
        QVERIFY(top.mkpath(QStringLiteral("Definitii/Logo")) && top.mkpath(QStringLiteral("Alt")));
        const QDir folder(top.filePath(QStringLiteral("Definitii")));
        // The files are created and left empty. Reading a definition settles where a picture lies
        // and does not need a valid image in it.
        for (const QString& file : {folder.filePath(QStringLiteral("logo.bmp")), folder.filePath(QStringLiteral("Logo/firma.bmp")),
                                    top.filePath(QStringLiteral("Alt/x.bmp"))}) {
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        // The first argument is the target and the second the link. "alias" points back into the
        // folder and must be accepted; "afara" and "x.bmp" leave it through a linked folder and a
        // linked file, two ways that need to be caught separately.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("Logo")), folder.filePath(QStringLiteral("alias"))));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("Alt")), folder.filePath(QStringLiteral("afara"))));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("Alt/x.bmp")), folder.filePath(QStringLiteral("x.bmp"))));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("Alt/lipsa.bmp")), folder.filePath(QStringLiteral("pierdut.bmp"))));
        const QString path = folder.filePath(QStringLiteral("Antet.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("<Reports><Report><Name>R</Name><Fields>")
                    + fieldXml("Antet", "Header", "", 0, 0, 10, 10, "<Picture>" + picture + "</Picture>")
                    + QStringLiteral("</Fields></Report></Reports>"))
                       .toUtf8());
        file.close();
        try {
            const ReportFile loaded = ReportFile::load(path);
            QVERIFY2(!resolved.isEmpty(), "the picture was accepted");
            // The expected path starts from the canonical folder because the temporary directory
            // may itself lie behind a link, as it does on some systems. Comparing with
            // folder.path() would then fail although the picture was resolved correctly. For
            // "alias/firma.bmp" the result names Logo, not alias.
            QCOMPARE(loaded.report(QStringLiteral("R")).fields.first().picture,
                     QDir(QFileInfo(folder.path()).canonicalFilePath()).filePath(resolved));
        } catch (const ReportDefinitionError& e) {
            const QString what = QString::fromStdString(e.what());
            QVERIFY2(resolved.isEmpty() && what.contains(QStringLiteral("nu se afla in dosarul definitiei")), qPrintable(what));
        }
    }

    // A calculated field names a column; any other text is reported and prints nothing, and so
    // is a link condition that is no list of equalities.
    void namesAreBoundNeverEvaluated()
    {
        const ReportFile file =
            test::reportFile({oneFieldReport(QStringLiteral("Cantitate * 2")),
                              QStringLiteral("<Name>S</Name><Fields>")
                                  + fieldXml("L", "Detail", "Linie", 0, 0, 500, 200, "<Calculated>-1</Calculated>")
                                  + QStringLiteral("</Fields>")});
        ReportDefinition report = file.report(QStringLiteral("R"));
        // The sub-report field is made from a copy of the calculated one, so what differs has to
        // be set afterwards: its name, to which the data is attached, its being plain, its text as
        // the link condition and a top of 300, just under the first field's height.
        report.fields.append(report.fields.first());
        report.fields.last().name = QStringLiteral("Sub");
        report.fields.last().calculated = false;
        report.fields.last().text = QStringLiteral("Cod = Cod OR 1 = 1");
        report.fields.last().top = 300;
        ReportData data;
        // Cantitate exists and holds 3, so an evaluated "Cantitate * 2" would print 6. Likewise
        // "OR 1 = 1" would be true for each row and bring in L1. An empty list of texts shows that
        // neither happened.
        data.main = test::reportRows({"Cod", "Cantitate"}, {{QStringLiteral("A"), 3}});
        data.attach(QStringLiteral("Sub"), file.report(QStringLiteral("S")),
                    test::reportRows({"Cod", "Linie"}, {{QStringLiteral("A"), QStringLiteral("L1")}}));
        const ReportLayout layout(report, data);
        QCOMPARE(test::layoutTexts(layout.pages()), QStringList());
        QCOMPARE(layout.problems().size(), 2);
        // The order is part of the check: the link condition is reported before the column of the
        // calculated field, although its field comes second in the report.
        QVERIFY(layout.problems().at(0).contains(QStringLiteral("\"Cod = Cod OR 1 = 1\"")));
        QVERIFY(layout.problems().at(1).contains(
            QStringLiteral("campul Valoare: datele nu au coloana \"Cantitate * 2\"")));
    }

    void listsWhatItCannotBind_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("attachedTo");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("problem");
        // In a link the left name is a column of the sub-report and the right one a column of the
        // main data. The missing name "Lipsa" is therefore blamed on the sub-report's data here
        // and on the report's data in the next row.
        QTest::newRow("sub-report column missing") << "Lipsa = Cod"
                                                   << "Sub"
                                                   << ""
                                                   << "datele subraportului nu au coloana \"Lipsa\"";
        QTest::newRow("main column missing") << "Cod = Lipsa"
                                             << "Sub"
                                             << ""
                                             << "datele raportului nu au coloana \"Lipsa\"";
        QTest::newRow("no such field") << "Cod = Cod"
                                       << "Lipsa"
                                       << ""
                                       << "campul Lipsa: nu exista campul subraportului";
        QTest::newRow("picture missing") << "Cod = Cod"
                                         << "Sub"
                                         << "/nonexistent/logo.bmp"
                                         << "imaginea /nonexistent/logo.bmp";
    }

    void listsWhatItCannotBind()
    {
        QFETCH(QString, link);
        QFETCH(QString, attachedTo);
        QFETCH(QString, picture);
        QFETCH(QString, problem);
        const ReportFile file =
            test::reportFile({oneFieldReport(QStringLiteral("Cod")),
                              QStringLiteral("<Name>S</Name><Fields>")
                                  + fieldXml("L", "Detail", "Linie", 0, 0, 500, 200, "<Calculated>-1</Calculated>")
                                  + QStringLiteral("</Fields>")});
        ReportDefinition report = file.report(QStringLiteral("R"));
        report.fields.first().picture = picture;
        report.fields.append(report.fields.first());
        report.fields.last().name = QStringLiteral("Sub");
        report.fields.last().calculated = false;
        // The copy took the picture along and has to drop it again, so that the missing file is
        // named by one field and the count of a single problem below can hold.
        report.fields.last().picture.clear();
        report.fields.last().text = link;
        ReportData data;
        data.main = test::reportRows({"Cod"}, {{QStringLiteral("A")}});
        data.attach(attachedTo, file.report(QStringLiteral("S")),
                    test::reportRows({"Cod", "Linie"}, {{QStringLiteral("A"), QStringLiteral("L1")}}));
        const ReportLayout layout(report, data);
        QCOMPARE(layout.problems().size(), 1);
        QVERIFY2(layout.problems().first().contains(problem), qPrintable(layout.problems().first()));
        // What is bound still prints; the sub-report only when its link holds.
        const QStringList texts = test::layoutTexts(layout.pages());
        QVERIFY(texts.contains(QStringLiteral("A")));
        // The picture row is the one case whose link is sound, so L1 is expected there and nowhere
        // else. The message doubles as the switch: a new row with a working link needs a problem
        // that starts with "imaginea" or a change here.
        QCOMPARE(texts.contains(QStringLiteral("L1")), problem.startsWith(QStringLiteral("imaginea")));
    }

    // Placeholders of plain fields stay as written: the callers replace them.
    void plainTextIsLiteral()
    {
        ReportDefinition report = test::reportFile({oneFieldReport(QStringLiteral("x"))}).report(QStringLiteral("R"));
        report.fields.first().calculated = false;
        // The data does have columns called Regim and Cantitate, so a replacement would be
        // possible and would show. The field has no PageNumbers either, hence {Page} stays too.
        // Just the CR LF turns into LF.
        report.fields.first().text = QStringLiteral("Regim [Regim]\r\n{Page} [Cantitate]");
        ReportData data;
        data.main = test::reportRows({"Regim", "Cantitate"}, {{QStringLiteral("40"), 2}});
        const ReportLayout layout(report, data);
        QCOMPARE(test::layoutTexts(layout.pages()), QStringList{QStringLiteral("Regim [Regim]\n{Page} [Cantitate]")});
    }

    void detailWithoutRows_data()
    {
        QTest::addColumn<bool>("detailWhenEmpty");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<int>("printed");
        QTest::newRow("letter without data") << true << false << 1;
        QTest::newRow("letter over empty rows") << true << true << 1;
        QTest::newRow("list over empty rows") << false << true << 0;
        QTest::newRow("list without data") << false << false << 0;
    }

    void detailWithoutRows()
    {
        QFETCH(bool, detailWhenEmpty);
        QFETCH(bool, withData);
        QFETCH(int, printed);
        ReportDefinition report = test::reportFile({oneFieldReport(QStringLiteral("x"))}).report(QStringLiteral("R"));
        report.fields.first().calculated = false;
        report.fields.first().text = QStringLiteral("Va rugam sa aprobati cererea");
        report.detailWhenEmpty = detailWhenEmpty;
        ReportData data;
        // Without data the main rows stay unset, while an empty table has columns and no rows.
        // Both must behave alike, with detailWhenEmpty alone deciding whether the text is printed.
        if (withData)
            data.main = test::reportRows({"Cod"}, {});
        const ReportLayout layout(report, data);
        QCOMPARE(test::layoutTexts(layout.pages()).count(QStringLiteral("Va rugam sa aprobati cererea")), printed);
        // One page is made even when the list prints nothing, so the output is not a document
        // without pages.
        QCOMPARE(layout.pageCount(), 1);
    }

    // A report field shows a value as a grid cell does: the one formatter, the same cases.
    void formatsAsTheGrids_data() { test::addDisplayFormatRows(); }

    void formatsAsTheGrids()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        ReportDefinition report =
            test::reportFile({oneFieldReport(QStringLiteral("Valoare"))}).report(QStringLiteral("R"));
        report.fields.first().format = pattern;
        ReportData data;
        // The column is written in lower case while the field's text is "Valoare": column names,
        // too, are bound without regard to case.
        data.main = test::reportRows({"valoare"}, {{value}});
        const ReportLayout layout(report, data, locale);
        QCOMPARE(itemText(layout, QStringLiteral("Valoare")), shown);
    }

    void linksEqualValuesOfEitherType_data()
    {
        QTest::addColumn<QVariant>("main");
        QTest::addColumn<QVariant>("sub");
        QTest::addColumn<bool>("linked");
        QTest::newRow("same text") << QVariant(QStringLiteral("A1")) << QVariant(QStringLiteral("A1")) << true;
        QTest::newRow("texts differ") << QVariant(QStringLiteral("A1")) << QVariant(QStringLiteral("A2")) << false;
        // The key is compared by value and not by its written form: a decimal "1.50" and the
        // double 1.5 belong together.
        QTest::newRow("scale of a number") << test::formatCaseDecimal("1.50") << QVariant(1.5) << true;
        QTest::newRow("number and its text") << QVariant(2) << QVariant(QStringLiteral("2")) << true;
        QTest::newRow("date and ISO text")
            << QVariant(QDate(2024, 3, 5)) << QVariant(QStringLiteral("2024-03-05")) << true;
        QTest::newRow("date and midnight")
            << QVariant(QDate(2024, 3, 5)) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << true;
        QTest::newRow("other day") << QVariant(QDate(2024, 3, 5)) << QVariant(QDate(2024, 3, 6)) << false;
        // Both sides are nulls of the same type and still do not match, as in an SQL join.
        // Otherwise rows without a key would gather under each other.
        QTest::newRow("null matches nothing")
            << QVariant(QMetaType::fromType<QString>()) << QVariant(QMetaType::fromType<QString>()) << false;
    }

    void linksEqualValuesOfEitherType()
    {
        QFETCH(QVariant, main);
        QFETCH(QVariant, sub);
        QFETCH(bool, linked);
        const auto mainRows = test::reportRows({"Cheie"}, {{main}});
        // The extra column in front puts the key at index 1 here and at 0 in the main rows. Were
        // the two index lists mixed up, the test would compare with "x" or reach past the main
        // row's single column.
        const auto subRows = test::reportRows({"Legatura", "Cheie"}, {{QStringLiteral("x"), sub}});
        // The name may stand in brackets on one side and bare on the other. The parsed link is
        // just checked to hold one equality; the index below is given its columns directly.
        const auto link = parseLinkCondition(QStringLiteral("[Cheie] = Cheie"));
        QVERIFY(link && link->size() == 1);
        // The sub-report's key columns come first, then the main report's, in matching order. The
        // index covers the sub-report's rows and is asked with a main row, so one match gives a
        // size of 1.
        const LinkIndex index(*subRows, {1}, {0});
        QCOMPARE(index.rowsFor(*mainRows, 0).size(), linked ? 1 : 0);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated moc code has to be included after
// it, at the very end.
QTEST_MAIN(TestReportDefinition)
#include "tst_reportdefinition.moc"
