/*
 * Checks how ProcedureParameters turns the loosely typed values of a procedure call into texts,
 * dates, numbers, decimal counts and flags, and how it words its refusals. Each data row names a
 * reader, a value and the expected text. readParameter calls that reader and folds its result or
 * its DbError into one string, so results and refusals pass through the same comparison. A
 * separate test covers the way back, where an output value is written into the caller's list.
 */
#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/procedures/ProcedureParameters.h"

#include <QDateTime>
#include <QTest>

using tarvix::Decimal;
using tarvix::db::DbError;
using tarvix::db::ProcedureParameters;

namespace {

// What one reader makes of parameter 2 of procedure P_Test given `value`: its result as text
// (a date as yyyy-MM-dd, a number in point notation, "-" for nothing), or the refusal's words.
QString readParameter(const QString& reader, const QVariant& value)
{
    // The value sits at index 1 behind a filler, so a refusal that says "parametrul 2" proves that
    // the zero-based index is reported counted from one. The list is a named variable because
    // ProcedureParameters works on the caller's list, which has to outlive it.
    QVariantList params{QStringLiteral("first"), value};
    const ProcedureParameters p(QStringLiteral("P_Test"), params);
    try {
        if (reader == QLatin1String("text"))
            return p.text(1);
        // The name given here ends up in the refusal, as in "lipseste codul (parametrul 2)".
        // Readers that take no name are refused with the number alone.
        if (reader == QLatin1String("requiredText"))
            return p.requiredText(1, u"codul");
        if (reader == QLatin1String("optionalDate")) {
            // An absent date becomes "-", which keeps "nothing given" apart from a refusal, whose
            // text starts with "refused: ".
            const auto date = p.optionalDate(1);
            return date ? date->toString(Qt::ISODate) : QStringLiteral("-");
        }
        if (reader == QLatin1String("date"))
            return p.date(1, u"data documentului").toString(Qt::ISODate);
        if (reader == QLatin1String("optionalNumber")) {
            // The number is compared as the Decimal's own text, not as a double, so the scale
            // counts too: "-12.50" must not come back as "-12.5".
            const auto number = p.optionalNumber(1);
            return number ? number->toString() : QStringLiteral("-");
        }
        if (reader == QLatin1String("number"))
            return p.number(1, u"cursul").toString();
        if (reader == QLatin1String("decimals"))
            return QString::number(p.decimals(1));
        if (reader == QLatin1String("flag"))
            return p.flag(1) ? QStringLiteral("true") : QStringLiteral("false");
        // A misspelt reader in a data row ends here. No row expects this text, so the row fails
        // instead of passing unnoticed.
        return QStringLiteral("no such reader");
    } catch (const DbError& e) {
        // The prefix keeps a refusal from being taken for a text that was read. Only DbError is
        // turned into text; an exception of another type leaves the function.
        return QStringLiteral("refused: ") + e.message();
    }
}

} // namespace

// The one reader of procedure parameters: what each kind of value reads as, what counts as
// missing, and the refusal that names the procedure and the parameter.
class TestProcedureParameters : public QObject {
    Q_OBJECT

private slots:
    void readsWhatCallersGive_data()
    {
        // The names and types here must match the QFETCH lines of the test, and each row must
        // stream its values in this same order.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("read");
        // An invalid QVariant plays the database Null, while the blanks below are a valid string.
        // The text reader gives an empty text for Null, but the required readers must refuse
        // blanks as missing.
        const QVariant null;
        const QVariant blanks(QStringLiteral("  "));
        const QDate day(2024, 3, 20);
        // The value is held as a QVariant so that each row keeps the type it was written with:
        // true stays a bool and 1 would be an int. The row "flag as number" depends on that, since
        // a bool is refused where a number is wanted.
        struct Case {
            const char* name;
            const char* reader;
            QVariant value;
            QString read;
        };
        // Some values are picked to tell near misses apart. "5.3.2024" is a possible date either
        // way round, so only a day-first reading gives 2024-03-05, and 30.02.2024 has the right
        // shape but no such day. The double 0.1 must read as "0.1", not as its longer binary
        // expansion.
        const QList<Case> cases = {
            // Texts: Null is the empty text; blanks only count as missing where one is required.
            {"text", "text", QStringLiteral(" CMR 7 "), QStringLiteral(" CMR 7 ")},
            {"text of Null", "text", null, QString()},
            {"text of a number", "text", 12, QStringLiteral("12")},
            {"required text", "requiredText", QStringLiteral("ROBV"), QStringLiteral("ROBV")},
            {"required text blank", "requiredText", blanks,
             QStringLiteral("refused: P_Test: lipseste codul (parametrul 2).")},
            // Dates: typed, ISO (a time after it ignored), day first as users write them.
            {"date", "date", day, QStringLiteral("2024-03-20")},
            {"date and time", "date", QDateTime(day, QTime(23, 59)), QStringLiteral("2024-03-20")},
            {"ISO text", "date", QStringLiteral("2024-03-20"), QStringLiteral("2024-03-20")},
            {"ISO text with a time", "date", QStringLiteral("2024-03-20 10:20:30"), QStringLiteral("2024-03-20")},
            {"dotted", "date", QStringLiteral(" 20.03.2024 "), QStringLiteral("2024-03-20")},
            {"dotted short", "date", QStringLiteral("5.3.2024"), QStringLiteral("2024-03-05")},
            {"slashed", "date", QStringLiteral("20/3/2024"), QStringLiteral("2024-03-20")},
            {"no such day", "date", QStringLiteral("30.02.2024"),
             QStringLiteral("refused: P_Test: data documentului (parametrul 2): \"30.02.2024\" nu este o data.")},
            {"words", "optionalDate", QStringLiteral("ieri"),
             QStringLiteral("refused: P_Test: parametrul 2: \"ieri\" nu este o data.")},
            {"date missing", "date", null,
             QStringLiteral("refused: P_Test: lipseste data documentului (parametrul 2).")},
            {"date blank", "date", blanks,
             QStringLiteral("refused: P_Test: lipseste data documentului (parametrul 2).")},
            {"optional date missing", "optionalDate", null, QStringLiteral("-")},
            // Numbers: exact, from a Decimal, a number or a point-notation text.
            {"Decimal", "number", Decimal::fromString(u"4.9735")->toVariant(), QStringLiteral("4.9735")},
            {"integer", "number", 5, QStringLiteral("5")},
            {"double", "number", 0.1, QStringLiteral("0.1")},
            {"point text", "number", QStringLiteral(" -12.50 "), QStringLiteral("-12.50")},
            {"comma text", "number", QStringLiteral("4,9735"),
             QStringLiteral("refused: P_Test: cursul (parametrul 2): \"4,9735\" nu este un numar.")},
            {"number missing", "number", blanks, QStringLiteral("refused: P_Test: lipseste cursul (parametrul 2).")},
            {"optional number missing", "optionalNumber", null, QStringLiteral("-")},
            {"flag as number", "optionalNumber", true,
             QStringLiteral("refused: P_Test: parametrul 2: \"true\" nu este un numar.")},
            // A count of decimals: whole, 0 to 6, required.
            {"decimals", "decimals", 2, QStringLiteral("2")},
            {"decimals as text", "decimals", QStringLiteral("0"), QStringLiteral("0")},
            {"decimals above 6", "decimals", 7,
             QStringLiteral("refused: P_Test: parametrul 2: numarul de zecimale trebuie sa fie intre 0 si 6.")},
            {"decimals negative", "decimals", -1,
             QStringLiteral("refused: P_Test: parametrul 2: numarul de zecimale trebuie sa fie intre 0 si 6.")},
            {"decimals not whole", "decimals", QStringLiteral("1.5"),
             QStringLiteral("refused: P_Test: parametrul 2: numarul de zecimale trebuie sa fie intre 0 si 6.")},
            {"decimals missing", "decimals", null,
             QStringLiteral("refused: P_Test: parametrul 2: numarul de zecimale trebuie sa fie intre 0 si 6.")},
            // Flags: a bool, a number not 0, the text "true"; anything missing is false.
            {"flag true", "flag", true, QStringLiteral("true")},
            {"flag -1", "flag", -1, QStringLiteral("true")},
            {"flag 0 text", "flag", QStringLiteral("0"), QStringLiteral("false")},
            {"flag TRUE text", "flag", QStringLiteral("TRUE"), QStringLiteral("true")},
            {"flag other text", "flag", QStringLiteral("da"), QStringLiteral("false")},
            {"flag missing", "flag", null, QStringLiteral("false")},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QString::fromLatin1(c.reader) << c.value << c.read;
    }
    void readsWhatCallersGive()
    {
        QFETCH(QString, reader);
        QFETCH(QVariant, value);
        QFETCH(QString, read);
        // For the row "dotted short" the reader "date" gets "5.3.2024", and the ISO text
        // "2024-03-05" is compared with the expected one.
        QCOMPARE(readParameter(reader, value), read);
    }

    // An output parameter beyond the values given is added, the others kept.
    void setsAnOutputParameter()
    {
        QVariantList params{1};
        ProcedureParameters p(QStringLiteral("P_Test"), params);
        // Index 2 needs three entries and the list has one, so index 1 is filled with an invalid
        // QVariant and the 1 at index 0 stays.
        p.set(2, QStringLiteral("5|0|19|0"));
        // Comparing params itself shows that set wrote through to the caller's list. The
        // parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(params, (QVariantList{1, QVariant(), QStringLiteral("5|0|19|0")}));
    }
};

// Needs no window system. The moc include comes last because the Q_OBJECT class is defined in this
// source file, and the generated code needs the full class before it.
QTEST_GUILESS_MAIN(TestProcedureParameters)
#include "tst_procedureparameters.moc"
