/*
 * Checks the logic behind the delivery list without a window or a database: its columns, its sort
 * orders and the condition a typed search value turns into. Orders are flattened to text first, so
 * an expected order can be written as one string and a failure shows both in full. The tests share
 * no state; the data-driven ones take their rows from the matching _data slot.
 */
#include "deliveries/logic/DeliveryListFilter.h"
#include "deliveries/logic/DeliveryListQuery.h"

#include "core/Decimal.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::deliveries;

namespace {

// An order as "FIELD, FIELD DESC, ..." for comparing.
QString orderText(const QList<db::RecordSetSortKey>& order)
{
    // Column names are upper-cased, so the letter case used by the code under test does not
    // matter; the direction does, as a trailing DESC.
    QStringList terms;
    for (const db::RecordSetSortKey& key : order)
        terms << key.column.toUpper() + (key.descending ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

} // namespace

// The fixed column contract, the two orders, the heading sort and the search criteria of the
// delivery list.
class TestDeliveryListQuery : public QObject {
    Q_OBJECT

private slots:
    // Other windows rely on these positions: the key at 0-3, Op_Vamala 4, Regim 12,
    // Consum_Marfuri_Interne 16; and 21 columns in all.
    void columnContract()
    {
        const QList<DeliveryListColumn>& columns = deliveryListColumns();
        // The count is checked first because QCOMPARE leaves the test on a mismatch, which keeps
        // the fixed positions below inside the list.
        QCOMPARE(columns.size(), 21);
        const QStringList key{"Document_Numar", "Document_Data", "Cod_Magazie_Sursa", "Cod_Intrare_Sursa"};
        for (int i = 0; i < key.size(); ++i)
            QCOMPARE(columns[i].field, key[i]);
        QCOMPARE(columns[4].field, QStringLiteral("Op_Vamala"));
        QCOMPARE(columns[12].field, QStringLiteral("Regim"));
        QCOMPARE(columns[16].field, QStringLiteral("Consum_Marfuri_Interne"));
        QCOMPARE(columns[15].caption, QStringLiteral("Validat"));
        QVERIFY(columns[15].checkBox);
        QCOMPARE(columns[10].caption, QStringLiteral("Opertiune"));
    }

    void headingOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("order");
        // Oldest delivery first, then the rest of the delivery order.
        QTest::newRow("Doc Data") << "Document_Data"
                                  << "DOCUMENT_DATA, DV_DATA DESC, DV_NUMAR, OBTINERE_PF, FEL_IMPORT, COD_DESTINATAR, "
                                     "TRANSF_ALT_REGIM, DOCUMENT_NUMAR";
        // Document_Numar moves from the last place of deliveryOrder() to the front and is not
        // repeated at the end; the other seven keep their sequence and direction.
        QTest::newRow("Doc Numar") << "Document_Numar"
                                   << "DOCUMENT_NUMAR, DOCUMENT_DATA DESC, DV_DATA DESC, DV_NUMAR, OBTINERE_PF, "
                                      "FEL_IMPORT, COD_DESTINATAR, TRANSF_ALT_REGIM";
        // A column outside the delivery order goes in front of all of it; Transf_Alt_Regim stays.
        QTest::newRow("Regim") << "Regim"
                               << "REGIM, DOCUMENT_DATA DESC, DV_DATA DESC, DV_NUMAR, OBTINERE_PF, FEL_IMPORT, "
                                  "COD_DESTINATAR, TRANSF_ALT_REGIM, DOCUMENT_NUMAR";
        // DV_Data is descending in deliveryOrder() but ascending once its heading is clicked;
        // Document_Data, still descending, drops to second place.
        QTest::newRow("DV Data") << "DV_Data"
                                 << "DV_DATA, DOCUMENT_DATA DESC, DV_NUMAR, OBTINERE_PF, FEL_IMPORT, COD_DESTINATAR, "
                                    "TRANSF_ALT_REGIM, DOCUMENT_NUMAR";
    }
    void headingOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, order);
        QCOMPARE(orderText(deliveries::headingOrder(field)), order);
        // A second click gives the same order.
        QCOMPARE(orderText(deliveries::headingOrder(field)), orderText(deliveries::headingOrder(field)));
    }

    void fixedOrders()
    {
        QCOMPARE(orderText(deliveryOrder()),
                 QStringLiteral("DOCUMENT_DATA DESC, DV_DATA DESC, DV_NUMAR, OBTINERE_PF, "
                                "FEL_IMPORT, COD_DESTINATAR, TRANSF_ALT_REGIM, DOCUMENT_NUMAR"));
        // The same eight fields as above, with DOCUMENT_DATA DESC moved from first to last.
        QCOMPARE(orderText(declarationOrder()),
                 QStringLiteral("DV_DATA DESC, DV_NUMAR, OBTINERE_PF, FEL_IMPORT, "
                                "COD_DESTINATAR, TRANSF_ALT_REGIM, DOCUMENT_NUMAR, "
                                "DOCUMENT_DATA DESC"));
    }

    // Numbers and flags compare equal, dates equal, texts begin with the value; a value of
    // the wrong kind gives no criterion.
    void searchCondition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<int>("op"); // -1: no criterion
        using Kind = db::RecordSetColumnKind;
        using Op = db::RecordSetCondition::Op;
        QTest::newRow("text begins") << int(Kind::Text) << QVariant(QStringLiteral("L-")) << int(Op::StartsWith);
        // A typed number arrives as a Decimal even for an Integer column, so the flag 1 has to be
        // accepted in that form.
        QTest::newRow("flag") << int(Kind::Integer) << QVariant::fromValue(Decimal(1)) << int(Op::Equal);
        QTest::newRow("rate") << int(Kind::Decimal) << QVariant::fromValue(*Decimal::fromString(u"4.9735"))
                              << int(Op::Equal);
        QTest::newRow("date") << int(Kind::Date) << QVariant(QDate(2024, 3, 15)) << int(Op::Equal);
        QTest::newRow("text for a number") << int(Kind::Decimal) << QVariant(QStringLiteral("abc")) << -1;
        QTest::newRow("text for a date") << int(Kind::Date) << QVariant(QStringLiteral("abc")) << -1;
    }
    void searchCondition()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, typed);
        QFETCH(int, op);
        const std::optional<db::RecordSetCondition> c =
            db::listSearchCondition(QStringLiteral("F"), db::RecordSetColumnKind(kind), typed);
        // An op of -1 expects an empty optional; the other rows expect a criterion, which is then
        // opened to check its one term.
        QCOMPARE(c.has_value(), op >= 0);
        if (c) {
            QCOMPARE(c->terms().size(), 1);
            QCOMPARE(int(c->terms().first().op), op);
        }
    }

    void goodsTexts()
    {
        QCOMPARE(db::goodsKindTexts(), (QStringList{"MA", "PF", "ALTELE"}));
        QCOMPARE(db::goodsKindFromText(QStringLiteral("ALTELE")), std::optional(ConsumedGoods::Others));
        // The text is both lower case and followed by a space, so a lookup that trimmed and
        // ignored case would find MA and fail here.
        QVERIFY(!db::goodsKindFromText(QStringLiteral("ma ")));
    }
};

// An application object without a GUI is enough, as no widget is created.
QTEST_GUILESS_MAIN(TestDeliveryListQuery)
#include "tst_deliverylistquery.moc"
