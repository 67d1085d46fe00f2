/*
 * Checks how filled criterion boxes and a start and end date become a database condition. A shared
 * helper makes the boxes of one view, data rows fill some of them, and each test hands them to
 * buildTagFilter with the period's date column. One result carries four forms of the same choice:
 * SQL with bound values, the period's part alone, a text with literals, and a wording for the
 * user. Text that cannot be read as its box's kind ends in a CriterionError instead. No database
 * is opened; the engine only selects the dialect.
 */
#include "entries/logic/TagFilter.h"

#include "database/Dialect.h"

#include <QTest>

using namespace tarvix;
using entries::CriterionBox;

namespace {

using Filled = QHash<QString, QString>;

// The criterion boxes of the stock of entries view in its order, holding what `filled` gives
// them (box name to text); the others empty.
QList<CriterionBox> stockBoxes(const Filled& filled)
{
    // Order matters here, since the expected conditions run backwards through this list: Cod_Vama,
    // the twelfth box, comes before DV_Numar, the second. In a tag, the letter before the first
    // underscore chooses how the text is read and the rest is the table, so DV_Data with
    // D_Magazie_Antet becomes Magazie_Antet.DV_Data compared with a date.
    const QList<std::pair<const char*, const char*>> boxes = {
        {"Art_DV", "N_Magazie_Continut"},
        {"DV_Numar", "T_Magazie_Antet"},
        {"DV_Data", "D_Magazie_Antet"},
        {"Document_Pozitia", "N_Magazie_Continut"},
        {"Document_Numar", "T_Magazie_Continut"},
        {"Document_Data", "D_Magazie_Continut"},
        {"Cod_MA_PF", "T_Magazie_Continut"},
        {"Cod_Magazie", "T_Magazie_Continut"},
        {"Cod_Intrare", "T_Magazie_Continut"},
        {"Provenienta", "T_Magazie_Antet"},
        {"Cod_Furnizor", "T_Magazie_Antet"},
        {"Cod_Vama", "T_Magazie_Antet"},
        {"Regim", "X_Magazie_Antet"}, // a kind letter that is none of T, N, D
    };
    // Each box labelled by its name in words ("DV Numar").
    QList<CriterionBox> result;
    // A name absent from `filled` yields an empty string, so its box stays empty. A key in
    // `filled` that matches no box is dropped silently, so a row's keys must be spelled as in the
    // list.
    for (const auto& [name, tag] : boxes)
        result << CriterionBox{QLatin1String(name), QLatin1String(tag), filled.value(QLatin1String(name)),
                               QString::fromLatin1(name).replace(u'_', u' ')};
    return result;
}

} // namespace

// The criteria builder: which boxes make a condition, in which order, with which bound values,
// and the period.
class TestTagFilter : public QObject {
    Q_OBJECT

private slots:
    // In each row "sql" is the whole condition, period included, while "period" repeats only the
    // date part and is empty when neither date is given.
    void conditions_data()
    {
        QTest::addColumn<Filled>("filled");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("period");
        const QDate jan1(2005, 1, 1);
        const QDate dec31(2005, 12, 31);
        // Later boxes stand first; the period follows.
        QTest::newRow("two boxes and the start")
            << Filled{{"DV_Numar", "1234"}, {"Cod_Vama", "ROCT"}} << "01.01.2005"
            << ""
            << "Magazie_Antet.Cod_Vama = ? AND Magazie_Antet.DV_Numar = ? AND Magazie_Antet.Document_Data >= ?"
            << QVariantList{"ROCT", "1234", jan1} << "Magazie_Antet.Document_Data >= ?";
        QTest::newRow("end only") << Filled{} << ""
                                  << "31.12.2005"
                                  << "Magazie_Antet.Document_Data <= ?" << QVariantList{dec31}
                                  << "Magazie_Antet.Document_Data <= ?";
        // Both bounds are inclusive, and the start is bound before the end to match the order of
        // the placeholders.
        QTest::newRow("both dates") << Filled{} << "01.01.2005"
                                    << "31.12.2005"
                                    << "Magazie_Antet.Document_Data >= ? AND Magazie_Antet.Document_Data <= ?"
                                    << QVariantList{jan1, dec31}
                                    << "Magazie_Antet.Document_Data >= ? AND Magazie_Antet.Document_Data <= ?";
        // The typed text "7" is bound as a number, and a lone condition carries no trailing AND
        // although no period follows it.
        QTest::newRow("a number, no closing AND") << Filled{{"Art_DV", "7"}} << ""
                                                  << ""
                                                  << "Magazie_Continut.Art_DV = ?" << QVariantList{7} << "";
        QTest::newRow("a date") << Filled{{"DV_Data", "15.03.2005"}} << ""
                                << ""
                                << "Magazie_Antet.DV_Data = ?" << QVariantList{QDate(2005, 3, 15)} << "";
        QTest::newRow("a quote stays a value") << Filled{{"Cod_Furnizor", "O'Neil"}} << ""
                                               << ""
                                               << "Magazie_Antet.Cod_Furnizor = ?" << QVariantList{"O'Neil"} << "";
        // A single blank counts as an empty box, but two blanks are a value and are bound
        // unchanged. Regim holds 40 yet adds nothing, because its tag letter X is not a known
        // kind.
        QTest::newRow("blank, two blanks, other letter")
            << Filled{{"Cod_Vama", " "}, {"Provenienta", "  "}, {"Regim", "40"}} << ""
            << ""
            << "Magazie_Antet.Provenienta = ?" << QVariantList{"  "} << "";
        QTest::newRow("nothing") << Filled{} << ""
                                 << ""
                                 << "" << QVariantList{} << "";
    }
    void conditions()
    {
        QFETCH(Filled, filled);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, period);
        // Both engines must give the same text, with ? as the placeholder in each.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const entries::TagFilter f = entries::buildTagFilter(db::Dialect::of(engine), stockBoxes(filled), start,
                                                                 end, QStringLiteral("Magazie_Antet.Document_Data"));
            QCOMPARE(f.condition.sql, sql);
            // A failed QCOMPARE leaves the function, so the indexing below runs only when both
            // lists are equally long.
            QCOMPARE(f.condition.params.size(), params.size());
            // Values are compared as text: the row's integer 7 matches any bound type that prints
            // as 7, and dates compare in ISO form.
            for (int i = 0; i < params.size(); ++i)
                QCOMPARE(f.condition.params[i].toString(), params[i].toString());
            QCOMPARE(f.period.sql, period);
            QCOMPARE(f.isEmpty(), sql.isEmpty());
        }
    }

    // The text form shows every value as a literal, a quote inside doubled.
    void textForm()
    {
        // The number stands bare while the string is quoted, and DV_Numar precedes Art_DV because
        // later boxes come first here too.
        const entries::TagFilter f = entries::buildTagFilter(db::Dialect::of(db::Engine::Postgres),
                                                             stockBoxes({{"DV_Numar", "12'3"}, {"Art_DV", "7"}}), "",
                                                             "", QStringLiteral("Magazie_Antet.Document_Data"));
        QCOMPARE(f.conditionText, QStringLiteral("Magazie_Antet.DV_Numar = '12''3' AND Magazie_Continut.Art_DV = 7"));
    }

    // The condition in the user's words: each box by its label in the condition's order, dates
    // as the user writes them, then the period; the same on both engines.
    void words_data()
    {
        QTest::addColumn<Filled>("filled");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("words");
        QTest::newRow("two boxes and the start")
            << Filled{{"DV_Numar", "1234"}, {"Cod_Vama", "ROCT"}} << "01.01.2005" << ""
            << "Cod Vama = ROCT, DV Numar = 1234, Perioada de la 01.01.2005";
        // Typed forms are normalised: the ISO date, the one-digit day and month and the slashes
        // all come out as dd.mm.yyyy, and the blanks around 7 are gone.
        QTest::newRow("a date, a number, both ends")
            << Filled{{"DV_Data", "2005-03-15"}, {"Art_DV", " 7 "}} << "1.1.2005" << "31/12/2005"
            << "DV Data = 15.03.2005, Art DV = 7, Perioada de la 01.01.2005 pana la 31.12.2005";
        QTest::newRow("end only") << Filled{} << "" << "31.12.2005" << "Perioada pana la 31.12.2005";
        // Unlike in the text form, the quote is not doubled, as these words are for reading and
        // not for SQL.
        QTest::newRow("a quote as typed") << Filled{{"Cod_Furnizor", "O'Neil"}} << "" << "" << "Cod Furnizor = O'Neil";
        QTest::newRow("nothing") << Filled{} << "" << "" << "";
    }
    void words()
    {
        QFETCH(Filled, filled);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, words);
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            QCOMPARE(entries::buildTagFilter(db::Dialect::of(engine), stockBoxes(filled), start, end,
                                             QStringLiteral("Magazie_Antet.Document_Data"))
                         .conditionWords,
                     words);
    }

    // A number or date that does not read is refused, naming its column and, to the user, its
    // box by its label and the form expected; it never reaches the SQL.
    void unreadableValues_data()
    {
        QTest::addColumn<Filled>("filled");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("number") << Filled{{"Art_DV", "7 OR 1=1"}} << ""
                                << "Art_DV" << "Valoare nerecunoscuta in : Art DV (se asteapta un numar)";
        // The form is right but February has no 31st, so the day itself must exist.
        QTest::newRow("date") << Filled{{"DV_Data", "31.02.2005"}} << ""
                              << "DV_Data" << "Valoare nerecunoscuta in : DV Data (se asteapta o data zz.ll.aaaa)";
        // The period has no box of its own: the error names the date column passed to the builder,
        // and the user reads "Perioada" instead of a label.
        QTest::newRow("period") << Filled{} << "ieri"
                                << "Document_Data" << "Valoare nerecunoscuta in : Perioada (se asteapta o data zz.ll.aaaa)";
    }
    void unreadableValues()
    {
        QFETCH(Filled, filled);
        QFETCH(QString, start);
        QFETCH(QString, named);
        QFETCH(QString, refusal);
        try {
            entries::buildTagFilter(db::Dialect::of(db::Engine::Sqlite), stockBoxes(filled), start, "",
                                    QStringLiteral("Magazie_Antet.Document_Data"));
            // Reached only if the builder did not throw; QFAIL records the failure and returns
            // from the test.
            QFAIL("accepted");
        } catch (const entries::CriterionError& e) {
            // Only the end of the message is fixed, so the text before the column name may vary;
            // the full message is printed on failure.
            QVERIFY2(QString::fromStdString(e.what()).endsWith(named), e.what());
            QCOMPARE(entries::criterionRefusal(e), refusal);
        }
    }
};

// The guiless main suffices because nothing here makes a widget. The moc include after it is
// needed since the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTagFilter)
#include "tst_tagfilter.moc"
