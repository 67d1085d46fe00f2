/*
 * Checks how rows of a consumption filter, each a table, field, sign and value, become one SQL
 * condition. Accepted rows are compared with an expected text and then run against the stock
 * tables of each engine with their values bound; rows outside the code lists must raise a DbError
 * that names the offending part. Both tests take their cases from a data function that repeats
 * them for Sqlite and Postgres, and each case gets its own ConsumptionFixture.
 */
#include "support/ConsumptionFixture.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "deliveries/logic/ConsumptionFilter.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using deliveries::ConsumptionFilterRow;
using tarvix::test::ConsumptionFixture;
using tarvix::test::TestServer;

// Lets the list travel in a QVariant, which the data columns and QFETCH rely on.
Q_DECLARE_METATYPE(QList<ConsumptionFilterRow>)

namespace {

// Takes the table before the field, as a condition is read, while the struct holds the field
// first; swapping the two here would make every case name an unknown column.
ConsumptionFilterRow filterRow(const char* table, const char* field, const char* sign, const QString& value,
                               bool domestic = false)
{
    return {QLatin1String(field), QLatin1String(table), QLatin1String(sign), value, domestic, false};
}

// The expected stored form: "{d:2024-01-01}" stands for the engine's date literal.
QString withDates(QString text, const Dialect& d)
{
    // The search starts again from the beginning after each replacement, because the literal
    // differs in length from its placeholder and moves what follows. The loop ends only as long as
    // a date literal holds no such placeholder itself.
    static const QRegularExpression date(QStringLiteral("\\{d:([0-9-]+)\\}"));
    QRegularExpressionMatch m;
    while ((m = date.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     d.dateLiteral(QDate::fromString(m.captured(1), Qt::ISODate)));
    return text;
}

} // namespace

class TestConsumptionFilter : public QObject {
    Q_OBJECT

private slots:
    // Rows become one condition: the code lists' spelling, "=" rows of one column as
    // alternatives, the rest all required, the domestic part an alternative only for a delivery
    // that consumes domestic goods; the same rows in any order give the same text.
    void buildsFromTheCodeLists_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QList<ConsumptionFilterRow>>("rows");
        QTest::addColumn<bool>("domesticGoods");
        QTest::addColumn<QString>("text");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s one row", qPrintable(e))
                << engine << QList{filterRow("Magazie_Antet", "Cod_Furnizor", "=", "F1")} << false
                << "(Magazie_Antet.Cod_Furnizor = 'F1')";
            // The parts come out ordered whatever the order entered: DV_Data before Regim, "<="
            // before ">=", 51 before 53. The two date limits stay separate required parts, since
            // only "=" rows of one column are joined with OR.
            QTest::addRow("%s alternatives and a date range", qPrintable(e))
                << engine
                << QList{filterRow("Magazie_Antet", "Regim", "=", "53"),
                         filterRow("Magazie_Antet", "DV_Data", "<=", "2024-06-30"),
                         filterRow("Magazie_Antet", "Regim", "=", "51"),
                         filterRow("Magazie_Antet", "DV_Data", ">=", "2024-01-01")}
                << false
                << "(Magazie_Antet.DV_Data <= {d:2024-06-30}) AND (Magazie_Antet.DV_Data >= {d:2024-01-01}) AND "
                   "(Magazie_Antet.Regim = '51' OR Magazie_Antet.Regim = '53')";
            // Table and field are found regardless of case and written in the lists' spelling; the
            // sign is trimmed and put in capitals, so " like " becomes LIKE.
            QTest::addRow("%s names in any case", qPrintable(e))
                << engine << QList{filterRow("magazie_antet", "COD_FURNIZOR", " like ", "F%")} << false
                << "(Magazie_Antet.Cod_Furnizor LIKE 'F%')";
            // NULL stands without quotes after IS NOT, and the value of a numeric field is written
            // as a number: 2.50 becomes 2.5.
            QTest::addRow("%s null test and number", qPrintable(e))
                << engine
                << QList{filterRow("Magazie_Antet", "DV_Numar", "IS NOT", "NULL"),
                         filterRow("Magazie_Continut", "Art_DV", ">", "2.50")}
                << false << "(Magazie_Antet.DV_Numar IS NOT NULL) AND (Magazie_Continut.Art_DV > 2.5)";
            // Each quote inside the value is doubled, so the whole input stays one literal instead
            // of adding an OR that is true for every row.
            QTest::addRow("%s quote in a value", qPrintable(e))
                << engine << QList{filterRow("Magazie_Antet", "Cod_Furnizor", "=", "F1' OR '1'='1")} << false
                << "(Magazie_Antet.Cod_Furnizor = 'F1'' OR ''1''=''1')";
            // The same two rows serve both cases below; the second is marked domestic and counts
            // only when the delivery consumes domestic goods.
            const QList<ConsumptionFilterRow> parts = {filterRow("Magazie_Antet", "Cod_Magazie", "=", "M1"),
                                                       filterRow("Magazie_Antet", "OP_SUSPENSIVA", "=", "0", true)};
            // Each side gets its own parentheses around its parts, because AND inside a side must
            // bind before the OR between the two sides.
            QTest::addRow("%s domestic part for domestic goods", qPrintable(e))
                << engine << parts << true
                << "((Magazie_Antet.Cod_Magazie = 'M1')) OR ((Magazie_Antet.OP_SUSPENSIVA = 0))";
            QTest::addRow("%s domestic part left out", qPrintable(e))
                << engine << parts << false << "(Magazie_Antet.Cod_Magazie = 'M1')";
        }
    }
    void buildsFromTheCodeLists()
    {
        TARVIX_ENGINE();
        QFETCH(QList<ConsumptionFilterRow>, rows);
        QFETCH(bool, domesticGoods);
        QFETCH(QString, text);
        ConsumptionFixture f(engine);
        deliveries::ConsumptionFilter built;
        TARVIX_DB(built = deliveries::buildConsumptionFilter(f.firm, rows, domesticGoods));
        QCOMPARE(built.text, withDates(text, f.firm.dialect()));
        // For the two-part cases this puts the domestic row first, and the text must still begin
        // with the other part.
        std::reverse(rows.begin(), rows.end());
        TARVIX_DB(QCOMPARE(deliveries::buildConsumptionFilter(f.firm, rows, domesticGoods).text, built.text));
        // The condition runs with its values bound, and a quote in a value stays a value.
        int admitted = -1;
        // Runs built.sql with built.params; built.text, compared above, has the values spelled out
        // instead.
        TARVIX_DB(admitted = f.firm
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + deliveries::consumptionStockJoin()
                                             + QStringLiteral(" WHERE ") + built.sql,
                                         built.params)
                                 .toInt());
        QVERIFY(admitted >= 0);
        // Only the case with quotes in its value has '1' in its text. No supplier bears that odd
        // code, so any row admitted would mean the value had been read as SQL.
        if (text.contains(QStringLiteral("'1'")))
            QCOMPARE(admitted, 0);
    }

    // Whatever the lists do not allow is refused, naming what was wrong; nothing of it runs.
    void refusesWhatTheListsDoNotAllow_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QList<ConsumptionFilterRow>>("rows");
        // A piece of the rejected input that the error message must contain, so the user can see
        // which row to correct.
        QTest::addColumn<QString>("named");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s field with SQL", qPrintable(e))
                << engine
                << QList{filterRow("Magazie_Antet", "Cod_Furnizor = Cod_Furnizor; DROP TABLE Iesiri_Consum; --", "=",
                                   "x")}
                << "DROP TABLE";
            // Validat is an existing column of Iesiri_Antet, so the refusal comes from the code
            // lists and not from the database missing it.
            QTest::addRow("%s table not listed", qPrintable(e))
                << engine << QList{filterRow("Iesiri_Antet", "Validat", "=", "1")} << "Iesiri_Antet.Validat";
            QTest::addRow("%s operator with SQL", qPrintable(e))
                << engine << QList{filterRow("Magazie_Antet", "Cod_Furnizor", "= 'x' OR 1 = 1 --", "x")} << "OR 1 = 1";
            QTest::addRow("%s date not ISO", qPrintable(e))
                << engine << QList{filterRow("Magazie_Antet", "DV_Data", ">=", "03/15/2024")} << "03/15/2024";
            QTest::addRow("%s number not a number", qPrintable(e))
                << engine << QList{filterRow("Magazie_Continut", "Art_DV", "=", "1 OR 1=1")} << "1 OR 1=1";
            // A value of blanks alone counts as missing. The message has to name the field here,
            // as the value has nothing to show.
            QTest::addRow("%s value missing", qPrintable(e))
                << engine << QList{filterRow("Magazie_Antet", "Cod_Furnizor", "=", " ")} << "Cod_Furnizor";
        }
    }
    void refusesWhatTheListsDoNotAllow()
    {
        TARVIX_ENGINE();
        QFETCH(QList<ConsumptionFilterRow>, rows);
        QFETCH(QString, named);
        ConsumptionFixture f(engine);
        try {
            // Called without TARVIX_DB so that the DbError reaches the catch below; reaching QFAIL
            // means the rows were accepted.
            deliveries::buildConsumptionFilter(f.firm, rows, false);
            QFAIL("the filter was built");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        // Also proves that the table still exists after the DROP TABLE case, since the count would
        // fail without it.
        TARVIX_DB(QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Consum")).toInt(), 0));
    }
};

QTEST_GUILESS_MAIN(TestConsumptionFilter)
#include "tst_consumptionfilter.moc"
