#include "ReportFixture.h"
#include "support/PdfText.h"
#include "reports/logic/ReportRender.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::test::fieldXml;

namespace {

// A stock list: a header with the letterhead picture and the title, a page header of
// captions, one detail per article with its lines as a linked sub-report, a footer whose note
// grows with its text and a page footer "Pagina N din M". The page is 8000 twips tall with
// 500 twips margins: 6600 twips between the top margin and the page footer.
QString stockReport()
{
    return QStringLiteral("<Name>Stoc</Name>"
                          "<Layout><PaperWidth>9000</PaperWidth><PaperHeight>8000</PaperHeight>"
                          "<MarginLeft>500</MarginLeft><MarginTop>500</MarginTop><MarginRight>500</MarginRight>"
                          "<MarginBottom>500</MarginBottom></Layout>"
                          "<Sections>"
                          "<Section><Name>Header</Name><Height>1000</Height><CanGrow>0</CanGrow></Section>"
                          "<Section><Name>Page Header</Name><Height>300</Height></Section>"
                          "<Section><Name>Detail</Name><Height>1500</Height></Section>"
                          "<Section><Name>Footer</Name><Height>600</Height></Section>"
                          "<Section><Name>Page Footer</Name><Height>400</Height></Section>"
                          "</Sections><Fields>")
        + fieldXml("Antet", "Header", "", 0, 0, 2000, 900, "<Picture>logo.bmp</Picture>")
        + fieldXml("Titlu", "Header", "Stocul articolelor", 2500, 0, 4000, 400)
        + fieldXml("Cap_Cod", "Page Header", "Articol", 0, 0, 2000, 300)
        + fieldXml("Cod", "Detail", "Cod", 0, 0, 1500, 300, "<Calculated>-1</Calculated>")
        + fieldXml("Denumire", "Detail", "Denumire", 1500, 0, 4000, 300, "<Calculated>-1</Calculated>")
        + fieldXml("SubLinii", "Detail", "Cod_Articol = Cod", 400, 400, 6000, 250, "<CanGrow>-1</CanGrow>")
        + fieldXml("Nota", "Footer", "Observatii: marfa ramane in antrepozit pana la plecarea ei spre beneficiar", 0, 0,
                   2000, 300, "<CanGrow>-1</CanGrow>")
        + fieldXml("Semnatura", "Footer", "Semnatura", 0, 300, 2000, 300)
        + fieldXml("Pagina", "Page Footer", "Pagina {Page} din {Pages}", 0, 0, 3000, 300,
                   "<PageNumbers>-1</PageNumbers>")
        + QStringLiteral("</Fields>");
}

// The sub-report: captions in its header, one line per row.
QString linesReport()
{
    return QStringLiteral("<Name>Stoc_Linii</Name><Sections>"
                          "<Section><Name>Header</Name><Height>250</Height></Section>"
                          "<Section><Name>Detail</Name><Height>250</Height></Section></Sections><Fields>")
        + fieldXml("Cap_Linie", "Header", "Linie", 0, 0, 1500, 250)
        + fieldXml("Linie", "Detail", "Linie", 0, 0, 1500, 250, "<Calculated>-1</Calculated>")
        + fieldXml("Cantitate", "Detail", "Cantitate", 1500, 0, 1500, 250,
                   "<Calculated>-1</Calculated><Format>#,##0.00</Format><Align>6</Align>")
        + QStringLiteral("</Fields>");
}

// Five articles with 2, 0, 40, 1 and 3 lines; the lines come in another order than the
// articles, as a procedure of the whole request returns them.
struct StockData {
    std::shared_ptr<const ReportRows> articles;
    std::shared_ptr<const ReportRows> lines;
};

StockData stockData()
{
    const int counts[] = {2, 0, 40, 1, 3};
    QList<QVector<QVariant>> articles;
    QList<QVector<QVariant>> lines;
    for (int a = 0; a < 5; ++a)
        articles.append({QStringLiteral("P%1").arg(a + 1), QStringLiteral("Articolul %1").arg(a + 1)});
    for (int l = 1; l <= 40; ++l)
        for (int a = 0; a < 5; ++a)
            if (l <= counts[a])
                lines.append({QStringLiteral("P%1").arg(a + 1),
                              QStringLiteral("L%1-%2").arg(a + 1).arg(l, 2, 10, QLatin1Char('0')), QVariant(l * 1.5)});
    return {test::reportRows({"Cod", "Denumire"}, articles),
            test::reportRows({"Cod_Articol", "Linie", "Cantitate"}, lines)};
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ReportFile m_file;

    std::unique_ptr<ReportLayout> stockLayout()
    {
        const StockData data = stockData();
        ReportData feed;
        feed.main = data.articles;
        feed.attach(QStringLiteral("SubLinii"), m_file.report(QStringLiteral("Stoc_Linii")), data.lines);
        return std::make_unique<ReportLayout>(m_file.report(QStringLiteral("Stoc")), feed,
                                              QLocale(QLocale::Romanian, QLocale::Romania));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(m_dir.filePath(QStringLiteral("logo.bmp")), "BMP"));
        m_file = test::reportFile({stockReport(), linesReport()}, m_dir.path());
    }

    void laysOutBandsSubreportsAndGrowth()
    {
        const auto layout = stockLayout();
        QCOMPARE(layout->problems(), QStringList());
        const QList<LayoutPage> pages = layout->pages();
        QCOMPARE(pages.size(), 4);
        QCOMPARE(layout->pageCount(), 4);

        auto pageOf = [&](const QString& text) {
            for (const LayoutPage& page : pages)
                for (const LayoutItem& item : page.items)
                    if (item.text == text)
                        return page.number;
            return 0;
        };
        // The letterhead picture and the title on the first page only.
        QVERIFY(!pages.first().items.first().picture.isNull());
        QCOMPARE(pageOf(QStringLiteral("Stocul articolelor")), 1);
        // Each article shows its own lines, in their order, and no other article's.
        const QStringList texts = test::layoutTexts(pages);
        const auto first = texts.indexOf(QStringLiteral("P1"));
        QCOMPARE(texts.mid(first, 9),
                 QStringList({"P1", "Articolul 1", "Linie", "L1-01", "1,50", "L1-02", "3,00", "P2", "Articolul 2"}));
        // The sub-report's header once per article with lines: the second, without any, prints
        // no heading row over an empty table.
        QCOMPARE(texts.count(QStringLiteral("Linie")), 4);
        const auto second = texts.indexOf(QStringLiteral("P2"));
        QCOMPARE(texts.mid(second, 4), QStringList({"P2", "Articolul 2", "P3", "Articolul 3"}));
        // The third article's 40 lines break between lines, across three pages.
        QCOMPARE(pageOf(QStringLiteral("L3-04")), 1);
        QCOMPARE(pageOf(QStringLiteral("L3-05")), 2);
        QCOMPARE(pageOf(QStringLiteral("L3-29")), 2);
        QCOMPARE(pageOf(QStringLiteral("L3-30")), 3);
        // Page header and page footer on every page, the footer's note once at the end.
        for (const LayoutPage& page : pages) {
            QStringList pageTexts;
            for (const LayoutItem& item : page.items)
                pageTexts.append(item.text);
            QVERIFY(pageTexts.contains(QStringLiteral("Articol")));
            QVERIFY(pageTexts.contains(QStringLiteral("Pagina %1 din 4").arg(page.number)));
        }
        // The note grew to hold its text and pushed the signature below it.
        const LayoutItem* note = nullptr;
        const LayoutItem* signature = nullptr;
        for (const LayoutItem& item : pages.last().items) {
            if (item.field->name == u"Nota")
                note = &item;
            if (item.field->name == u"Semnatura")
                signature = &item;
        }
        QVERIFY(note && signature);
        QVERIFY(note->rect.height() > 300);
        QVERIFY(signature->rect.top() >= note->rect.bottom());
    }

    void pdfAndHtmlShowTheSamePages()
    {
        const auto layout = stockLayout();
        const QStringList texts = test::layoutTexts(layout->pages());

        const QString html = m_dir.filePath(QStringLiteral("stoc.html"));
        QCOMPARE(writeHtml(*layout, html), 4);
        QFile htmlFile(html);
        QVERIFY(htmlFile.open(QIODevice::ReadOnly));
        const QString markup = QString::fromUtf8(htmlFile.readAll());
        QCOMPARE(markup.count(QStringLiteral("class=\"page\"")), 4);
        QVERIFY(markup.contains(QStringLiteral("data:image/png;base64,")));
        QStringList htmlTexts;
        static const QRegularExpression span(QStringLiteral("<span>(.*?)</span>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        for (auto it = span.globalMatch(markup); it.hasNext();)
            htmlTexts.append(QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText());
        QCOMPARE(htmlTexts, texts);

        const QString pdf = m_dir.filePath(QStringLiteral("stoc.pdf"));
        QCOMPARE(writePdf(*layout, pdf), 4);
        bool missing = false;
        const QStringList pages = test::pdfPages(pdf, &missing);
        if (missing) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("pdftotext (poppler-utils) is missing: scripts/install-deps installs it");
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/install-deps installs it");
        }
        QCOMPARE(pages.size(), 4);
        for (int p = 0; p < 4; ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("Pagina %1 din 4").arg(p + 1)), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(QStringLiteral("Articol")));
        }
        QVERIFY(pages[0].contains(QStringLiteral("Stocul articolelor")));
        QVERIFY(pages[0].contains(QStringLiteral("L3-04")) && !pages[0].contains(QStringLiteral("L3-05")));
        QVERIFY(pages[1].contains(QStringLiteral("L3-05")) && pages[1].contains(QStringLiteral("L3-29")));
        QVERIFY(pages[2].contains(QStringLiteral("L3-30")));
        QVERIFY(pages[3].contains(QStringLiteral("Observatii:")) && pages[3].contains(QStringLiteral("Semnatura")));
        // The PDF's pages have the definition's paper size (9000 x 8000 twips).
        QProcess info;
        info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY(
            QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Page size:       450 x 400 pts")));
        // Within a page the PDF reads in the order of the layout.
        QVERIFY(pages[0].indexOf(QStringLiteral("Articolul 1")) < pages[0].indexOf(QStringLiteral("L1-02")));
        QVERIFY(pages[0].indexOf(QStringLiteral("L1-02")) < pages[0].indexOf(QStringLiteral("Articolul 2")));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
