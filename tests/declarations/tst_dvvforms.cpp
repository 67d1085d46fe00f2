#include "DvvDesk.h"

#include "support/PdfText.h"
#include "support/PrintDialogScript.h"
#include "support/ShippedData.h"

#include "declarations/logic/ValueDeclarationPrint.h"
#include "reports/logic/ReportRender.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using namespace tarvix::test::dvv;

namespace {

// The locale of the form's worked total: "," grouping, "." decimals.
QLocale dvvLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QStringList dvvPdf(const declarations::DvvPrintout& printout, const QString& path, bool* missing)
{
    const reports::ReportLayout layout(printout.definition, printout.data, dvvLocale());
    if (!layout.problems().isEmpty())
        return layout.problems();
    reports::writePdf(layout, path);
    return pdfPages(path, missing);
}

// The worked values in customs: 1500, 2500.5 and an empty one on the first sheet, 0.004 on the
// second, typed in the complementary pages window.
void typeWorkedValues(QWidget* other)
{
    typeAndLeave(other, QStringLiteral("Val_Factura_valuta_0"), typedNumber(QStringLiteral("1500")));
    typeAndLeave(other, QStringLiteral("Curs_factura_0"), typedNumber(QStringLiteral("1")));
    typeAndLeave(other, QStringLiteral("Valoare_Statistica_1"), typedNumber(QStringLiteral("2500.5")));
    typeAndLeave(other, QStringLiteral("Valoare_Statistica_2"), QString());
    QTest::keyClick(dvvBox(other, QStringLiteral("Curs_factura_0")), Qt::Key_PageDown);
    typeAndLeave(other, QStringLiteral("Val_Factura_valuta_0"), typedNumber(QStringLiteral("0.004")));
    typeAndLeave(other, QStringLiteral("Curs_factura_0"), typedNumber(QStringLiteral("1")));
    QTest::keyClick(dvvBox(other, QStringLiteral("Curs_factura_0")), Qt::Key_PageUp);
}

int standaloneX(const QString& text)
{
    static const QRegularExpression x(QStringLiteral("(?<![\\p{L}\\d.])X(?![\\p{L}\\d])"));
    return int(text.count(x));
}

} // namespace

// The two forms of the value declaration, printed to PDF from the work file as the windows
// left it and read back with pdftotext.
class TestDvvForms : public QObject {
    Q_OBJECT

private slots:
    // Values in customs 1500, 2500.5 and an empty one on the first page and 0.004 on the second,
    // typed in the complementary pages window at 3 lei decimals: two pages, "M2" on each, and
    // the total 4000.504 printed "TOTAL DVV IN LEI : 4,000.50".
    void complementaryPages()
    {
        DvvDesk desk(4, 3);
        QVERIFY(desk.openForGroup());
        click(DvvDesk::shown("Frm_Pagini_Prima"), QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        typeWorkedValues(other);
        QCOMPARE(shownTexts(), QStringList());

        std::optional<declarations::DvvPrintout> printout;
        TARVIX_DB(printout = declarations::otherPagesPrintout(desk.workFile(), shippedDefinitionFolder(), dvvLocale()));
        QVERIFY(printout);
        QTemporaryDir dir;
        bool missing = false;
        const QStringList pages = dvvPdf(*printout, dir.filePath(QStringLiteral("bis.pdf")), &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(pages.size(), 2);
        for (const QString& page : pages) {
            QVERIFY(page.contains(QLatin1String("M2")));
            QVERIFY(page.contains(QStringLiteral("PAGINÃ SUPLIMENTARÃ")));
        }
        QVERIFY(pages.at(1).contains(QLatin1String("TOTAL DVV IN LEI : 4,000.50")));
        QVERIFY(!pages.at(0).contains(QLatin1String("TOTAL DVV")));
        // The second page holds article 4 alone, its rate as the bottom table writes it.
        QVERIFY(pages.at(1).contains(QLatin1String("1.0000 lei")));
        QVERIFY(pages.at(0).contains(QLatin1String("EUR =")));
    }

    // "Tipareste DVV-ul" of the complementary pages with "Print to File (PDF)" chosen in each
    // print dialog: the first page and the complementary pages each in the file typed there,
    // titled by the form's caption, with the figures of the worked values.
    void printedThroughTheDialog()
    {
        DvvDesk desk(4, 3);
        QVERIFY(desk.openForGroup());
        click(DvvDesk::shown("Frm_Pagini_Prima"), QStringLiteral("Cmd_Restul_Paginilor"));
        QWidget* other = DvvDesk::shown("Frm_Pagini_Restul");
        QVERIFY(other);
        typeWorkedValues(other);
        useShippedDefinitions();
        QLocale::setDefault(dvvLocale());
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("dv1.pdf"));
        const QString bis = dir.filePath(QStringLiteral("dv1bis.pdf"));
        PrintDialogScript script({first, bis});
        click(other, QStringLiteral("CmdTipareste"));
        QCOMPARE(shownTexts().join(u'|'), QString());
        QCOMPARE(script.dialogs(), 2);

        bool missing = false;
        const QStringList firstPages = pdfPages(first, &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(firstPages.size(), 1);
        QVERIFY(firstPages.at(0).contains(QStringLiteral("DECLARATIA PENTRU VALOAREA IN VAMA")));
        QVERIFY(firstPages.at(0).contains(QStringLiteral("IMP-1 / 15.03.2024; IMP-2 / 16.03.2024")));
        QCOMPARE(pdfInfo(first, QStringLiteral("Title"), &missing), QStringLiteral("DVV Pagina Primara"));
        const QStringList bisPages = pdfPages(bis, &missing);
        QCOMPARE(bisPages.size(), 2);
        QVERIFY(bisPages.at(1).contains(QLatin1String("TOTAL DVV IN LEI : 4,000.50")));
        QVERIFY(bisPages.at(0).contains(QLatin1String("EUR =")));
        QCOMPARE(pdfInfo(bis, QStringLiteral("Title"), &missing), QStringLiteral("DVV Pagini Complementare"));
    }

    // The first page with "DA" of 7(a), "DA" of 7(b) and "NU" of 8(a) ticked in the window: an
    // "X" in those three boxes only; the date as dd.mm.yyyy and the Romanian letters of the form.
    void firstPage()
    {
        DvvDesk desk(4, 2);
        QWidget* page = desk.openForGroup();
        QVERIFY(page);
        click(page, QStringLiteral("Opt_DA_0"));
        click(page, QStringLiteral("Opt_DA_1"));
        click(page, QStringLiteral("Opt_NU_3"));
        click(page, QStringLiteral("Cmd_Restul_Paginilor"));
        QCOMPARE(shownTexts(), QStringList());

        std::optional<declarations::DvvPrintout> printout;
        TARVIX_DB(printout = declarations::firstPagePrintout(desk.workFile(), shippedDefinitionFolder()));
        QVERIFY(printout);
        QTemporaryDir dir;
        bool missing = false;
        const QStringList pages = dvvPdf(*printout, dir.filePath(QStringLiteral("dv1.pdf")), &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(pages.size(), 1);
        QCOMPARE(standaloneX(pages.at(0)), 3);
        QVERIFY(pages.at(0).contains(QLatin1String("20.03.2024")));
        QVERIFY(pages.at(0).contains(QStringLiteral("CUMPÃRÃTORULUI")));
        QVERIFY(pages.at(0).contains(QStringLiteral("IMP-1 / 15.03.2024; IMP-2 / 16.03.2024")));
    }
};

QTEST_MAIN(TestDvvForms)
#include "tst_dvvforms.moc"
