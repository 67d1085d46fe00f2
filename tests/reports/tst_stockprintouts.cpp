/*
 * Builds the stock and guarantee printouts and reads back the texts they print. The stock of
 * entries runs against a database on each engine: a fixture fills it, one consumption row is
 * added, and a selection made from criterion boxes goes to buildEntriesStock(). The stock card and
 * the guarantee letters get their rows and totals in a snapshot filled by hand. Each builder
 * returns a BuiltReport, whose caption, export name and Excel sources are checked directly and
 * whose printed texts come from printoutTexts(). The last slot checks the registered codes.
 */
#include "PrintoutSession.h"

#include "database/Dialect.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/StockPrintouts.h"
#include "reports/logic/ReportRegistration.h"
#include "support/DeliveryFixture.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::db::Engine;

namespace {

using BoxTexts = QHash<QString, QString>;

// The delivery LIV-1's first line (PF-1) took 90 KG and 1.5 KG of waste of MAT-1 from IMP-1/1: 2408.5
// of its 2500 remain.
void consumeFromFirstLine(const test::DeliveryFixture& f)
{
    const db::DeliveryKey d = test::DeliveryFixture::deliveryKey();
    const db::EntryLineKey line = test::EntryFixture::lineKey(1);
    // The placeholders are filled in the order of the column list: four values for the delivery
    // key, then five for the entry line, store first. The amounts stand in the SQL itself;
    // entriesStock() looks for them and for what they leave, so change both together.
    f.firm.exec(
        QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                       "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_UM, Consum_Cantitate, "
                       "Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, "
                       "Consum_Document_Numar, Consum_Document_Data, Consum_Document_Pozitia, Consum_Rata) "
                       "VALUES (?, ?, ?, ?, 'PF-1', 'MAT-1', 'KG', 90, 1.5, ?, ?, ?, ?, ?, 100)"),
        {d.Document_Numar, d.Document_Data, d.Cod_Magazie_Sursa, d.Cod_Intrare_Sursa, line.Cod_Magazie,
         line.Cod_Intrare, line.Document_Numar, line.Document_Data, line.Document_Pozitia});
}

// The stock view's selection over its criterion boxes, as its "Afiseaza Stoc" builds it.
entries::StockSelection viewSelection(const db::Dialect& dialect, const BoxTexts& texts, bool onlyConsumed)
{
    QList<entries::CriterionBox> boxes;
    // Each known criterion gets a box, filled or not: value() gives an empty text for a name the
    // test did not set, and such a box must not narrow the selection. A misspelled name in texts
    // is therefore ignored without a sign.
    for (const entries::StockCriterion& c : entries::stockCriteria())
        boxes << entries::CriterionBox{c.name, c.tag, texts.value(c.name), c.label};
    return entries::stockSelection(dialect, boxes, QString(), QString(), onlyConsumed);
}

// True when first prints and second comes later or does not print at all; a missing first gives
// false. Only the first occurrence of each text counts. A caller that needs second to be there
// must check that separately.
bool printedBefore(const QStringList& texts, const QString& first, const QString& second)
{
    const qsizetype a = texts.indexOf(first);
    const qsizetype b = texts.indexOf(second);
    return a >= 0 && (b < 0 || a < b);
}

} // namespace

// The stock printouts: the stock of entries over the view's typed selection (values bound, no
// selection meaning every entry) on both engines, the stock card and the guarantee letters
// over the rows their windows hand over.
class TestStockPrintouts : public QObject {
    Q_OBJECT

private slots:
    void entriesStock_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("viewSelected"); // false: the view hands no selection
        // QFETCH needs the alias: as a macro it would split QHash<QString, QString> at the comma
        // into two arguments.
        QTest::addColumn<BoxTexts>("boxes");
        QTest::addColumn<bool>("onlyConsumed");
        QTest::addColumn<QStringList>("articles");
        QTest::addColumn<bool>("consumption");
        QTest::addColumn<QString>("filter"); // the header's filter line, in the user's words
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            // Both engines get the same four rows; the engine's name in front tells which one
            // failed.
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            QTest::addRow("%s every entry", e.constData())
                << engine << false << BoxTexts() << false << QStringList{"MAT-1", "MAT-2", "MAT-3"} << true
                << "Filtru: toate intrarile";
            // Nothing was taken from MAT-2, so LIV-1 must not print.
            QTest::addRow("%s one article", e.constData())
                << engine << true << BoxTexts{{"Cod_MA_PF", "MAT-2"}} << false << QStringList{"MAT-2"} << false
                << "Filtru: Cod MA / PF = MAT-2";
            // The box alone would admit the lines of store M1; onlyConsumed then leaves MAT-1, the
            // line consumeFromFirstLine() took from.
            QTest::addRow("%s consumed from", e.constData())
                << engine << true << BoxTexts{{"Cod_Magazie", "M1"}} << true << QStringList{"MAT-1"} << true
                << "Filtru: Magazie = M1, doar inregistrarile de unde s-a consumat";
            // Pasted into the SQL, this value would read DV_Numar = '1' OR '1'='1', true for each
            // line, and the articles would all print. Bound, it is a number no declaration has, so
            // nothing is found, while the filter line still shows it as typed.
            QTest::addRow("%s quote in a value", e.constData())
                << engine << true << BoxTexts{{"DV_Numar", "1' OR '1'='1"}} << false << QStringList() << false
                << "Filtru: DV Numar = 1' OR '1'='1";
        }
    }
    void entriesStock()
    {
        // Supplies the variable engine that the fixture below is made with.
        TARVIX_ENGINE();
        QFETCH(bool, viewSelected);
        QFETCH(BoxTexts, boxes);
        QFETCH(bool, onlyConsumed);
        QFETCH(QStringList, articles);
        QFETCH(bool, consumption);
        QFETCH(QString, filter);
        TARVIX_DB({
            test::DeliveryFixture f(engine);
            consumeFromFirstLine(f);
            const entries::StockSelection selection =
                viewSelected ? viewSelection(f.firm.dialect(), boxes, onlyConsumed) : entries::StockSelection();
            const BuiltReport built = entries::buildEntriesStock(selection, test::printoutSession());
            QCOMPARE(built.caption, QStringLiteral("Stoc_Intrari"));
            QCOMPARE(built.exportBaseName, QStringLiteral("Stoc_Intrari"));
            // "Exporta Excel": the entry lines, then the consumption rows.
            QCOMPARE(built.excelSources.size(), 2);
            QCOMPARE(built.excelSources[0]->rowCount(), articles.size());
            QCOMPARE(built.excelSources[0]->fieldCount(), 33);
            QCOMPARE(built.excelSources[1]->fieldCount(), 17);
            QStringList problems;
            const QStringList texts = test::printoutTexts(built, &problems);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

            QCOMPARE(entries::entriesStockFilterLine(selection), filter);
            QVERIFY2(texts.contains(filter), qPrintable(texts.join(u'\n')));
            for (const QString& article : {QStringLiteral("MAT-1"), QStringLiteral("MAT-2"), QStringLiteral("MAT-3")})
                QCOMPARE(texts.contains(article), articles.contains(article));
            // The consumption row prints under the line it took from, before the next line.
            QCOMPARE(texts.contains(QStringLiteral("LIV-1")), consumption);
            if (consumption) {
                // The consumption belongs between its own line and the next. In the "consumed
                // from" row MAT-2 does not print, and the second check passes because
                // printedBefore() accepts a missing second text.
                QVERIFY(printedBefore(texts, QStringLiteral("MAT-1"), QStringLiteral("LIV-1")));
                QVERIFY(printedBefore(texts, QStringLiteral("LIV-1"), QStringLiteral("MAT-2")));
                // Quantities print with four decimals, a comma before them and a point for
                // thousands. The waste counts as used up too: 2500 - 90 - 1.5 = 2408.5.
                QVERIFY2(texts.contains(QStringLiteral("90,0000")) && texts.contains(QStringLiteral("2.408,5000")),
                         qPrintable(texts.join(u'|')));
            }
            for (const char* frame : {"STOC_INTRARI", "ion / PC-7", "Furnizor Soft ,  Telefon : 021 000 000"})
                QVERIFY2(texts.contains(QLatin1String(frame)), frame);
        });
    }

    // The stock card: texts copied as the window shows them, the entries and the outputs of
    // its two lists (the outputs list empty here), the article code in the caption.
    void stockCard()
    {
        entries::StockCardSnapshot card;
        card.articleCode = QStringLiteral("MAT-1");
        card.articleLine = QStringLiteral("MAT-1 - Tabla laminata (KG)");
        // The totals are ready-made texts and print as they stand, with two decimals. The row
        // figures below are numbers the printout formats itself, so 2500 comes out as 2.500,0000.
        card.totalStock = QStringLiteral("2.410,00");
        card.selectionStock = QStringLiteral("2.500,00");
        // Printed unchanged after "Filtru: ", unlike the stock of entries, which puts its filter
        // in the user's words.
        card.condition = QStringLiteral("Cod_MA_PF = 'MAT-1'");
        card.entries =
            test::listRows({"Document_Numar", "Document_Data", "Cod_Magazie", "Cod_Intrare", "DV_Numar", "DV_Data",
                            "UM", "Cantitate", "Cantitate_ramasa"},
                           {{"IMP-1", QDate(2024, 3, 15), "M1", "MA", "10234", QDate(2024, 3, 20), "KG", 2500, 2410}});
        // There are no rows but the field names stay, so the outputs are still a result set and
        // the second Excel source.
        card.outputs =
            test::listRows({"Document_Numar", "Document_Data", "PF_Obtinut", "Consum_Document_Numar",
                            "Consum_Document_Data", "Consum_UM", "Consum_Cantitate", "Consum_Cantitate_Rebuturi"},
                           {});
        const BuiltReport built = entries::buildStockCard(card, test::printoutSession());
        QCOMPARE(built.caption, QStringLiteral("Fisa_Magazie_MAT-1"));
        QCOMPARE(built.exportBaseName, QStringLiteral("Fisa_Magazie_MAT-1"));
        // Comparing shared pointers asks for the very same result sets, entries first, not for
        // copies with equal rows.
        QCOMPARE(built.excelSources, (QList<std::shared_ptr<const db::ResultSet>>{card.entries, card.outputs}));
        QStringList problems;
        const QStringList texts = test::printoutTexts(built, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // contains() on a string list looks for a whole printed text, not a part of one, so each
        // string must match exactly.
        for (const char* text :
             {"FISA_MAG", "MAT-1 - Tabla laminata (KG)", "2.410,00", "2.500,00", "Filtru: Cod_MA_PF = 'MAT-1'", "IMP-1",
              "15.03.2024", "2.500,0000", "INTRARI", "IESIRI", "Furnizor Soft ,  Telefon : 021 000 000"})
            QVERIFY2(texts.contains(QLatin1String(text)), qPrintable(QLatin1String(text) + u'\n' + texts.join(u'\n')));
        // The outputs' captions print, no row under them.
        QVERIFY(printedBefore(texts, QStringLiteral("IESIRI"), QStringLiteral("Consum")));
    }

    // The guarantee letters against the open declarations; a window whose lists have no rows
    // hands none and the printout prints its header alone.
    void guarantees_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("rows") << true;
        QTest::newRow("no rows") << false;
    }
    void guarantees()
    {
        QFETCH(bool, withRows);
        GuaranteeSnapshot g;
        // The totals agree with each other, 50000 - 2200.22 = 47799.78, but reach the builder as
        // texts. They are set outside the branch below because they must print with or without
        // rows.
        g.totalLetters = QStringLiteral("50.000,00");
        g.stillNeeded = QStringLiteral("2.200,22");
        g.available = QStringLiteral("47.799,78");
        if (withRows) {
            g.letters = test::listRows({"SG_Numar", "SG_Data_Inceput", "SG_Data_Sfirsit", "SG_Banca", "SG_Suma"},
                                       {{"SG-1", QDate(2024, 1, 1), QDate(2024, 12, 31), "Banca Test", 50000}});
            // The guarantee is given as text here, the letter's sum above as a number; the builder
            // has to take both.
            g.declarations =
                test::listRows({"DV_Numar", "DV_Data", "Cod_Vama", "Regim", "Termen", "Garantie"},
                               {{"10234", QDate(2024, 3, 20), "ROBV0300", "51", QDate(2024, 4, 19), "2200.22"}});
        }
        const BuiltReport built = buildGuaranteeDvot(g, test::printoutSession());
        QCOMPARE(built.caption, QStringLiteral("SG-DVOT"));
        QCOMPARE(built.exportBaseName, QStringLiteral("SG-DVOT"));
        QCOMPARE(built.excelSources.size(), 2);
        if (withRows)
            QCOMPARE(built.excelSources, (QList<std::shared_ptr<const db::ResultSet>>{g.letters, g.declarations}));
        const QStringList texts = test::printoutTexts(built);
        for (const char* text : {"SG - DVOT", "50.000,00", "2.200,22", "47.799,78", "ion / PC-7"})
            QVERIFY2(texts.contains(QLatin1String(text)), qPrintable(QLatin1String(text) + u'\n' + texts.join(u'\n')));
        // Without rows these two checks turn round: neither the letter nor the declaration may
        // print.
        QCOMPARE(texts.contains(QStringLiteral("SG-1")), withRows);
        QCOMPARE(texts.contains(QStringLiteral("10234")), withRows);
        // The letters print in the header, before the declarations.
        if (withRows)
            QVERIFY(printedBefore(texts, QStringLiteral("SG-1"), QStringLiteral("10234")));
    }

    // The printouts are registered under their codes (found in any letter case), the stock
    // printouts by the entries; one whose request carries no snapshot of its window fails with a
    // message naming it.
    void registration()
    {
        // Registries of the test's own, so the result does not depend on what was registered
        // elsewhere.
        BuiltInReports builtIns;
        db::ProcedureRegistry procedures;
        registerAllReports(procedures, builtIns);
        entries::registerStockPrintouts(builtIns);
        QVERIFY(procedures.contains(QStringLiteral("rep_taxare_total_dv")));
        for (const char* code : {"fisa_magazie", "STOC_INTRARI", "DVOT-SG", "DECONT_ARAD", "CERERE_DVOT", "CERERE_DVE",
                                 "cerere_imp", "CERERE_ADTM", "AUTORIZATIE_ADTM"})
            QVERIFY2(builtIns.find(QLatin1String(code)), code);
        const ReportRequest request = ReportRequest::builtIn(QStringLiteral("cerere_imp"));
        // The try block lets the message be compared as well as the type. QFAIL is reached only if
        // the builder returns; an exception of another type is not caught here and fails the test.
        try {
            (*builtIns.find(request.code))(request, test::printoutSession());
            QFAIL("built a request without its snapshot");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Tiparirea cerere_imp nu a primit datele ferestrei care a cerut-o."));
        }
    }
};

QTEST_MAIN(TestStockPrintouts)
#include "tst_stockprintouts.moc"
