/*
 * Checks the lookup rules that need neither a window nor a database connection. One half copies a
 * tariff row into a line held in memory and looks at which cells were written and with what type.
 * The other half feeds texts and field lists to QueryScript and compares the SQL or the message
 * that comes back, taking the engine's dialect as an argument. The expected results are written
 * out in full, so a changed blank, quote or line end fails a test.
 */
#include "core/Decimal.h"
#include "database/Dialect.h"
#include "lookup/logic/LookupCopy.h"
#include "lookup/logic/QueryScript.h"

#include <QTest>

#include <stdexcept>

using namespace tarvix;
using namespace tarvix::lookup;

namespace {

// A document line in memory: twelve cells.
class LineTarget : public LookupTarget {
public:
    // Columns run from 0 to 11 and start as invalid QVariants. The tests rely on that start value
    // to tell a cell nobody wrote from one that was written.
    QVector<QVariant> cells = QVector<QVariant>(12);
    QVariant value(int column) const override
    {
        // Columns such as -1 or 12 throw, so a copy aimed at a wrong column ends as an exception
        // in the test and not as a read outside the vector.
        if (column < 0 || column >= cells.size())
            throw std::out_of_range("no column");
        return cells.at(column);
    }
    void setValue(int column, const QVariant& value) override
    {
        // Writing keeps the same bounds, and the line does not grow to fit a column.
        if (column < 0 || column >= cells.size())
            throw std::out_of_range("no column");
        cells[column] = value;
    }
    // A line in memory has no focus to take.
    void takeFocus() override { }
};

// The tariff row of docs/rules.md ("Rates of a tariff row"), the conventional duty given
// ("EX", a rate, or "" for none).
TariffRow tariffRow(const QString& conventional = QStringLiteral("25"))
{
    // Three states come out of one text: "EX" is exempt with no rate, a number is a rate, and a
    // blank is neither. The tests need all three, because exempt is written as 0 and a missing
    // rate as Null.
    auto duty = [](const QString& text) {
        return text == QLatin1String("EX") ? TariffDuty{true, std::nullopt}
                                           : TariffDuty{false, Decimal::fromString(text)};
    };
    TariffRow row;
    row.code = QStringLiteral("02011000000");
    row.start = 2006;
    row.end = 2006;
    row.description = QStringLiteral("Carcase");
    row.conventional = duty(conventional);
    // One preference has a rate, one has nothing and one is exempt. 40X is left out on purpose,
    // since a test asks for it as a preference the tariff lacks.
    row.preferences = {{QStringLiteral("30A"), duty(QStringLiteral("15"))},
                       {QStringLiteral("30B"), TariffDuty{}},
                       {QStringLiteral("30C"), duty(QStringLiteral("EX"))}};
    // No excise is set in this row, and the expected cells show 0 for it.
    row.commission = Decimal::fromString(u"0.5");
    row.vat = Decimal::fromString(u"19");
    row.additionalCode = QStringLiteral("074");
    return row;
}

// A cell's value as the table writes it: a number as its point notation, Null as "-".
QString shown(const QVariant& v)
{
    // Null is tested first, so that it is not turned into a number or an empty text. A rate of 0
    // and a missing rate then read differently: "0" and "-".
    if (v.isNull() || !v.isValid())
        return QStringLiteral("-");
    // The type decides, not the look of the value: the additional code 074 could also be read as a
    // number. Kept as text it shows in quotes with its leading zero; as a number it would show as
    // 74.
    if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString)
        return d->toString();
    return QLatin1Char('"') + v.toString() + QLatin1Char('"');
}

// The values follow the order of the expected lists: duty, commission, VAT, excise, additional
// code. They are set by position, so a changed order in the struct would move the rates to other
// columns.
const TariffRateColumns rateColumns{1, 2, 3, 4, 5};

} // namespace

class TestLookupRules : public QObject {
    Q_OBJECT

private slots:
    // The cells a line's lookup writes under its preference: numbers as numbers (a zero as the
    // integer 0), a rate the tariff gives none of as Null, the additional code as text; a
    // preference the tariff lacks writes nothing.
    void tariffCells_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("conventional");
        QTest::addColumn<QStringList>("expected"); // duty, commission, VAT, excise, additional code
        // RO is not among the row's preferences, yet it is no error: it takes the conventional
        // duty, 25, with the commission of 0.5.
        QTest::newRow("RO") << "RO" << "25" << QStringList{"25", "0.5", "19", "0", "\"074\""};
        // The exemption brings the commission down to 0 along with the duty, although the row has
        // 0.5. VAT stays at 19.
        QTest::newRow("exempt under the preference") << "30C" << "25" << QStringList{"0", "0", "19", "0", "\"074\""};
        // 30B has no rate of its own and the conventional one is blank, so the duty is Null and
        // not 0. The commission is still written, as 0.
        QTest::newRow("no conventional rate at all") << "30B" << "" << QStringList{"-", "0", "19", "0", "\"074\""};
        QTest::newRow("a preference the tariff lacks") << "40X" << "25" << QStringList{"-", "-", "-", "-", "-"};
    }
    void tariffCells()
    {
        QFETCH(QString, preference);
        QFETCH(QString, conventional);
        QFETCH(QStringList, expected);
        auto line = std::make_shared<LineTarget>();
        // Cell 0 plays the line's preference column, which originColumn below points to. The code
        // goes to column 6, clear of the rate columns 1 to 5.
        line->cells[0] = preference;
        LookupRequest request;
        request.tariffMode = true;
        request.target = line;
        request.pairs = {{6, 0}};
        request.ignoreOrigin = false;
        request.originColumn = 0;
        request.rateColumns = rateColumns;
        // An exception is accepted with this one message, so a row other than 40X that throws
        // fails here. The cell checks run after the catch as well: for 40X they show that the copy
        // stopped before it wrote a rate.
        try {
            LookupCopy::tariff(request, tariffRow(conventional));
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("preferinta 40X nu exista in tarif."));
        }
        QStringList got;
        for (int column = 1; column <= 5; ++column)
            got << shown(line->cells.at(column));
        QCOMPARE(got, expected);
        // Column 5 is left out because the additional code has to be text. A Null in the other
        // four must not be typed as text either.
        for (int column = 1; column <= 4; ++column)
            QVERIFY(line->cells.at(column).typeId() != QMetaType::QString);
    }

    // The lookup's copy into a line: a tariff request that ignores the origin, or whose line
    // has no preference, writes the code alone; one with a preference writes the rates too.
    void tariffCopy_data()
    {
        QTest::addColumn<bool>("ignoreOrigin");
        QTest::addColumn<QVariant>("preference");
        QTest::addColumn<bool>("rates");
        // The preference here is the same 30A as in the last row, so the flag alone accounts for
        // the missing rates.
        QTest::newRow("ignores the origin") << true << QVariant(QStringLiteral("30A")) << false;
        QTest::newRow("no preference") << false << QVariant() << false;
        // A single blank counts as no preference. Taken as a code it would be one the tariff
        // lacks, and the copy would throw.
        QTest::newRow("a blank preference") << false << QVariant(QStringLiteral(" ")) << false;
        QTest::newRow("a preference") << false << QVariant(QStringLiteral("30A")) << true;
    }
    void tariffCopy()
    {
        QFETCH(bool, ignoreOrigin);
        QFETCH(QVariant, preference);
        QFETCH(bool, rates);
        auto line = std::make_shared<LineTarget>();
        line->cells[0] = preference;
        LookupRequest request;
        request.tariffMode = true;
        request.target = line;
        request.pairs = {{6, 0}};
        request.ignoreOrigin = ignoreOrigin;
        request.originColumn = 0;
        request.rateColumns = rateColumns;
        LookupCopy::tariff(request, tariffRow());
        // The code is expected in all four rows, since it is written whether or not rates follow.
        QCOMPARE(line->cells.at(6).toString(), QStringLiteral("02011000000"));
        // The duty cell stands for all the rates. It starts invalid, so it is valid exactly when
        // the copy wrote to it; under 30A that is the duty of 15.
        QCOMPARE(line->cells.at(1).isValid(), rates);
        // The 1 picks the column of the found row that is shown after the code, here the
        // description, and the last argument is the separator used for tariffs.
        QCOMPARE(LookupCopy::foundText(LookupCopy::tariffFound(tariffRow()), 1, QStringLiteral("  -  ")),
                 QStringLiteral("VALOARE GASITA: 02011000000  -  Carcase"));
    }

    // The guard names the first keyword of its list that the text holds anywhere.
    void keywordGuard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("plain select") << "SELECT Cod FROM Tari"
                                      << "";
        // The search takes no notice of word limits or case: the "Set" in Data_Setare is enough to
        // report SET. A harmless column name can therefore be refused, and this row pins that
        // down.
        QTest::newRow("SET inside a column name") << "SELECT Data_Setare FROM T"
                                                  << "SET";
        // EXEC is contained in "execute", and the keyword is reported as the list spells it, not
        // as the text does.
        QTest::newRow("EXECUTE is reported as EXEC") << "execute x"
                                                     << "EXEC";
        // DROP stands first in the text, but UPDATE is earlier in the guard's list and is the one
        // named. Reordering that list changes the messages.
        QTest::newRow("the list's order, not the text's") << "DROP x; UPDATE y"
                                                          << "UPDATE";
        // Quotes are not parsed, so a keyword inside a text value counts as well.
        QTest::newRow("inside a quoted text") << "SELECT 'grant' FROM T"
                                              << "GRANT";
        QTest::newRow("OPEN in OPENQUERY") << "SELECT * FROM OPENQUERY"
                                           << "OPEN";
    }
    void keywordGuard()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        // An empty answer means that no keyword was found, so the message is checked for the hits
        // alone.
        QCOMPARE(QueryScript::forbiddenKeyword(text), keyword);
        if (!keyword.isEmpty())
            QCOMPARE(QueryScript::forbiddenMessage(keyword),
                     QStringLiteral("Nu este permis sa rulati comanda :") + keyword);
    }

    // Generated conditions write the typed value as a literal of the column's type, on either
    // engine: a quote or a backslash stays inside its text, a number takes a point, a date its
    // ISO form; a template without the word needs no value.
    void generation_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("where"); // the WHERE part, or the message's second line
        using db::Engine;
        // The quote in O'Brien is doubled, which keeps it inside the literal. The collation makes
        // the comparison ignore case on this engine.
        QTest::newRow("sqlite text") << Engine::Sqlite << "T"
                                     << "= Valoare"
                                     << "O'Brien"
                                     << "WHERE \"Cod\" COLLATE FOLDCASE = 'O''Brien' ";
        // PostgreSQL gets the column name in lower case and a cast to citext for the same
        // case-blind comparison.
        QTest::newRow("postgres text") << Engine::Postgres << "T"
                                       << "= Valoare"
                                       << "O'Brien"
                                       << "WHERE CAST(\"cod\" AS citext) = 'O''Brien' ";
        // The value is a\' OR 1=1 --. Its backslash and its quote are both doubled inside an E''
        // literal, giving a\\'' there. With the backslash left single it would escape the next
        // quote, the literal would end at the one after, and the rest would be read as SQL.
        QTest::newRow("postgres backslash") << Engine::Postgres << "T"
                                            << "LIKE Valoare || '%'"
                                            << "a\\' OR 1=1 --"
                                            << "WHERE CAST(\"cod\" AS citext) LIKE E'a\\\\'' OR 1=1 --' || '%' ";
        // With a comma present the point separates thousands and the comma is the decimal sign:
        // 1.234,5 becomes 1234.5.
        QTest::newRow("sqlite number with a comma") << Engine::Sqlite << "N"
                                                    << "> Valoare"
                                                    << "1.234,5"
                                                    << "WHERE \"Cod\" > 1234.5 ";
        // The blanks around the number are dropped, while its final zero is kept: " -2.50 " gives
        // -2.50.
        QTest::newRow("postgres number") << Engine::Postgres << "N"
                                         << "<= Valoare"
                                         << " -2.50 "
                                         << "WHERE \"cod\" <= -2.50 ";
        // Points mean day first, so 05.03.2024 is 5 March.
        QTest::newRow("sqlite date") << Engine::Sqlite << "D"
                                     << ">= Valoare"
                                     << "05.03.2024"
                                     << "WHERE date(\"Cod\") >= '2024-03-05' ";
        // Hyphens mean month first: 03-05-2024 is 5 March too and gives the same ISO date as the
        // row above.
        QTest::newRow("postgres date") << Engine::Postgres << "D"
                                       << "= Valoare"
                                       << "03-05-2024"
                                       << "WHERE \"cod\" = DATE '2024-03-05' ";
        // The template does not contain the word Valoare, so the empty value is no error, not even
        // for a number column.
        QTest::newRow("no value needed") << Engine::Postgres << "N"
                                         << "IS NULL"
                                         << ""
                                         << "WHERE \"cod\" IS NULL ";
        // A value made of blanks counts as missing when the template asks for one.
        QTest::newRow("value missing") << Engine::Sqlite << "T"
                                       << "= Valoare"
                                       << " "
                                       << " NU ESTE SETATA VALOAREA DE CAUTARE";
        QTest::newRow("no number") << Engine::Sqlite << "N"
                                   << "= Valoare"
                                   << "12a"
                                   << " VALOAREA CAUTATA NU ESTE UN NUMAR";
        // A PostgreSQL text cannot hold a NUL character, so the value is turned down before any
        // SQL is built from it.
        QTest::newRow("text with a NUL") << Engine::Postgres << "T"
                                         << "= Valoare"
                                         << QStringLiteral("AB") + QChar(0) + QStringLiteral("C")
                                         << " VALOAREA CAUTATA CONTINE UN CARACTER NEPERMIS (NUL)";
        // The form is right but the day does not exist, so the calendar is checked as well as the
        // pattern.
        QTest::newRow("no date") << Engine::Postgres << "D"
                                 << "= Valoare"
                                 << "31.02.2024"
                                 << " VALOAREA CAUTATA NU ESTE O DATA";
    }
    void generation()
    {
        QFETCH(db::Engine, engine);
        QFETCH(QString, type);
        QFETCH(QString, condition);
        QFETCH(QString, value);
        QFETCH(QString, where);
        // The field is not ticked to be shown, so no SELECT part is expected and the condition
        // stands alone.
        const QList<QueryField> fields = {
            {QStringLiteral("Cod"), type, QStringLiteral("Proba"), condition, value, false}};
        const QueryScriptResult result = QueryScript::generate(fields, db::Dialect::of(engine));
        if (where.startsWith(QLatin1String("WHERE"))) {
            QVERIFY2(result.ok(), qPrintable(result.error));
            // The leading blank is what remains where the SELECT part would be; selectPart expects
            // the same single blank when there is no condition either.
            QCOMPARE(result.sql, QLatin1Char(' ') + where);
        } else {
            // The message names the column on its first line and ends that line with a carriage
            // return and a line feed.
            QCOMPARE(result.error, QStringLiteral("Pentru coloana: Cod\r\n") + where);
        }
    }

    // The SELECT part: the ticked columns of the first row's table; dates rewritten in the
    // builder's form; nothing ticked and no condition gives a single blank.
    void selectPart()
    {
        const db::Dialect& sqlite = db::Dialect::of(db::Engine::Sqlite);
        // Data_Doc has a condition but no tick, so it must appear in the WHERE part and be absent
        // from the column list.
        QList<QueryField> fields = {
            {QStringLiteral("Cod"), QStringLiteral("T"), QStringLiteral("Proba"), QString(), QString(), true},
            {QStringLiteral("Data_Doc"), QStringLiteral("D"), QStringLiteral("Proba"), QStringLiteral("IS NOT NULL"),
             QStringLiteral("5.3.2024"), false},
            {QStringLiteral("Nr"), QStringLiteral("N"), QStringLiteral("Proba"), QString(), QString(), true},
        };
        const QueryScriptResult result = QueryScript::generate(fields, sqlite);
        QCOMPARE(result.sql,
                 QStringLiteral("SELECT \"Proba\".\"Cod\", \"Proba\".\"Nr\" FROM \"Proba\" "
                                "WHERE date(\"Data_Doc\") IS NOT NULL "));
        // The pair holds the field's position in the list and its new text: field 1 goes from
        // 5.3.2024 to 03-05-2024. The rewriting happens even though IS NOT NULL makes no use of
        // the value.
        QCOMPARE(result.rewrittenValues, (QList<QPair<int, QString>>{{1, QStringLiteral("03-05-2024")}}));
        // The value of Data_Doc is left in place, which shows that a value without a condition
        // adds nothing to the query.
        for (QueryField& f : fields) {
            f.shown = false;
            f.condition.clear();
        }
        QCOMPARE(QueryScript::generate(fields, sqlite).sql, QStringLiteral(" "));
    }

    // Saved queries keep their apostrophes doubled and their names to 50 characters.
    void savedForm()
    {
        QCOMPARE(QueryScript::savedForm(QStringLiteral("WHERE a = 'ABC'")), QStringLiteral("WHERE a = ''ABC''"));
        QCOMPARE(QueryScript::fromSavedForm(QStringLiteral("WHERE a = ''ABC''")), QStringLiteral("WHERE a = 'ABC'"));
        // This text already holds a doubled quote. Saving doubles each one again, giving
        // ''O''''Brien'', and reading halves them, so the round trip must return the text
        // unchanged.
        const QString twice = QStringLiteral("'O''Brien'");
        QCOMPARE(QueryScript::fromSavedForm(QueryScript::savedForm(twice)), twice);
        // A longer name is cut and not refused: 60 characters come back as 50.
        QCOMPARE(QueryScript::savedName(QString(60, QLatin1Char('x'))).size(), 50);
    }
};

// No widget is used here, so a plain core application is enough and the tests can run without a
// display.
QTEST_GUILESS_MAIN(TestLookupRules)
#include "tst_lookuprules.moc"
