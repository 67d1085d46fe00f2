#include "ReportFixture.h"
#include "support/ShippedData.h"

#include "support/RegisterFixture.h"

#include "reports/logic/RegisterPrintout.h"
#include "reports/logic/ReportFieldStyle.h"
#include "reports/logic/ReportRender.h"

#include <QFontMetrics>
#include <QImage>

#include <QTest>

using namespace tarvix;
using tarvix::test::RegisterFixture;

namespace {

reports::ReportFile shippedRegisters()
{
    return reports::ReportFile::load(test::shippedDefinitionFolder() + QStringLiteral("Registre.xml"));
}

} // namespace

// The two registers built over the shipped Registre.xml and the register fixture's April.
class TestRegisterPrintout : public QObject {
    Q_OBJECT

private slots:
    void registerPages_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected"); // in the order printed
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("packaging, %s", qPrintable(e))
                << engine << int(reports::RegisterKind::Packaging)
                << QStringList{"Firma Test SRL\nAdresa: Str. Unirii 1",
                               "REGISTRUL AMBALAJELOR",
                               "Perioada selectata : 1.4.2024  -   30.04.2024",
                               "Lemn",
                               "AMB-1",
                               "PAL-1",
                               "100.000",
                               "32.000",
                               "LIV-1",
                               "DVE-7",
                               "32.000",
                               "Hartie si carton",
                               "CUT-1",
                               "400.000",
                               "150.000",
                               "CN-1",
                               "Furnizor soft ,  Telefon : 0700"};
            QTest::addRow("goods received, %s", qPrintable(e))
                << engine << int(reports::RegisterKind::GoodsReceived)
                << QStringList{"REGISTRUL BUNURILOR PRIMITE DIN ALT STAT MEMBRU AL UNIUNII EUROPENE",
                               "Perioada selectata : 1.4.2024  -   30.04.2024",
                               "AMB-1",
                               "Ambalaje Italia SRL",
                               "IT",
                               "820.50",
                               "PAL-1",
                               "CUT-1",
                               "400.000",
                               "120.50",
                               "MAT-1",
                               "Furnizor soft ,  Telefon : 0700"};
        }
    }
    void registerPages()
    {
        TARVIX_ENGINE();
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        RegisterFixture f(engine);
        // The period's texts are printed as typed, the dates are what the procedures take.
        const reports::RegisterPeriod april{"1.4.2024", " 30.04.2024", QDate(2024, 4, 1), QDate(2024, 4, 30)};
        reports::RegisterReport report =
            reports::buildRegisterReport(reports::RegisterKind(kind), f.firm, shippedRegisters(), april,
                                         "Firma Test SRL\r\nAdresa: Str. Unirii 1", "Furnizor soft ,  Telefon : 0700");
        const reports::ReportLayout layout(std::move(report.definition), std::move(report.data), QLocale::c());
        QCOMPARE(layout.problems(), QStringList());
        // A line break prints as one, whether written CR LF or LF.
        const QStringList texts =
            test::layoutTexts(layout.pages()).replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
        qsizetype at = 0;
        for (const QString& text : expected) {
            const qsizetype found = texts.indexOf(text, at);
            QVERIFY2(
                found >= 0,
                qPrintable(text + QStringLiteral(" not printed in order in: ") + texts.join(QStringLiteral(" | "))));
            at = found + 1;
        }
        // Rows of other kinds never reach the register.
        QVERIFY(!texts.contains(QStringLiteral("RO-1")));
    }

    // As drawn on the page, a quantity stands at the right of its box and on its row's line,
    // a unit of measure in the middle of its box (the shipped definitions once asked for a
    // left-bottom place by an ambiguous number).
    void alignmentOnTheRenderedPage_data() { test::addEngineRows(); }
    void alignmentOnTheRenderedPage()
    {
        TARVIX_ENGINE();
        RegisterFixture f(engine);
        const reports::RegisterPeriod april{"1.4.2024", "30.04.2024", QDate(2024, 4, 1), QDate(2024, 4, 30)};
        reports::RegisterReport report = reports::buildRegisterReport(reports::RegisterKind::Packaging, f.firm,
                                                                      shippedRegisters(), april, QString(), QString());
        const reports::ReportLayout layout(std::move(report.definition), std::move(report.data), QLocale::c());
        const QList<reports::LayoutPage> pages = layout.pages();
        QVERIFY(!pages.isEmpty());
        constexpr double kDpi = 288;
        const QImage image = reports::pageImage(pages.first(), layout.definition().page, kDpi);
        // The box of an item in the image's pixels, and the ink (dark pixels) inside it, the
        // border left out.
        const auto boxOf = [&](const reports::LayoutItem& item) {
            const double scale = kDpi / 1440.0;
            return QRect(QPoint(qRound(item.rect.left() * scale), qRound(item.rect.top() * scale)),
                         QPoint(qRound(item.rect.right() * scale), qRound(item.rect.bottom() * scale)));
        };
        const auto inkIn = [&](const QRect& box) {
            QRect ink;
            for (int y = box.top() + 6; y <= box.bottom() - 6; ++y)
                for (int x = box.left() + 6; x <= box.right() - 6; ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        ink = ink.united(QRect(x, y, 1, 1));
            return ink;
        };
        int checked = 0;
        for (const reports::LayoutItem& item : pages.first().items) {
            if (!item.field || item.text.isEmpty())
                continue;
            const QString name = item.field->name;
            if (name != QLatin1String("Cantitate_Intrata") && name != QLatin1String("UM"))
                continue;
            const QRect box = boxOf(item);
            const QRect ink = inkIn(box);
            QVERIFY2(ink.isValid(), qPrintable(name + u' ' + item.text));
            // The font measures in twips (one twip to its pixel).
            const double lineHeight =
                (QFontMetrics(reports::fieldFont(item.field->font)).height() + item.field->marginTop) * kDpi / 1440.0;
            // On the row's first line, not at the foot of a taller box.
            QVERIFY2(ink.top() - box.top() < lineHeight, qPrintable(name + u' ' + item.text));
            if (name == QLatin1String("Cantitate_Intrata")) {
                QVERIFY2(ink.left() > box.center().x(), qPrintable(item.text));
                QVERIFY2(box.right() - ink.right() < box.width() / 6, qPrintable(item.text));
            } else {
                QVERIFY2(std::abs(ink.center().x() - box.center().x()) < box.width() / 6, qPrintable(item.text));
            }
            ++checked;
        }
        QVERIFY(checked >= 2);
    }

    // A report name missing from the file stops the build with its error.
    void missingDefinition_data() { test::addEngineRows(); }
    void missingDefinition()
    {
        TARVIX_ENGINE();
        RegisterFixture f(engine);
        const reports::ReportFile other = test::reportFile({"<Name>Altul</Name>"});
        QVERIFY_THROWS_EXCEPTION(reports::ReportDefinitionError,
                                 reports::buildRegisterReport(reports::RegisterKind::Packaging, f.firm, other,
                                                              {"a", "b", QDate(2024, 4, 1), QDate(2024, 4, 30)},
                                                              QString(), QString()));
    }
};

QTEST_MAIN(TestRegisterPrintout)
#include "tst_registerprintout.moc"
