/*
 * Runs deliveries against SQLite and PostgreSQL and checks what the tables, the Return_Manopera
 * procedure and the stock view do with them, then checks the line arithmetic without a database.
 * Database tests build a DeliveryFixture for the engine of their row, and several send SQL through
 * deliveryRefusalOf, which separates an integrity violation from other errors. Line tests pass
 * numbers as text, with "-" for a missing value, into the rule functions and compare the text that
 * comes back.
 */
#include "support/DeliveryFixture.h"

#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "deliveries/logic/DeliveryProcedures.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::DeliveryFixture;
using tarvix::test::TestServer;

namespace {

enum DeliveryOutcome { DeliveryPassed, DeliveryIntegrityViolation, DeliveryFailed };

// The engine's own dialect decides whether the error is an integrity violation, so the tests need
// no engine-specific error codes. Another DbError gives DeliveryFailed and cannot pass for a
// refusal by the constraints. The int return lets QCOMPARE match it against the enum values cast
// to int.
int deliveryRefusalOf(const Database& firm, const QString& sql, const QVariantList& params)
{
    try {
        firm.exec(sql, params);
    } catch (const DbError& e) {
        return firm.engineDialect().isIntegrityViolation(e) ? DeliveryIntegrityViolation : DeliveryFailed;
    }
    return DeliveryPassed;
}

// A statement on the fixture's delivery header: its SQL with the delivery's key appended.
struct DeliveryStatement {
    QString sql;
    // Bound before the key's parameters, in the order of the placeholders in sql; empty for a
    // DELETE.
    QVariantList values;
};

// Adds one row per engine and case, so five statements give ten rows. The columns are named
// engine, sql and params, which is what the tests using these rows fetch.
void addDeliveryStatementRows(const QList<std::pair<const char*, DeliveryStatement>>& cases)
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    const SqlCondition where = DeliveryFixture::deliveryKey().condition();
    for (Engine engine : {Engine::Sqlite, Engine::Postgres})
        for (const auto& [name, statement] : cases)
            QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), name)
                << engine << statement.sql + where.where() << statement.values + where.params;
}

} // namespace

class TestDeliveryRecord : public QObject {
    Q_OBJECT

private slots:
    // The key is number, date, source warehouse and goods kind: the same number and date in
    // another warehouse is another delivery; a second header under one key is refused, and a
    // line belongs to a saved header.
    void keyOfADelivery_data() { tarvix::test::addEngineRows(); }
    // The key's condition supplies the INSERT values too, so its params must stay in the order
    // number, date, warehouse, goods kind. The same INSERT succeeds with warehouse M2 and is
    // refused with the fixture's own key, which already has a header. The orphan line differs from
    // the fixture's key in goods kind alone, and no header exists for PF. A flag of -1 has to
    // count as validated.
    void keyOfADelivery()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            DeliveryKey other = DeliveryFixture::deliveryKey();
            other.Cod_Magazie_Sursa = QStringLiteral("M2");
            const QString insert = QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, "
                                                  "Cod_Magazie_Sursa, Cod_Intrare_Sursa) VALUES (?, ?, ?, ?)");
            f.firm.exec(insert, other.condition().params);
            QCOMPARE(f.deliveryHeaders(other), 1);
            QCOMPARE(f.deliveryLines(other), 0);
            QCOMPARE(deliveryRefusalOf(f.firm, insert, DeliveryFixture::deliveryKey().condition().params),
                     int(DeliveryIntegrityViolation));
            DeliveryKey orphan = DeliveryFixture::deliveryKey();
            orphan.Cod_Intrare_Sursa = QStringLiteral("PF");
            QVariantList params = orphan.condition().params;
            params << 1;
            QCOMPARE(deliveryRefusalOf(f.firm,
                                       QStringLiteral("INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, "
                                                      "Cod_Magazie_Sursa, Cod_Intrare_Sursa, Pozitia) "
                                                      "VALUES (?, ?, ?, ?, ?)"),
                                       params),
                     int(DeliveryIntegrityViolation));
            QVERIFY(deliveries::deliverySaved(f.firm, DeliveryFixture::deliveryKey()));
            QVERIFY(!deliveries::deliveryValidated(f.firm, DeliveryFixture::deliveryKey()));
            f.setDeliveryValidated(-1);
            QVERIFY(deliveries::deliveryValidated(f.firm, DeliveryFixture::deliveryKey()));
        });
    }

    // A delivery without consumption takes its lines along: re-keyed with them, deleted with them.
    void deliveryLinesFollowTheirHeader_data() { tarvix::test::addEngineRows(); }
    // The SQL here names the header table alone; the lines must follow by themselves. The SET
    // values are bound before the WHERE values, as the placeholders come in that order. After the
    // move the old key has no lines and the new one has both, with quantities 36 and 10; after the
    // DELETE neither is left.
    void deliveryLinesFollowTheirHeader()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            DeliveryKey moved = DeliveryFixture::deliveryKey();
            moved.Document_Numar = QStringLiteral("LIV-1B");
            moved.Cod_Magazie_Sursa = QStringLiteral("M2");
            const SqlCondition where = DeliveryFixture::deliveryKey().condition();
            QVariantList params = {moved.Document_Numar, moved.Cod_Magazie_Sursa};
            params += where.params;
            f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Document_Numar = ?, Cod_Magazie_Sursa = ?")
                            + where.where(),
                        params);
            QCOMPARE(f.deliveryLines(DeliveryFixture::deliveryKey()), 0);
            QCOMPARE(f.deliveryColumn(QStringLiteral("Cantitate"), moved), QStringList({"36", "10"}));
            const SqlCondition movedWhere = moved.condition();
            f.firm.exec(QStringLiteral("DELETE FROM Iesiri_Antet") + movedWhere.where(), movedWhere.params);
            QCOMPARE(f.deliveryHeaders(moved), 0);
            QCOMPARE(f.deliveryLines(moved), 0);
        });
    }

    // A delivery whose consumption exists is neither deleted nor re-keyed (an integrity
    // violation, the delivery left whole); its other fields stay editable.
    void consumedDeliveryStaysWhole_data()
    {
        // One DELETE, and one UPDATE for each of the four key fields. M2 is a warehouse an
        // unconsumed delivery can be moved to, so the refusal there comes from the consumption and
        // not from an unknown code.
        addDeliveryStatementRows({
            {"delete", {QStringLiteral("DELETE FROM Iesiri_Antet"), {}}},
            {"change its number", {QStringLiteral("UPDATE Iesiri_Antet SET Document_Numar = ?"), {"LIV-2"}}},
            {"change its date", {QStringLiteral("UPDATE Iesiri_Antet SET Document_Data = ?"), {QDate(2024, 3, 1)}}},
            {"change its warehouse", {QStringLiteral("UPDATE Iesiri_Antet SET Cod_Magazie_Sursa = ?"), {"M2"}}},
            {"change its goods kind", {QStringLiteral("UPDATE Iesiri_Antet SET Cod_Intrare_Sursa = ?"), {"PF"}}},
        });
    }
    void consumedDeliveryStaysWhole()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TARVIX_DB({
            DeliveryFixture f(engine);
            QCOMPARE(deliveryRefusalOf(f.firm, QStringLiteral("UPDATE Iesiri_Antet SET Alte_Comentarii = 'x'"), {}),
                     int(DeliveryPassed));
            f.markConsumed();
            QVERIFY(deliveries::deliveryConsumed(f.firm, DeliveryFixture::deliveryKey()));
            QCOMPARE(deliveryRefusalOf(f.firm, sql, params), int(DeliveryIntegrityViolation));
            QCOMPARE(f.deliveryHeaders(), 1);
            QCOMPARE(f.deliveryColumn(QStringLiteral("Pozitia")), QStringList({"1", "2"}));
            QCOMPARE(deliveryRefusalOf(f.firm, QStringLiteral("UPDATE Iesiri_Antet SET Alte_Comentarii = 'y'"), {}),
                     int(DeliveryPassed));
        });
    }

    // Values the tables refuse whoever writes them.
    void deliveryRefusedValues_data()
    {
        // Nothing is consumed here, so the refusal comes from the value itself. The missing date
        // is a null that still carries the type QDate.
        addDeliveryStatementRows({
            {"rate 0", {QStringLiteral("UPDATE Iesiri_Antet SET Curs_Schimb = ?"), {Decimal(0).toVariant()}}},
            {"unknown warehouse", {QStringLiteral("UPDATE Iesiri_Antet SET Cod_Magazie_Sursa = ?"), {"M9"}}},
            {"missing date",
             {QStringLiteral("UPDATE Iesiri_Antet SET Document_Data = ?"), {QVariant(QMetaType(QMetaType::QDate))}}},
        });
    }
    void deliveryRefusedValues()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        TARVIX_DB({
            DeliveryFixture f(engine);
            QCOMPARE(deliveryRefusalOf(f.firm, sql, params), int(DeliveryIntegrityViolation));
            QCOMPARE(f.deliveryHeaders(), 1);
        });
    }

    // Return_Manopera: the recipient's own period wins over the one for every recipient; outside
    // every period, or for an article without labour prices, there is no price.
    void labourPrices_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("article");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("price");
        struct Case {
            const char* name;
            const char* article;
            QDate date;
            const char* recipient;
            const char* price;
        };
        // The rows fix the edges: for B1 on PF-1 the price is 2 up to and including 30 June 2024,
        // and on 1 July the general 1.5 applies. An empty recipient also gets 1.5. On 10 January
        // 2025 no period covers the date, so "-" is expected.
        const QList<Case> cases = {
            {"own period", "PF-1", QDate(2024, 3, 20), "B1", "2"},
            {"own period's last day", "PF-1", QDate(2024, 6, 30), "B1", "2"},
            {"after the own period", "PF-1", QDate(2024, 7, 1), "B1", "1.5"},
            {"another recipient", "PF-1", QDate(2024, 3, 20), "B2", "1.5"},
            {"no recipient", "PF-1", QDate(2024, 3, 20), "", "1.5"},
            {"outside every period", "PF-1", QDate(2025, 1, 10), "B1", "-"},
            {"article without prices", "PF-2", QDate(2024, 3, 20), "B1", "-"},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.article) << c.date << QString::fromLatin1(c.recipient)
                    << QString::fromLatin1(c.price);
    }
    // An empty optional, meaning that no price applies, is shown as "-", which keeps it apart from
    // a price of 0.
    void labourPrices()
    {
        TARVIX_ENGINE();
        QFETCH(QString, article);
        QFETCH(QDate, date);
        QFETCH(QString, recipient);
        QFETCH(QString, price);
        TARVIX_DB({
            DeliveryFixture f(engine);
            const std::optional<Decimal> found = deliveries::labourPrice(f.firm, article, date, recipient);
            QCOMPARE(found ? found->toShortString() : QStringLiteral("-"), price);
        });
    }

    // Return_Manopera as the delivery lines call it, by name and position: a date as ISO text
    // reads, no date gives no price (parameter 4 Null), a date that is no date is refused.
    void labourPriceCalledByName_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("price"); // "refused" when the call is
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s date as ISO text", qPrintable(name)) << engine << QVariant("2024-03-20") << "2";
            QTest::addRow("%s no date", qPrintable(name)) << engine << QVariant() << "-";
            QTest::addRow("%s a date that is no date", qPrintable(name))
                << engine << QVariant("32.13.2024") << "refused";
        }
    }
    void labourPriceCalledByName()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, date);
        QFETCH(QString, price);
        TARVIX_DB({
            DeliveryFixture f(engine);
            QString shown;
            try {
                // The four values go by position: article, date, recipient and a null slot in
                // which the procedure returns the price.
                const ProcedureResult result = ProcedureRegistry::instance().call(
                    f.firm, QStringLiteral("Return_Manopera"), {"PF-1", date, "B1", QVariant()});
                // Index 3 is the fourth parameter. A null there has to show as "-", so a call
                // without a price and a call that threw stay distinguishable.
                shown = tarvix::test::shortNumber(result.params.value(3));
            } catch (const DbError&) {
                shown = QStringLiteral("refused");
            }
            QCOMPARE(shown, price);
        });
    }

    // The stock view: remaining quantity per article and regime of the entries, only where some
    // remains.
    void stockOfArticles_data() { tarvix::test::addEngineRows(); }
    // Both consumptions are booked before the view is read. The rows are joined as "article
    // quantity regime" and compared as one list, so an article with nothing left would show up as
    // an extra entry. ORDER BY is needed because a view guarantees no row order.
    void stockOfArticles()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryFixture f(engine);
            f.consume(1, 500);
            f.consume(2, 10);
            const ResultSet rows = f.firm.query(
                QStringLiteral("SELECT Cod_MA_PF, Stoc_Disponibil, Regim FROM MA_PF_Stoc ORDER BY Cod_MA_PF"));
            QStringList shown;
            for (int i = 0; i < rows.rowCount(); ++i)
                shown << rows.value(i, 0).toString() + QLatin1Char(' ') + tarvix::test::shortNumber(rows.value(i, 1))
                        + QLatin1Char(' ') + rows.value(i, 2).toString();
            QCOMPARE(shown, QStringList({"MAT-1 2000 5100", "MAT-3 3 5100"}));
        });
    }

    // The line rules with the worked examples of docs/rules.md.
    void lineRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("inputs"); // "-" for a missing value
        QTest::addColumn<QString>("result");
        // Ratio times quantity, 12 * 3 = 36. Without a ratio the factor is 1, so 3 stays 3;
        // without a quantity the result is 0.
        QTest::newRow("base quantity") << "base" << QStringList{"12", "3"} << "36";
        QTest::newRow("base quantity, no ratio") << "base" << QStringList{"-", "3"} << "3";
        QTest::newRow("base quantity, no quantity") << "base" << QStringList{"12", "-"} << "0";
        QTest::newRow("value") << "value" << QStringList{"2", "36"} << "72";
        // 0.333333 * 0.5 is 0.1666665, which rounds up at the sixth decimal to 0.166667.
        QTest::newRow("value, 6 decimals") << "value" << QStringList{"0.333333", "0.5"} << "0.166667";
        QTest::newRow("value, no price") << "value" << QStringList{"-", "36"} << "0";
        // The value divided by the base quantity: 72 / (12 * 3) = 2. A result that does not come
        // out even, as in the next row, has six decimals.
        QTest::newRow("price from value") << "price" << QStringList{"72", "12", "3"} << "2";
        QTest::newRow("price from value, thirds") << "price" << QStringList{"100", "1", "3"} << "33.333333";
        // A quantity of 0 makes the divisor 12 * 0 = 0, so the result is an empty optional instead
        // of a price.
        QTest::newRow("price from value, no quantity") << "price" << QStringList{"72", "12", "0"} << "-";
        QTest::newRow("price kept") << "labour" << QStringList{"2.5", "1.5"} << "2.5";
        // A price of 0 counts as not filled in, like a missing one, and is replaced by the labour
        // price.
        QTest::newRow("price 0 takes labour") << "labour" << QStringList{"0", "1.5"} << "1.5";
        QTest::newRow("no price takes labour") << "labour" << QStringList{"-", "2"} << "2";
        QTest::newRow("no labour price") << "labour" << QStringList{"-", "-"} << "0";
    }
    // The rule name picks the function and inputs are read by position, so a row lists three for
    // price and two for the others. A name other than base, value or price ends up in the labour
    // rule; a new rule needs its own branch.
    void lineRules()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        std::vector<std::optional<Decimal>> in;
        for (const QString& text : inputs)
            in.push_back(text == QLatin1String("-") ? std::nullopt : Decimal::fromString(text));
        QString got;
        if (rule == QLatin1String("base"))
            got = tarvix::test::shortNumber(deliveries::deliveryBaseQuantity(in[0], in[1]).toVariant());
        else if (rule == QLatin1String("value"))
            got = tarvix::test::shortNumber(deliveries::deliveryLineValue(in[0], in[1]).toVariant());
        else if (rule == QLatin1String("price")) {
            // The value is dereferenced without a check, so a price row must not start with "-";
            // ratio and quantity are passed on as optionals.
            const auto price = deliveries::deliveryUnitPriceFromValue(*in[0], in[1], in[2]);
            got = price ? tarvix::test::shortNumber(price->toVariant()) : QStringLiteral("-");
        } else
            got = tarvix::test::shortNumber(deliveries::deliveryPriceAfterArticle(in[0], in[1]).toVariant());
        QCOMPARE(got, result);
    }

    // A line read once, changed by the rule of the edited column, written back once: only the
    // cells the rule changed are written (a price that is no number stays as typed).
    void lineFollowsEdit_data()
    {
        using L = deliveries::DeliveryLine::Column;
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("line"); // country, ratio, quantity, base, price, value ("-": missing)
        QTest::addColumn<QString>("labour");
        QTest::addColumn<QStringList>("after");
        // Editing the position fills in RO when the country is missing and leaves the numbers
        // alone; the next row shows that DE is not overwritten.
        QTest::newRow("position, no country") << int(L::Pozitia) << QStringList{"-", "12", "3", "36", "2", "72"} << "-"
                                              << QStringList{"RO", "12", "3", "36", "2", "72"};
        QTest::newRow("position keeps a country") << int(L::Pozitia) << QStringList{"DE", "1", "1", "1", "1", "1"}
                                                  << "-" << QStringList{"DE", "1", "1", "1", "1", "1"};
        // A new quantity is carried through two steps: base 12 * 3 = 36, then value 2 * 36 = 72.
        QTest::newRow("quantity") << int(L::CantitateSupl) << QStringList{"RO", "12", "3", "-", "2", "-"} << "-"
                                  << QStringList{"RO", "12", "3", "36", "2", "72"};
        // The base still becomes 36, but abc counts as a missing price, so the value drops from 5
        // to 0.
        QTest::newRow("quantity, price no number") << int(L::CantitateSupl)
                                                   << QStringList{"RO", "12", "3", "-", "abc", "5"} << "-"
                                                   << QStringList{"RO", "12", "3", "36", "abc", "0"};
        QTest::newRow("price") << int(L::PretUnitar) << QStringList{"RO", "12", "3", "36", "2", "-"} << "-"
                               << QStringList{"RO", "12", "3", "36", "2", "72"};
        // This edit works backwards: the price comes from the value, 72 / (12 * 3) = 2.
        QTest::newRow("value") << int(L::ValoareValuta) << QStringList{"RO", "12", "3", "36", "-", "72"} << "-"
                               << QStringList{"RO", "12", "3", "36", "2", "72"};
        // With a base of 0 there is nothing to divide by, so the old price 5 stays beside the
        // typed value 72.
        QTest::newRow("value, base 0") << int(L::ValoareValuta) << QStringList{"RO", "12", "0", "0", "5", "72"} << "-"
                                       << QStringList{"RO", "12", "0", "0", "5", "72"};
        QTest::newRow("article takes labour") << int(L::CodMaPf) << QStringList{"RO", "12", "3", "36", "-", "-"} << "2"
                                              << QStringList{"RO", "12", "3", "36", "2", "72"};
        // The price 2.5 wins over the labour price 2, and the missing value is not worked out
        // either: the line stays as it was.
        QTest::newRow("article keeps a price") << int(L::CodMaPf) << QStringList{"RO", "12", "3", "36", "2.5", "-"}
                                               << "2" << QStringList{"RO", "12", "3", "36", "2.5", "-"};
        QTest::newRow("article, no labour, base 0") << int(L::CodMaPf) << QStringList{"RO", "1", "0", "0", "-", "-"}
                                                    << "-" << QStringList{"RO", "1", "0", "0", "0", "-"};
    }
    void lineFollowsEdit()
    {
        using L = deliveries::DeliveryLine::Column;
        QFETCH(int, column);
        QFETCH(QStringList, line);
        QFETCH(QString, labour);
        QFETCH(QStringList, after);
        // Maps the six texts of a row to their cells. The filling loop and the reading loop both
        // go through it, so its order must match the order of the texts in the line and after
        // columns.
        const int positions[] = {L::TaraOrigine, L::Raport, L::CantitateSupl, L::Cantitate, L::PretUnitar,
                                 L::ValoareValuta};
        QVector<QVariant> cells(L::Count);
        for (int i = 0; i < 6; ++i) {
            const QString& text = line[i];
            if (text == QLatin1String("-"))
                continue;
            const auto number = Decimal::fromString(text);
            // The country, at index 0, stays text whatever it holds, and so does a text that is no
            // number, such as abc; the rest become numeric variants.
            cells[positions[i]] = i > 0 && number ? number->toVariant() : QVariant(text);
        }
        deliveries::DeliveryLineValues values = deliveries::DeliveryLineValues::read(cells);
        // This snapshot must be copied before followLineEdit changes values, since writeChanges
        // needs the state before the edit to tell what changed.
        const deliveries::DeliveryLineValues read = values;
        deliveries::followLineEdit(values, column,
                                   labour == QLatin1String("-") ? std::nullopt : Decimal::fromString(labour));
        // Starts from the original cells, so what writeChanges skips is still there: that is how
        // abc survives while the value beside it becomes 0.
        QVector<QVariant> written = cells;
        values.writeChanges(written, read);
        QStringList shown;
        for (const int position : positions) {
            const QVariant& cell = written[position];
            shown << (cell.isNull() ? QStringLiteral("-") : tarvix::test::shortNumber(cell));
        }
        QCOMPARE(shown, after);
    }
};

QTEST_GUILESS_MAIN(TestDeliveryRecord)
#include "tst_deliveryrecord.moc"
